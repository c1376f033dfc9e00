// kordavin: runs the game headless from its boot scene and prints what a player
// would see happen.
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <random>
#include <system_error>
#include <string>
#include <string_view>
#include <vector>

#include "app/kordavin/AdHostRun.h"
#include "app/kordavin/AdItems.h"
#include "app/kordavin/AdsReport.h"
#include "app/kordavin/SecondNetworkItem.h"
#include "app/kordavin/AdTrafficReport.h"
#include "app/kordavin/AnalyticsReport.h"
#include "app/kordavin/BikeTestMode.h"
#include "app/kordavin/BrakeTestMode.h"
#include "app/kordavin/CallOperations.h"
#include "app/kordavin/DivisionsReport.h"
#include "app/kordavin/DuelItem.h"
#include "app/kordavin/DuelMode.h"
#include "app/kordavin/EmbeddedBackend.h"
#include "app/kordavin/JumpAttempt.h"
#include "app/kordavin/JumpItem.h"
#include "app/kordavin/MainMenuReport.h"
#include "app/kordavin/MenuStackLog.h"
#include "app/kordavin/NotificationsReport.h"
#include "app/kordavin/OfflineSwitch.h"
#include "app/kordavin/PlayerSenses.h"
#include "app/kordavin/RecordMode.h"
#include "app/kordavin/ReplayMode.h"
#include "app/kordavin/RideMode.h"
#include "app/kordavin/RunnerModes.h"
#include "app/kordavin/RunnerQueue.h"
#include "app/kordavin/RaterReport.h"
#include "app/kordavin/RetentionReport.h"
#include "app/kordavin/SettingsReport.h"
#include "app/kordavin/TimeServiceRun.h"
#include "app/kordavin/UtcStart.h"
#include "app/kordavin/WindowRun.h"
#include "content/maps/MapScenes.h"
#include "content/scenes/Scenes.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Find.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/UiFind.h"
#include "game/backend/loader/Loader.h"
#include "game/menus/settings/AccountPopups.h"
#include "game/menus/settings/LoginPopup.h"
#include "game/core/data/Prefs.h"
#include "game/core/remote/RemoteConfigRecords.h"
#include "sdk/auth/Scripted.h"
#include "sdk/backend/Functions.h"
#include "sdk/localbackend/LocalBackend.h"

