// kordavin-sheets: the designers' sheet tool. It signs in as the service account and
// downloads each tab of its list to where the game reads it, pressing its panel as a person
// would and printing what the panel shows. It holds a private key: the game never links it.
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "app/sheets/SheetToolRun.h"
#include "app/sheets/StandInService.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/resources/Resources.h"
#include "game/services/sheets/base/SheetSettings.h"
#include "game/services/sheets/tsv/TSVManager.h"

namespace {

namespace fs = std::filesystem;
using QEL::GoogleDriveAccess::SheetSettings;
using QEL::GoogleDriveAccess::TSVManager;
using sheets_tool::PanelAction;

// Parse fills this from the command line and main reads it. An empty folder string means the
// option was not given, and main then picks the default.
struct Options {
    sheets_tool::RunOptions run;
    std::string settings;
    std::string data;
    std::string tables;
    bool standIn = false;
    bool window = false;
};

// The text is a printf format with one conversion, the name of the password variable, so a literal
// percent sign added to it must be doubled.
void PrintUsage() {
    std::printf(
        "usage: kordavin-sheets [--auth] [--refresh NAME]... [--refresh-all] [--test-load NAME] "
        "[--clear-cache]\n"
        "                       [--frames N] [--settings DIR] [--data DIR] [--tables DIR] [--stand-in] "
        "[--window]\n"
        "  --auth             press the sign-in button\n"
        "  --refresh NAME     press the refresh button of the tab NAME\n"
        "  --refresh-all      press every tab's refresh button\n"
        "  --test-load NAME   type NAME into the test-load field and press its button\n"
        "  --clear-cache      press the clear-cache button\n"
        "  --frames N         frames to run at most, 60 a second (default 5400)\n"
        "  --settings DIR     the settings folder: AuthParams/jwtParams.json and sheets.json\n"
        "                     (default $XDG_CONFIG_HOME/kordavin-sheets, else ~/.config/kordavin-sheets)\n"
        "  --data DIR         the tool's own data folder (token store, preferences, cache)\n"
        "                     (default $XDG_DATA_HOME/kordavin-sheets, else ~/.local/share/kordavin-sheets;\n"
        "                     with --stand-in its stand-in/ subfolder, so that the two accounts' tokens stay apart)\n"
        "  --tables DIR       where downloads land as <name>.txt with tsvcfg.json (default: the\n"
        "                     designers' folder content/resources/Data; with --stand-in the tool's cache)\n"
        "  --stand-in         sign in at a local stand-in of the sheet service with a throwaway account;\n"
        "                     it serves the tree's own tables\n"
        "  --window           show the panel in a window\n"
        "The key container's password comes from $%s; keyPath in jwtParams.json names the\n"
        "container's file, outside the source tree. Actions run in the order given.\n"
        "exit status: 0 when every action succeeded (every refresh green), 3 otherwise, 2 for bad\n"
        "arguments or settings, 4 when the window cannot be shown here\n",
        SheetSettings::PasswordVariable);
}

// An unset variable and an empty one both come back as an empty string, so callers need one test.
// The null check matters because a std::string cannot be built from a null pointer.
std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// Tries the XDG variable, then HOME, then the temporary folder. With XDG_DATA_HOME=/d the result
// is /d/kordavin-sheets; with only HOME=/home/u and ".local/share" it is
// /home/u/.local/share/kordavin-sheets. homeRelative must stay relative, as joining an absolute
// path would discard HOME.
fs::path UserFolder(const char* xdgVariable, const char* homeRelative) {
    if (std::string xdg = Env(xdgVariable); !xdg.empty()) return fs::path(xdg) / "kordavin-sheets";
    if (std::string home = Env("HOME"); !home.empty())
        return fs::path(home) / homeRelative / "kordavin-sheets";
    return fs::temp_directory_path() / "kordavin-sheets";
}

// 0: run, 1: bad arguments, 2: help shown.
int Parse(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Moves i on to the next argument, so the loop does not read a value as an option. It
        // takes whatever follows: in "--refresh --auth" the tab name is "--auth".
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        // Turns a missing or empty value into nullopt after printing the message, so callers only
        // have to return 1.
        auto named = [&](const char* what) -> std::optional<std::string> {
            const char* v = value();
            if (v == nullptr || *v == '\0') {
                std::fprintf(stderr, "kordavin-sheets: %s needs %s\n", std::string(arg).c_str(), what);
                return std::nullopt;
            }
            return std::string(v);
        };
        if (arg == "--help" || arg == "-h") {
            PrintUsage();
            return 2;
        } else if (arg == "--auth") {
            options.run.actions.push_back({PanelAction::Kind::Auth, {}});
        } else if (arg == "--refresh-all") {
            options.run.actions.push_back({PanelAction::Kind::RefreshAll, {}});
        } else if (arg == "--clear-cache") {
            options.run.actions.push_back({PanelAction::Kind::ClearCache, {}});
        } else if (arg == "--refresh" || arg == "--test-load") {
            auto name = named("a tab name");
            if (!name) return 1;
            // arg still views the option itself although i now stands on its value, so it can tell
            // the two kinds apart. Actions are appended, which keeps the order given and allows
            // repeats.
            options.run.actions.push_back(
                {arg == "--refresh" ? PanelAction::Kind::Refresh : PanelAction::Kind::TestLoad, *name});
        } else if (arg == "--frames") {
            const char* v = value();
            const std::string_view t = v ? v : "";
            int frames = 0;
            auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), frames);
            // The whole text must be a number: "60x" stops at the x and fails the end test,
            // "99999999999" does not fit an int and sets ec, and a missing value arrives here as
            // empty text.
            if (t.empty() || ec != std::errc() || end != t.data() + t.size() || frames < 1) {
                std::fprintf(stderr, "kordavin-sheets: --frames takes a whole number from 1 to %d\n",
                             INT32_MAX);
                return 1;
            }
            options.run.frames = frames;
        } else if (arg == "--settings" || arg == "--data" || arg == "--tables") {
            // Unlike the actions, a folder given twice keeps the last value.
            auto folder = named("a folder");
            if (!folder) return 1;
            (arg == "--settings" ? options.settings
             : arg == "--data"   ? options.data
                                 : options.tables) = *folder;
        } else if (arg == "--stand-in") {
            options.standIn = true;
        } else if (arg == "--window") {
            options.window = true;
        } else {
            std::fprintf(stderr, "kordavin-sheets: unknown argument '%s'\n", argv[i]);
            PrintUsage();
            return 1;
        }
    }
    // Tested after the loop, so the two options clash in whichever order they came.
    if (options.standIn && !options.settings.empty()) {
        std::fprintf(stderr, "kordavin-sheets: --stand-in brings its own settings; leave out --settings\n");
        return 1;
    }
    return 0;
}

