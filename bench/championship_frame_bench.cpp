// The duel's entry screens per frame: a main-menu frame with the championship screen open
// (four rows), and a frame of the matchmaking popup's stake animation, against the engine's
// empty frame in the same run. Compare them with the ~8 us a frame that the duel road's
// 2,000x goal leaves on average ("us_per_frame").
#include <benchmark/benchmark.h>

#include <memory>

#include "content/scenes/DuelScreens.h"
#include "content/scenes/MatchClientObjects.h"
#include "content/scenes/MenuScenes.h"
#include "content/scenes/Scenes.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "game/core/data/Prefs.h"
#include "game/core/data/PrefsData.h"
#include "game/core/data/content/Content.h"
#include "game/core/data/content/ContentData.h"
#include "game/duel/ChampionshipMenuController.h"
#include "game/duel/OnlineGameUIController.h"
#include "game/duel/SearchingOpponentPopup.h"
#include "game/duel/match/MatchRecords.h"
#include "game/duel/match/NetworkClientActions.h"
#include "game/menus/framework/MenuBase.h"
#include "game/menus/framework/UiManager.h"

namespace {

std::shared_ptr<ContentData> FourChampionships() {
    auto content = std::make_shared<ContentData>();
    auto tables = std::make_shared<ChampionshipData>();
    tables->championshipID = {0, 1, 2, 3};
    tables->betValue = {100, 250, 500, 1000};
    tables->softWin = {180, 450, 900, 1800};
    tables->rankPointsWin = {20, 25, 30, 35};
    tables->rankPointsLose = {-10, -12, -15, -18};
    tables->rankPointsUnlock = {0, 300, 800, 1500};
    tables->rankPointsLimit = {300, 800, 1500, 3000};
    tables->tracksID = {TrackId{{0, 1}}, TrackId{{2, 3}}, TrackId{{4, 5}}, TrackId{{1, 4}}};
    content->championshipData = tables;
    return content;
}

// The main menu with its championship screen shown, and the duel screens of the boot scene.
struct MainMenuRig {
    explicit MainMenuRig(bool rows = true) : engine({}, std::make_shared<engine::TestClock>()) {
        QEL::Firebase::Prefs::data = std::make_shared<PrefsData>();
        QEL::Firebase::Prefs::data->soft = 400.0f;
        QEL::Firebase::Prefs::data->maxChampionship = 1;
        if (rows) Content::data = FourChampionships();
        content::RegisterScenes();
        content::CreateMenuController();
        engine::SceneManager::LoadScene("MainMenu");
        engine.RunFrames(2);
        content::CreateMatchClient();
        content::CreateDuelScreens();
        engine.RunFrames(1);
        UiManager::GetChampionshipController()->menu->Show();
        popup = dynamic_cast<SearchingOpponentPopup*>(
            OnlineGameUIController::Instance()->searchingOpponentPopup.Get());
    }
    ~MainMenuRig() { Content::data.reset(); }

    // The popup shown and its opponent found: without a duel flow to name the championship,
    // a drawn opponent stands in at once and the stakes start to move.
    void StartStakes() {
        popup->Show();
        OpponentInfo bot;
        bot.firebaseId = "bot";
        NetworkClientActions::OnFoundOpponent().Raise(bot);
    }

    engine::Engine engine;
    SearchingOpponentPopup* popup = nullptr;
};

void PerFrame(benchmark::State& state) {
    state.counters["us_per_frame"] =
        benchmark::Counter(static_cast<double>(state.iterations()) / 1e6,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_EmptyEngineFrame(benchmark::State& state) {
    engine::Engine e({}, std::make_shared<engine::TestClock>());
    e.Step();
    for (auto _ : state) e.Step();
    PerFrame(state);
}
BENCHMARK(BM_EmptyEngineFrame)->Unit(benchmark::kMicrosecond);

void BM_MainMenuFrameWithTheChampionshipScreen(benchmark::State& state) {
    MainMenuRig rig;
    for (auto _ : state) rig.engine.Step();
    PerFrame(state);
}
BENCHMARK(BM_MainMenuFrameWithTheChampionshipScreen)->Unit(benchmark::kMicrosecond);

// The same main menu whose content lists no championship: the rest of the menu's frame.
void BM_MainMenuFrameWithoutRows(benchmark::State& state) {
    MainMenuRig rig(false);
    for (auto _ : state) rig.engine.Step();
    PerFrame(state);
}
BENCHMARK(BM_MainMenuFrameWithoutRows)->Unit(benchmark::kMicrosecond);

void BM_StakeAnimationFrame(benchmark::State& state) {
    MainMenuRig rig;
    rig.StartStakes();
    for (auto _ : state) {
        if (rig.popup->animationFinished) {
            state.PauseTiming();
            rig.popup->Hide(false);
            rig.StartStakes();
            state.ResumeTiming();
        }
        rig.engine.Step();
    }
    PerFrame(state);
}
BENCHMARK(BM_StakeAnimationFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