namespace {

struct Options {
    int frames = 600;
    // None: a seed from the operating system, so that every install is its own.
    std::optional<std::uint32_t> seed;
    std::string bootScene = "Loader_Online";
    std::string dataPath;
    std::vector<std::string> faults;
    RunnerQueue queue;
    RunnerMode mode;
    AdHostOptions adHost;
    AdFillOption adFill;
    bool framesGiven = false;
    std::optional<engine::SystemLanguage> language;
    std::string audioOut;
    WindowRunOptions window;
    // --ad-user, and whether it was given.
    std::string adUser = "watch";
    bool adUserGiven = false;
    OfflineOption offline;
    UtcStartOption utc;
};

void PrintUsage() {
    const std::string frames = "  --frames N                 frames to run at 60 frames a second (default: 600 for the\n"
                               "                             boot road, " + std::to_string(kDuelFrames) +
                               " for --duel and N x " + std::to_string(kDuelFrames) +
                               " for --duels N,\n"
                               "                             " + std::to_string(kRideFrames) +
                               " for --ride and --record, " + std::to_string(kBikeTestFrames) +
                               " for --bike-test,\n"
                               "                             " + std::to_string(kJumpFrames) +
                               " more for each --jump, unlimited for a window without a mode)\n";
    std::printf(
        "usage: kordavin [--frames N] [--scene NAME] [--data DIR] [--seed N] [--backend-fault FUNCTION]...\n"
        "                [--press PATH[:VALUE] | --away FOR | --birth-date DD-MM-YYYY | --ads mock]...\n"
        "                [--ad-user watch|skip] [--language ID] [--audio-out FILE]\n"
        "                [--window [--size WxH] [--screenshot FILE.png]]\n"
        "%s"
        "  --seed N                   the random seed, to repeat a run exactly (default: a new one\n"
        "                             from the operating system each run; the run prints it)\n"
        "  --scene NAME               the scene to boot (default Loader_Online)\n"
        "  --data DIR                 the persistent data folder (default: $KORDAVIN_DATA_DIR, else the\n"
        "                             user's data folder)\n"
        "  --backend-fault FUNCTION   the local backend fails every call of FUNCTION\n"
        "  --language ID              the device's language: a game language id (de, jp, xx...) or a\n"
        "                             locale (ja, pt_BR); default: the locale of LC_ALL/LC_MESSAGES/LANG\n"
        "  --audio-out FILE           write the run's sound into FILE (WAV); default: no sound\n"
        "exit status: 0 once the first scene after sign-in has loaded, 3 when it did not\n"
        "(or an item of --press and --away did not run) within the frames, 2 for bad arguments\n"
        "or a data folder that cannot be used, 4 when the default data folder or the sound file\n"
        "cannot be used (or, with --window, there is no display to draw on)\n",
        frames.c_str());
    std::printf("%s", QueueUsage());
    std::printf("%s", CallOperationsUsage().c_str());
    std::printf("%s", AdHostUsage());
    std::printf("%s", AdFillUsage());
    std::printf("%s", OfflineUsage());
    std::printf("%s", UtcUsage());
    std::printf("%s", AdItemsUsage());
    std::printf("%s", WindowUsage());
    std::printf("%s", ModesUsage());
}

// A whole number from 0 to `max`; otherwise the reason, naming the option.
template <class T>
std::optional<std::string> ParseCount(std::string_view option, const char* text, T max, T& out) {
    const std::string_view t = text ? text : "";
    const std::string range = std::string(option) + " takes a whole number from 0 to " + std::to_string(max);
    std::int64_t whole = 0;
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), whole);
    if (!t.empty() && ec == std::errc() && end == t.data() + t.size()) {
        if (whole < 0 || whole > static_cast<std::int64_t>(max)) return range + ": " + std::string(t) + " is out of range";
        out = static_cast<T>(whole);
        return std::nullopt;
    }
    // A number written another way ("1e12", "1000000000000000000000") is out of range when
    // it denotes one; anything else is no number at all.
    double value = 0.0;
    auto [dend, dec] = std::from_chars(t.data(), t.data() + t.size(), value);
    if (!t.empty() && dend == t.data() + t.size() &&
        (dec == std::errc::result_out_of_range || (dec == std::errc() && (value < 0 || value > static_cast<double>(max)))))
        return range + ": " + std::string(t) + " is out of range";
    return range;
}

// The ad items with each other: the mock's player only where there is the mock, and the age
// window, which stands before every ad, answered before an ad is waited for.
bool CheckAdItems(const Options& options, std::string& reason) {
    const int mock = options.queue.Position(MockAdItem::kOption);
    const int birthDate = options.queue.Position(BirthDateItem::kOption);
    if (options.adUserGiven && mock < 0 && !options.queue.Has(SecondNetworkItem::kOption)) {
        reason = "--ad-user needs --ads mock or --ads second";
        return false;
    }
    if (mock >= 0 && birthDate > mock) {
        reason = "--birth-date comes before --ads: the age window shows before any ad";
        return false;
    }
    return true;
}

