/*
 * Boot assembles the engine and its services, then steps frames until the loader reports the first
 * scene, pressing the guest button on the way. The destructor drains the backend while the engine
 * can still step, then quits.
 */
#include "app/kordavin/HeadlessGame.h"

#include "app/kordavin/TimeServiceRun.h"
#include "content/maps/MapScenes.h"
#include "content/scenes/Scenes.h"
#include "engine/core/Clock.h"
#include "engine/core/Find.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/UiFind.h"
#include "game/backend/loader/Loader.h"
#include "game/menus/settings/LoginPopup.h"

namespace {
constexpr const char* kGuestButton = "LoginPopup/Panel/GuestButton";
}  // namespace

std::unique_ptr<HeadlessGame> HeadlessGame::Boot(const std::filesystem::path& dataFolder, std::uint32_t seed,
                                                 std::string& error, std::int64_t utcStartTicks) {
    std::unique_ptr<HeadlessGame> run(new HeadlessGame());
    engine::EngineConfig config;
    config.persistentDataPath = dataFolder;
    config.randomSeed = seed;
    auto clock = std::make_shared<engine::TestClock>();
    // The calendar gets a raw pointer to the clock, so the clock has to live at least as long.
    auto calendar = std::make_shared<engine::TestUtcClock>(clock.get(), utcStartTicks);
    run->game_ = std::make_unique<engine::Engine>(config, clock, calendar);
    content::RegisterScenes();
    content::maps::RegisterMapScenes();
    if (!run->adHost_.Start(AdHostOptions{}, &error)) return nullptr;
    run->game_->GetSystem<TransferPacer>().SetHost(run->adHost_.host());
    run->embedded_ = EmbeddedBackend::Open(*run->game_, dataFolder, seed, {}, error);
    if (!run->embedded_) return nullptr;
    run->timeService_ = StartTimeService(*run->game_);

    engine::SceneManager::LoadScene("Loader_Online");
    bool pressed = false;
    for (; run->frame_ < kBootFrames && !Loader::firstSceneLoaded(); ++run->frame_) {
        run->game_->Step();
        auto* popup = engine::FindObjectOfType<LoginPopup>(true);
        // Stays false when the press finds no button, so the next frame tries again; once it
        // succeeds, no second press follows.
        if (!pressed && popup && popup->isShown()) pressed = static_cast<bool>(engine::Press(kGuestButton));
    }
    // Asks the loader instead of comparing the count, so a scene that finishes loading in the very
    // last allowed frame still counts as success.
    if (!Loader::firstSceneLoaded()) {
        error = "the first scene did not load within the boot's frames";
        return nullptr;
    }
    return run;
}

HeadlessGame::~HeadlessGame() {
    if (!game_) return;
    // A boot that failed early may have an engine but no backend, hence the separate tests.
    if (embedded_) embedded_->Drain(*game_);
    game_->Quit();
}
