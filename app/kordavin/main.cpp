// kordavin: runs the game headless from its boot scene and prints what a player
// would see happen.
#include <charconv>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "content/scenes/Scenes.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"

namespace {

struct Options {
    int frames = 600;
    std::string bootScene = "Loader_Online";
};

void PrintUsage() {
    std::printf(
        "usage: kordavin [--frames N] [--scene NAME]\n"
        "  --frames N    frames to run at 60 frames a second (default 600)\n"
        "  --scene NAME  the scene to boot (default Loader_Online)\n");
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
        } else {
            std::fprintf(stderr, "kordavin: unknown argument '%s'\n", argv[i]);
            PrintUsage();
            return 1;
        }
    }
    return 0;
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

    engine::Engine game;
    auto loaded = engine::SceneManager::sceneLoaded().Subscribe([](engine::Scene scene, engine::LoadSceneMode mode) {
        std::printf("scene loaded: %s%s\n", scene.name().c_str(),
                    mode == engine::LoadSceneMode::Additive ? " (additive)" : "");
        std::fflush(stdout);
    });

    engine::SceneManager::LoadScene(options.bootScene);
    int frame = 0;
    for (; frame < options.frames && !engine::Application::quitRequested(); ++frame) game.Step();
    game.Quit();
    std::printf("finished after %d frames\n", frame);
    return 0;
}