// 0: run, 1: bad arguments, 2: help shown.
int Parse(int argc, char** argv, Options& options) {
    std::string reason;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        if (arg == "--help" || arg == "-h") {
            PrintUsage();
            return 2;
        } else if (arg == "--frames") {
            if (auto why = ParseCount("--frames", value(), std::numeric_limits<int>::max(), options.frames)) {
                std::fprintf(stderr, "kordavin: %s\n", why->c_str());
                return 1;
            }
            options.framesGiven = true;
        } else if (arg == "--seed") {
            std::uint32_t seed = 0;
            if (auto why = ParseCount("--seed", value(), std::numeric_limits<std::uint32_t>::max(), seed)) {
                std::fprintf(stderr, "kordavin: %s\n", why->c_str());
                return 1;
            }
            options.seed = seed;
        } else if (arg == "--scene") {
            const char* v = value();
            if (!v) {
                std::fprintf(stderr, "kordavin: --scene needs a scene name\n");
                return 1;
            }
            options.bootScene = v;
        } else if (arg == "--data") {
            const char* v = value();
            if (!v || !*v) {
                std::fprintf(stderr, "kordavin: --data needs a folder\n");
                return 1;
            }
            options.dataPath = v;
        } else if (arg == "--backend-fault") {
            const char* v = value();
            if (!v || !sdk::backend::LocalBackend::IsKnownFunction(v)) {
                std::fprintf(stderr, "kordavin: --backend-fault needs one of the backend's function names\n");
                return 1;
            }
            options.faults.emplace_back(v);
        } else if (int item = ParseQueueOption(argc, argv, i, options.queue, reason); item != 0) {
            if (item < 0) {
                std::fprintf(stderr, "kordavin: %s\n", reason.c_str());
                return 1;
            }
        } else if (int user = ParseAdUserOption(argc, argv, i, options.adUser, reason); user != 0) {
            if (user < 0) {
                std::fprintf(stderr, "kordavin: %s\n", reason.c_str());
                return 1;
            }
            options.adUserGiven = true;
        } else if (int host = ParseAdHostOption(argc, argv, i, options.adHost, reason); host != 0) {
            if (host < 0) {
                std::fprintf(stderr, "kordavin: %s\n", reason.c_str());
                return 1;
            }
        } else if (int fill = ParseAdFillOption(argc, argv, i, options.adFill, reason); fill != 0) {
            if (fill < 0) {
                std::fprintf(stderr, "kordavin: %s\n", reason.c_str());
                return 1;
            }
        } else if (int offline = ParseOfflineOption(argc, argv, i, options.offline, reason); offline != 0) {
            if (offline < 0) {
                std::fprintf(stderr, "kordavin: %s\n", reason.c_str());
                return 1;
            }
        } else if (int utc = ParseUtcOption(argc, argv, i, options.utc, reason); utc != 0) {
            if (utc < 0) {
                std::fprintf(stderr, "kordavin: %s\n", reason.c_str());
                return 1;
            }
        } else if (arg == "--audio-out") {
            const char* v = value();
            if (!v || !*v) {
                std::fprintf(stderr, "kordavin: --audio-out needs a file\n");
                return 1;
            }
            options.audioOut = v;
        } else if (arg == "--language") {
            const char* v = value();
            if (!v || !(options.language = kordavin::PlayerSenses::LanguageOption(v))) {
                std::fprintf(stderr, "kordavin: --language needs a language id or a locale\n");
                return 1;
            }
        } else if (int shown = ParseWindowOption(argc, argv, i, options.window, reason); shown != 0) {
            if (shown < 0) {
                std::fprintf(stderr, "kordavin: %s\n", reason.c_str());
                return 1;
            }
        } else if (int taken = ParseModeOption(argc, argv, i, options.mode, reason); taken != 0) {
            if (taken < 0) {
                std::fprintf(stderr, "kordavin: %s\n", reason.c_str());
                return 1;
            }
            // The duels take their turn in the queue where the first of --duel and --duels stands.
            if (options.mode.duel() && !options.queue.Has(DuelItem::kOption))
                options.queue.Add(std::make_unique<DuelItem>());
        } else {
            std::fprintf(stderr, "kordavin: unknown argument '%s'\n", argv[i]);
            PrintUsage();
            return 1;
        }
    }
    if (!CheckAdItems(options, reason) || !CheckModeOptions(options.mode, reason) ||
        !CheckWindowOptions(options.window, reason)) {
        std::fprintf(stderr, "kordavin: %s\n", reason.c_str());
        return 1;
    }
    if (options.mode.bikeTest() && !options.framesGiven) options.frames = kBikeTestFrames;
    if (options.mode.brakeTest() && !options.framesGiven) options.frames = kBrakeTestFrames;
    if (options.mode.onTrack() && !options.framesGiven)
        options.frames = options.mode.duel() ? kDuelFrames * options.mode.duelCount() : kRideFrames;
    // Each jump-event attempt runs on frames of its own after the boot road's.
    if (!options.framesGiven) options.frames += kJumpFrames * options.queue.Count(JumpItem::kOption);
    // A player at the window rides the bike, by default tilting it with the keyboard.
    if (options.mode.ride() && options.window.window && !options.framesGiven) {
        options.mode.playerRides = true;
        if (options.mode.controls < 0) options.mode.controls = static_cast<int>(ControlsType::Gyro);
    }
    // A window runs until it is closed; a ride ends at its finish.
    if (options.window.window && !options.framesGiven && !options.mode.onTrack())
        options.frames = std::numeric_limits<int>::max();
    return 0;
}

