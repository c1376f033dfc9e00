// kordavin: runs the game headless from its boot scene and prints what a player
// would see happen.
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/kordavin/PlayerSenses.h"
#include "content/scenes/Scenes.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Find.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/UiFind.h"
#include "game/backend/loader/Loader.h"
#include "game/backend/loader/LoginPopup.h"
#include "game/core/data/Prefs.h"
#include "sdk/auth/Scripted.h"
#include "sdk/backend/Functions.h"
#include "sdk/localbackend/LocalBackend.h"

namespace {

struct Options {
    int frames = 600;
    std::string bootScene = "Loader_Online";
    std::string dataPath;
    std::vector<std::string> faults;
    std::vector<std::string> presses;
    std::optional<engine::SystemLanguage> language;
    std::string audioOut;
};

void PrintUsage() {
    std::printf(
        "usage: kordavin [--frames N] [--scene NAME] [--data DIR] [--backend-fault FUNCTION]...\n"
        "                [--press PATH]... [--language ID] [--audio-out FILE]\n"
        "  --frames N                 frames to run at 60 frames a second (default 600)\n"
        "  --scene NAME               the scene to boot (default Loader_Online)\n"
        "  --data DIR                 the persistent data folder (default: the user's data folder)\n"
        "  --backend-fault FUNCTION   the local backend fails every call of FUNCTION\n"
        "  --press PATH               press the button at PATH (\"Canvas/Panel/Button\") as soon as\n"
        "                             a player could; presses are made in the order given\n"
        "  --language ID              the device's language: a game language id (de, jp, xx...) or a\n"
        "                             locale (ja, pt_BR); default: the locale of LC_ALL/LC_MESSAGES/LANG\n"
        "  --audio-out FILE           write the run's sound into FILE (WAV); default: no sound\n"
        "exit status: 0 once the first scene after sign-in has loaded, 3 when it did not\n"
        "(or a press did not land) within the frames, 2 for bad arguments, 4 when the sound file\n"
        "cannot be written\n");
}

bool ParseInt(std::string_view text, int& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size() && out >= 0;
}

// 0: run, 1: bad arguments, 2: help shown.
int Parse(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        if (arg == "--help" || arg == "-h") {
            PrintUsage();
            return 2;
        } else if (arg == "--frames") {
            const char* v = value();
            if (!v || !ParseInt(v, options.frames)) {
                std::fprintf(stderr, "kordavin: --frames needs a whole number of at least 0\n");
                return 1;
            }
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
        } else if (arg == "--press") {
            const char* v = value();
            if (!v || !*v) {
                std::fprintf(stderr, "kordavin: --press needs an object path\n");
                return 1;
            }
            options.presses.emplace_back(v);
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
        } else {
            std::fprintf(stderr, "kordavin: unknown argument '%s'\n", argv[i]);
            PrintUsage();
            return 1;
        }
    }
    return 0;
}

std::string Number(float value) {
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : std::string("?");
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

    engine::EngineConfig config;
    if (!options.dataPath.empty()) config.persistentDataPath = options.dataPath;
    config.systemLanguage = options.language.value_or(kordavin::PlayerSenses::EnvironmentLanguage());
    engine::Engine game(config);
    kordavin::PlayerSenses senses(Say);
    senses.Start();
    if (std::string error;
        !options.audioOut.empty() && !kordavin::PlayerSenses::SendSoundTo(options.audioOut, error)) {
        std::fprintf(stderr, "kordavin: --audio-out: %s\n", error.c_str());
        return 4;
    }

    // The embedded default: the local backend with its shipped fixtures. Its replies are
    // completed on a worker thread that the frame waits for, so that a run plays out the
    // same way every time, whatever the machine's thread timing.
    auto backend = std::make_shared<sdk::backend::LocalBackend>();
    backend->Attach(game);
    for (const auto& name : options.faults) backend->On(name).Fault();
    sdk::backend::Functions::SetDefaultInstance(
        std::make_shared<sdk::backend::FunctionsClient>(backend, std::make_shared<sdk::WorkerThread>()));

    bool firstSceneLoaded = false;
    auto loaded = engine::SceneManager::sceneLoaded().Subscribe([](engine::Scene scene,
                                                                   engine::LoadSceneMode mode) {
        Say("scene loaded: " + scene.name() + (mode == engine::LoadSceneMode::Additive ? " (additive)" : ""));
    });
    auto progress = Loader::Progress().Subscribe([&](const std::string& line) {
        // The scene lines are printed above, for every load.
        if (line.rfind("scene loaded: ", 0) == 0) {
            if (Loader* loader = Loader::Instance();
                loader && line == "scene loaded: " + loader->firstSceneToLoad)
                firstSceneLoaded = true;
            return;
        }
        Say(line);
    });

    auto& presses = game.GetSystem<engine::ScriptedPresses>();
    for (const auto& path : options.presses) presses.Add(path);
    auto pressLog = presses.onPressed().Subscribe([](const std::string& path, std::int64_t frame) {
        Say("pressed: " + path + kordavin::PlayerSenses::CaptionOf(path) + " (frame " +
            std::to_string(frame) + ")");
    });

    engine::SceneManager::LoadScene(options.bootScene);
    bool pressed = false;
    int frame = 0;
    // With presses to make, the run goes on past the first scene until they have landed;
    // with a sound file, for all its frames, so that there is something to hear.
    for (; frame < options.frames && !engine::Application::quitRequested() &&
           !(firstSceneLoaded && presses.done() && options.audioOut.empty());
         ++frame) {
        game.Step();
        senses.AfterFrame();
        // The player on a first start: a guest, unless the presses given choose otherwise.
        if (!pressed && options.presses.empty()) {
            if (auto* popup = engine::FindObjectOfType<LoginPopup>(true); popup && popup->isShown()) {
                const std::string caption = kordavin::PlayerSenses::CaptionOf(kGuestButton);
                const auto result = engine::Press(kGuestButton);
                Say(result ? "pressed the login popup's Guest button" + caption
                           : "could not press the login popup's Guest button: " + result.reason);
                pressed = true;
            }
        }
    }
    if (firstSceneLoaded) {
        if (const auto& data = QEL::Firebase::Prefs::data)
            Say("profile: soft " + Number(data->soft) + ", hard " + Number(data->hard) + ", rank points " +
                std::to_string(data->rankPoints));
    }
    // Calls still in flight are answered before the end, so that nothing waits on them.
    backend->ClearRules();
    backend->ReleaseAll();
    for (int i = 0; i < 10 && backend->PendingCount() > 0; ++i) game.Step();
    game.Quit();
    Say("finished after " + std::to_string(frame) + " frames");
    if (!firstSceneLoaded) {
        Say("the first scene did not load");
        return 3;
    }
    if (!presses.done()) {
        std::fprintf(stderr, "kordavin: could not press '%s': %s\n", presses.pending().front().c_str(),
                     presses.lastFailure().c_str());
        return 3;
    }
    return 0;
}