// Flushes after each line so that progress shows at once even when the output goes to a pipe or a
// file. RunPanel gets this function as its printer.
void Say(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

// Why the tool cannot keep its files in `folder`, or none.
std::optional<std::string> UnusableFolder(const fs::path& folder) {
    std::error_code ec;
    // The error_code overload reports failure without throwing, and a folder that already exists
    // is no error.
    fs::create_directories(folder, ec);
    if (ec) return "cannot create '" + folder.string() + "': " + ec.message();
    if (!fs::is_directory(folder, ec)) return "'" + folder.string() + "' is not a folder";
    return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    // Parse's codes are not the exit statuses: help (2) becomes 0 and bad arguments (1) become 2.
    if (int parsed = Parse(argc, argv, options); parsed != 0) return parsed == 2 ? 0 : 2;
    // Answered before a folder is created or the engine starts, so this exit leaves nothing
    // behind.
    if (options.window) {
        std::fprintf(stderr, "kordavin-sheets: this build draws nothing yet; the panel runs headless only\n");
        return 4;
    }

    fs::path data =
        options.data.empty() ? UserFolder("XDG_DATA_HOME", ".local/share") : fs::path(options.data);
    // The stand-in's tokens are kept apart from a real account's.
    if (options.standIn && options.data.empty()) data /= "stand-in";
    // The folder has to exist before the engine takes it as its persistent data path.
    if (auto why = UnusableFolder(data)) {
        std::fprintf(stderr, "kordavin-sheets: the data folder cannot be used: %s\n", why->c_str());
        return 2;
    }

    engine::EngineConfig config;
    config.persistentDataPath = data;
    config.resourcesRoot = Env("KORDAVIN_RESOURCES");
    // Any non-empty value turns the log on, "0" included.
    config.printInfoLog = !Env("KORDAVIN_LOG").empty();
    config.userAgent = "Kordavin-Sheets";
    config.platform = engine::RuntimePlatform::LinuxPlayer;
    // A tool on the network: its waits and time-outs are in real time.
    engine::Engine tool(config, std::make_shared<engine::SystemClock>(),
                        std::make_shared<engine::SystemUtcClock>());

    // Held until main returns, so the service stays up for the whole of RunPanel. Being declared
    // after the engine, it is destroyed before it.
    std::unique_ptr<sheets_tool::StandInService> standIn;
    fs::path settings =
        options.settings.empty() ? UserFolder("XDG_CONFIG_HOME", ".config") : fs::path(options.settings);
    if (options.standIn) {
        std::string error;
        standIn = sheets_tool::StandInService::Start(error);
        if (!standIn) {
            std::fprintf(stderr, "kordavin-sheets: the stand-in cannot start: %s\n", error.c_str());
            return 2;
        }
        // Replaces the default worked out above; Parse has already refused an explicit --settings
        // here.
        settings = standIn->settingsFolder();
        Say("stand-in: the sheet service on " + standIn->standIn().baseUrl() +
            " with a throwaway account, serving " + std::to_string(standIn->tabs()) + " tables");
    }
    if (auto why = SheetSettings::Current().Load(settings)) {
        std::fprintf(stderr, "kordavin-sheets: bad settings: %s\n", why->c_str());
        return 2;
    }
    if (standIn) {
        const std::string password = standIn->password();
        SheetSettings::Current().SetPasswordSource(
            [password] { return std::optional<std::string>(password); });
    }
    if (!options.tables.empty()) {
        if (auto why = UnusableFolder(options.tables)) {
            std::fprintf(stderr, "kordavin-sheets: the tables folder cannot be used: %s\n", why->c_str());
            return 2;
        }
        TSVManager::SetExternalTSVPath(options.tables);
    } else if (!standIn) {
        TSVManager::SetExternalTSVPath(TSVManager::DefaultEditorTSVPath());
    }
    // Printed once the choice is made, so the user sees where downloads will land before an action
    // runs.
    Say("tables: " + TSVManager::ExternalTSVPath().string());

    // One frame every 1/60 s of real time.
    auto next = std::chrono::steady_clock::now();
    // The deadline advances by a fixed amount instead of restarting from the current time, so
    // delays do not add up. If the first frame takes 30 ms, the second deadline is still at 33.3
    // ms, leaving about 3 ms. After a long stall, sleep_until returns at once until the schedule
    // is caught up. The default 5400 frames last about 90 s.
    const auto pace = [&next] {
        next += std::chrono::microseconds(16667);
        std::this_thread::sleep_until(next);
    };
    const int status = sheets_tool::RunPanel(options.run, Say, pace);
    tool.Quit();
    return status;
}