std::string Number(float value) {
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : std::string("?");
}

// The program's own settings from its environment; null when unset.
const char* Setting(const char* name) { return std::getenv(name); }
std::string SettingText(const char* name) {
    const char* value = Setting(name);
    return value ? value : "";
}

// Where the game keeps its files when --data does not say: $KORDAVIN_DATA_DIR, else the
// user's data folder ($XDG_DATA_HOME, else ~/.local/share), else the temporary folder.
std::filesystem::path DefaultDataFolder() {
    if (const char* dir = Setting("KORDAVIN_DATA_DIR"); dir && *dir) return dir;
    if (const char* xdg = Setting("XDG_DATA_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "kordavin";
    if (const char* home = Setting("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "kordavin";
    return std::filesystem::temp_directory_path() / "kordavin";
}

// Why the game cannot keep its files in `folder`, or none: it must be (or become) a folder
// this process can write, and never the root, a system folder or a folder below one.
std::optional<std::string> UnusableDataFolder(const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path resolved = fs::weakly_canonical(fs::absolute(folder, ec), ec);
    if (ec) return "cannot resolve '" + folder.string() + "': " + ec.message();
    if (!resolved.has_filename() && resolved != resolved.root_path()) resolved = resolved.parent_path();
    static const char* const kNeverItself[] = {"/",    "/home", "/root", "/tmp", "/var", "/run",
                                               "/srv", "/opt",  "/mnt",  "/media"};
    static const char* const kNeverBelow[] = {"/proc", "/sys",  "/dev",  "/boot",  "/etc", "/bin",
                                              "/sbin", "/lib", "/lib32", "/lib64", "/libx32", "/usr"};
    const std::string text = resolved.generic_string();
    for (const char* system : kNeverItself)
        if (text == system) return "'" + text + "' is a system folder; name a folder of the game's own";
    for (const char* system : kNeverBelow) {
        const std::string root = system;
        if (text == root || text.rfind(root + "/", 0) == 0)
            return "'" + text + "' lies in the system folder " + root + "; name a folder of the game's own";
    }
    if (fs::exists(resolved, ec) && !fs::is_directory(resolved, ec)) return "'" + text + "' is a file, not a folder";
    fs::create_directories(resolved, ec);
    if (ec) return "cannot create '" + text + "': " + ec.message();
    if (!fs::is_directory(resolved, ec)) return "'" + text + "' is not a folder";
    if (::access(resolved.c_str(), W_OK | X_OK) != 0)
        return "cannot write in '" + text + "': " + std::generic_category().message(errno);
    return std::nullopt;
}

engine::EngineConfig Configuration(const Options& options, std::filesystem::path dataFolder) {
    engine::EngineConfig config;
    config.persistentDataPath = std::move(dataFolder);
    config.randomSeed = options.seed ? *options.seed : std::random_device{}();
    config.resourcesRoot = SettingText("KORDAVIN_RESOURCES");
    config.classLog = SettingText("KORDAVIN_CLASS_LOG");
    config.printInfoLog = Setting("KORDAVIN_LOG") != nullptr;
    config.userAgent = "Kordavin";
    return config;
}

constexpr const char* kGuestButton = "LoginPopup/Panel/GuestButton";

void Say(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (int parsed = Parse(argc, argv, options); parsed != 0) return parsed == 2 ? 0 : 2;

    content::RegisterScenes();
    if (!engine::SceneManager::IsRegistered(options.bootScene)) {
        std::fprintf(stderr, "kordavin: no scene named '%s'\n", options.bootScene.c_str());
        return 2;
    }

    const std::filesystem::path dataFolder =
        options.dataPath.empty() ? DefaultDataFolder() : std::filesystem::path(options.dataPath);
    if (auto why = UnusableDataFolder(dataFolder)) {
        std::fprintf(stderr, "kordavin: the data folder cannot be used: %s\n", why->c_str());
        return options.dataPath.empty() ? 4 : 2;
    }
    engine::EngineConfig config = Configuration(options, dataFolder);
    // The mock ad module runs only on a development host.
    config.isEditor = options.queue.Has(MockAdItem::kOption);
    config.systemLanguage = options.language.value_or(kordavin::PlayerSenses::EnvironmentLanguage());
    Say("random seed " + std::to_string(config.randomSeed) + " (repeat the run with --seed)");
    // The runner's clocks: frames at 60 a second, and the calendar that the game, its time
    // service and its backend read, from `--utc` on, which `--away` moves on.
    auto clock = std::make_shared<engine::TestClock>();
    auto calendar = std::make_shared<engine::TestUtcClock>(clock.get(), UtcStartTicks(options.utc));
    engine::Engine game(config, clock, calendar);
    // The maps are built from their designers' files, which the engine's resources hold.
    content::maps::RegisterMapScenes();
    std::string rideScene;
    if (options.mode.rides() || options.mode.brakeTest()) {
        auto scene = RideScene(options.mode);
        if (!scene) {
            std::fprintf(stderr, "kordavin: %s: no map '%s'\n", options.mode.name.c_str(),
                         options.mode.map.c_str());
            return 2;
        }
        rideScene = *scene;
    }
    std::optional<BotRecordingData> replayed;
    if (options.mode.replay()) {
        std::string why;
        replayed = LoadRecording(options.mode.file, why);
        auto scene = replayed ? RecordingScene(*replayed) : std::nullopt;
        if (replayed && !scene) why = "no map " + std::to_string(replayed->mapId);
        if (!scene) {
            std::fprintf(stderr, "kordavin: --replay: %s\n", why.c_str());
            return 2;
        }
        rideScene = *scene;
    }
    AnalyticsReport analytics(Say);
    kordavin::PlayerSenses senses(Say);
    NotificationsReport notifications(Say);
    senses.Start();
    if (std::string error;
        !options.audioOut.empty() && !kordavin::PlayerSenses::SendSoundTo(options.audioOut, error)) {
        std::fprintf(stderr, "kordavin: --audio-out: %s\n", error.c_str());
        return 4;
    }

    WindowRun window;
    if (std::string error; !window.Start(options.window, !options.audioOut.empty(), Say, error)) {
        std::fprintf(stderr, "kordavin: --window: %s\n", error.c_str());
        return 4;
    }

    // The ad library's configuration host, on this machine.
    AdHostRun adHost;
    if (std::string why; !adHost.Start(options.adHost, &why)) {
        std::fprintf(stderr, "kordavin: %s\n", why.c_str());
        return 2;
    }
    game.GetSystem<TransferPacer>().SetHost(adHost.host());
    if (options.queue.Has(SecondNetworkItem::kOption)) ServeSecondNetworkRules(adHost, options.adHost);
    game.GetSystem<AdsReport>().SetSay(Say);
    game.GetSystem<OfflineSwitch>().Set(options.offline, Say);
    game.GetSystem<RetentionReport>().SetSay(Say);
    game.GetSystem<RaterReport>().SetSay(Say);
    game.GetSystem<DivisionsReport>().SetSay(Say);
    game.GetSystem<SettingsReport>().SetSay(Say);
    // The ride modes print their ride alone; the ad traffic is the game road's.
    AdTrafficReport adTraffic;
    const bool quietAds =
        options.mode.bikeTest() || options.mode.brakeTest() || (options.mode.onTrack() && !options.mode.duel());
    adTraffic.Start(options.adFill, quietAds ? std::function<void(const std::string&)>() : Say);

    // The embedded default: the local backend and the local game server.
    std::string serverError;
    auto embedded = EmbeddedBackend::Open(game, dataFolder, options.seed, options.faults, serverError);
    if (!embedded) {
        std::fprintf(stderr, "kordavin: the game server's store cannot be used: %s\n", serverError.c_str());
        return 4;
    }
    sdk::backend::LocalBackend* backend = &embedded->backend();
    // The time service tells the calendar's time; without it the jump event stays closed.
    auto timeService = StartTimeService(game);
    if (!timeService) Say("the time service found no free port: the internet time fails");

    // The road ends once start-up has loaded its first scene after sign-in; a boot scene
    // without a loader (--scene MainMenu) has no start-up, and its own load ends the road.
    bool firstSceneLoaded = false;
    bool bootedWithoutLoader = false;
    auto loaded = engine::SceneManager::sceneLoaded().Subscribe([&](engine::Scene scene,
                                                                    engine::LoadSceneMode mode) {
        Say("scene loaded: " + scene.name() + (mode == engine::LoadSceneMode::Additive ? " (additive)" : ""));
        if (scene.name() == options.bootScene && !Loader::Instance()) {
            Say("no start-up in " + scene.name() + ": it runs without signing in");
            bootedWithoutLoader = firstSceneLoaded = true;
        }
    });
    auto first = Loader::FirstSceneLoaded().Subscribe([&](const std::string&) { firstSceneLoaded = true; });
    auto progress = Loader::Progress().Subscribe([&](const std::string& line) {
        // The scene lines are printed above, for every load.
        if (line.rfind("scene loaded: ", 0) == 0) return;
        Say(line);
    });

    auto menuStack = SayMenuStackChanges(Say);
    MainMenuReport mainMenu(Say);

    auto& presses = game.GetSystem<engine::ScriptedPresses>();
    RunnerContext context{game, Say, *calendar};
    context.adUser = options.adUser;
    options.queue.Start(context);
    auto pressLog = presses.onPressed().Subscribe([](const std::string& path, std::int64_t frame) {
        Say("pressed: " + path + kordavin::PlayerSenses::CaptionOf(path) + " (frame " +
            std::to_string(frame) + ")");
    });

    engine::SceneManager::LoadScene(options.bootScene);
    bool pressed = false;
    int frame = 0;
    context.frame = &frame;
    context.lastFrame = options.frames;
    if (options.mode.duel()) {
        context.rideDuels = [&] {
            // Only the duel's own calls are said, not those of the boot road and the items before.
            std::size_t callsSeen = backend->CallCount();
            NewBackendCalls calls = [&backend, &callsSeen]() {
                std::vector<SeenCall> seen;
                const auto log = backend->Calls();
                for (; callsSeen < log.size(); ++callsSeen)
                    seen.push_back({log[callsSeen].name, log[callsSeen].payload});
                return seen;
            };
            // The frame just run is counted by the loop below once this returns: the duel's
            // frames count on after it.
            ++frame;
            const int status = RunDuel(game, options.mode, frame, options.frames, calls, Say);
            --frame;
            return status;
        };
    }
    // With a queue, the run goes on past the first scene until its items have run; with a
    // sound file or a window, for all its frames, so that there is something to hear or to see
    // (a ride goes on in its own frames, which the window shows as well). A securing or
    // recovery of the account is waited for, as the player waits for its wheel.
    for (; frame < options.frames && !engine::Application::quitRequested() && !context.stopped &&
           !(firstSceneLoaded && options.queue.done() && !AccountSignInPopup::AnySignInRunning() &&
             (options.mode.onTrack() ||
              (options.audioOut.empty() && !window.open() && !options.adFill.given)));
         ++frame) {
        game.Step();
        if (window.Closed()) break;
        senses.AfterFrame();
        mainMenu.AfterFrame();
        if (firstSceneLoaded && !context.firstSceneLoaded) {
            context.firstSceneLoaded = true;
            context.firstSceneRealtime = game.time().realtimeSinceStartup;
        }
        options.queue.AfterFrame(context);
        // The player on a first start: a guest, unless the presses given choose otherwise
        // or the player is at the window to choose.
        if (!pressed && !options.queue.Has("--press") && (!window.open() || options.mode.onTrack())) {
            if (auto* popup = engine::FindObjectOfType<LoginPopup>(true); popup && popup->isShown()) {
                const std::string caption = kordavin::PlayerSenses::CaptionOf(kGuestButton);
                const auto result = engine::Press(kGuestButton);
                Say(result ? "pressed the login popup's Guest button" + caption
                           : "could not press the login popup's Guest button: " + result.reason);
                pressed = true;
            }
        }
    }
    // A duel's own frames end the run back in the main menu: what it shows then.
    mainMenu.AfterFrame(true);
    game.GetSystem<SettingsReport>().Flush();
    bool loginPopupUp = false;
    if (auto* popup = engine::FindObjectOfType<LoginPopup>(true); popup && popup->isShown()) loginPopupUp = true;
    int modeStatus = 0;
    if (firstSceneLoaded && !window.Closed() && options.mode.bikeTest())
        modeStatus = RunBikeTest(game, options.mode, frame, options.frames, Say);
    if (firstSceneLoaded && !window.Closed() && options.mode.brakeTest())
        modeStatus = RunBrakeTest(game, options.mode, rideScene, frame, options.frames, Say);
    if (firstSceneLoaded && !window.Closed() && options.mode.ride())
        modeStatus = RunRide(game, options.mode, rideScene, frame, options.frames, Say);
    if (firstSceneLoaded && !window.Closed() && options.mode.record()) {
        auto upload = [&backend]() -> std::optional<std::string> {
            auto calls = backend->CallsTo("AddBotRecordingDataV2");
            if (calls.empty()) return std::nullopt;
            return calls.back().payload;
        };
        modeStatus = RunRecord(game, options.mode, rideScene, frame, options.frames, upload, Say);
    }
    if (firstSceneLoaded && !window.Closed() && options.mode.replay())
        modeStatus = RunReplay(game, *replayed, rideScene, frame, options.frames, Say);
    if (window.Closed()) Say("the window was closed");
    // The last frame drawn, the mode's too.
    bool screenshotWritten = true;
    if (std::string error; !window.Finish(error)) {
        std::fprintf(stderr, "kordavin: --screenshot: %s\n", error.c_str());
        screenshotWritten = false;
    }
    if (firstSceneLoaded && !bootedWithoutLoader) {
        if (const auto& data = QEL::Firebase::Prefs::data)
            Say("profile: soft " + Number(data->soft) + ", hard " + Number(data->hard) + ", rank points " +
                std::to_string(data->rankPoints));
    }
    // Calls still in flight are answered before the end, so that nothing waits on them.
    embedded->Drain(game);
    game.Quit();
    analytics.PrintSummary();
    Say("finished after " + std::to_string(frame) + " frames");
    if (const RunnerItem* item = options.queue.current())
        std::fprintf(stderr, "kordavin: %s\n", item->Pending(context).c_str());
    if (!firstSceneLoaded) {
        if (loginPopupUp) Say("the login popup is still up: signing in did not succeed");
        Say("the first scene did not load");
        return 3;
    }
    if (!screenshotWritten) return 4;
    return options.queue.done() ? modeStatus : 3;
}
