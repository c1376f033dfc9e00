#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/ui/Selectable.h"
#include "game/core/data/FbClientActions.h"
#include "game/core/data/Prefs.h"
#include "game/core/data/content/Content.h"
#include "game/core/data/tables/GlobalVariables.h"
#include "game/core/remote/FbRemoteConfig.h"
#include "game/duel/match/NetworkClient.h"
#include "game/duel/match/NetworkClientActions.h"
#include "game/ride/track/GameController.h"
#include "tests/game/duel/screens/ScreenTestSupport.h"

namespace boosters_test {

inline BoosterEffectLevel Effect(int level, std::string effect) {
    BoosterEffectLevel e;
    e.level = level;
    e.effect = std::move(effect);
    return e;
}

inline Booster MakeBooster(int id, std::string translationId, std::vector<BoosterEffectLevel> effects,
                           std::vector<int> packsCount, std::vector<float> packsPrice) {
    Booster b;
    b.name = translationId;
    b.translationId = std::move(translationId);
    b.id = id;
    b.effects = std::move(effects);
    b.packsCount = std::move(packsCount);
    b.packsPrice = std::move(packsPrice);
    return b;
}

// Three boosters (nitro, grip, jackpot); the bot of the first championship draws them with
// 30, 20 and 10 percent; at most 3 booster ads a day.
inline std::shared_ptr<BoostersData> ThreeBoosters(bool active = true) {
    auto config = std::make_shared<BoostersData>();
    config->boosters_active = active;
    config->daily_booster_ad_limit = 3;
    BotUseChance first;
    first.league = 0;
    first.chances = {30, 20, 10};
    config->bot_booster_usage = {first};
    config->boosters = {
        MakeBooster(0, "booster_nitro", {Effect(0, "MaxSpeed"), Effect(1, "Acceleration")}, {1, 5},
                    {50.0f, 120.0f}),
        MakeBooster(1, "booster_grip", {Effect(2, "Turning")}, {1, 5, 10}, {40.0f, 90.0f, 160.0f}),
        MakeBooster(2, "booster_jackpot", {Effect(0, "SoftForWin")}, {3}, {60.0f}),
    };
    return config;
}

// A use reply: the counts after it and whether a booster was spent.
inline std::string UseReply(bool used, const std::string& counts = "[1,0,1]") {
    return std::string(R"({"boosters":)") + counts + R"(,"hard":100,"boosterUsed":)" +
           (used ? "true" : "false") + "}";
}

// The main menu of a player who finished the tutorial and owns 2 nitro, no grip and 1
// jackpot, with 100 hard; the booster screens' copies of the run come with it.
class BoosterTest : public screens_test::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        auto& profile = *QEL::Firebase::Prefs::data;
        profile.mvpTutorialCompleted = true;
        profile.boostersCount = {2, 0, 1};
        profile.hard = 100.0f;
        FbRemoteConfig::boostersConfig = ThreeBoosters();
        Content::globalVariables()->duelFullCountdown = 12;
        GameController::currentChampionshipId = 0;
        subscriptions += NetworkClientActions::OnUpdateGameStartTimer().Subscribe(
            [this](int t) { ticks.emplace_back(t, engine::Time::realtimeSinceStartup()); });
        subscriptions += FbClientActions::OnUseBooster.Subscribe(
            [this](const Booster* b) { used.push_back(b ? b->id : -1); });
        subscriptions += FbClientActions::OnBotUseBooster.Subscribe(
            [this](const Booster* b) { botUsed.push_back(b ? b->id : -1); });
    }
    void TearDown() override {
        subscriptions.Clear();
        ScreenTest::TearDown();
    }

    void LoadMainMenu() {
        engine::SceneManager::LoadScene("MainMenu");
        // The scene's objects start on the frame after the one that built them.
        Step(2);
    }
    // The duel is accepted: its map starts loading and the long countdown runs.
    void EnterDuel() {
        NetworkClientActions::OnJoinGame(GameController::currentChampionshipId, 0);
        NetworkClientActions::OnAcceptGame(Player("bot", "Bot", 0));
        openedAt = engine::Time::realtimeSinceStartup();
    }
    static void Tap(engine::Button* button) {
        ASSERT_NE(button, nullptr);
        const engine::UiResult tap = button->Click();
        EXPECT_TRUE(tap.ok) << tap.reason;
    }
    std::vector<int> TickValues() const {
        std::vector<int> out;
        for (const auto& [t, at] : ticks) out.push_back(t);
        return out;
    }

    std::vector<std::pair<int, double>> ticks;
    std::vector<int> used;
    std::vector<int> botUsed;
    double openedAt = 0.0;
    engine::SubscriptionBag subscriptions;
};

}  // namespace boosters_test
