#include "app/kordavin/JumpAttempt.h"

#include "content/scenes/JumpEventScene.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "game/backend/loader/Loader.h"
#include "game/core/remote/FbRemoteConfig.h"
#include "game/duel/jumpevent/EventLongestJumpController.h"

int RunJumpAttempt(engine::Engine& game, const std::string& difficulty, JumpQte qte, int& frame,
                   int lastFrame, const std::function<void(const std::string&)>& say, JumpOutcome* outcome) {
    const auto& difficulties = FbRemoteConfig::longestJumpDifficultiesConfig.difficulties;
    int id = -1;
    for (std::size_t i = 0; i < difficulties.size(); ++i)
        if (difficulties[i].difficulty == difficulty) id = static_cast<int>(i);
    if (id < 0) {
        say("jump event: no difficulty '" + difficulty + "'");
        return 3;
    }
    EventLongestJumpController::currentDifficulty = difficulties[static_cast<std::size_t>(id)];
    EventLongestJumpController::currentDifficultyId = id;
    std::string thresholds;
    for (int d : EventLongestJumpController::currentDifficulty.distances)
        thresholds += (thresholds.empty() ? "" : ", ") + std::to_string(d);
    say("jump event: " + difficulty + " (crates beyond " + thresholds + " m), " + JumpQteName(qte));
    Loader::LoadLevel(content::kJumpEventScene, nullptr, engine::LoadSceneMode::Single, true, 1.0f);

    JumpDriver driver(qte, say);
    while (!driver.outcome().backInMenu) {
        if (frame >= lastFrame || engine::Application::quitRequested()) {
            say("the attempt did not come back to the main menu within the frames");
            if (outcome) *outcome = driver.outcome();
            return 3;
        }
        game.Step();
        ++frame;
        driver.AfterFrame();
    }
    if (outcome) *outcome = driver.outcome();
    return 0;
}
