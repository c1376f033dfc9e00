// The duel controller answers the race overlay's opponent card, the match summary's facts
// and the duel screens' link while it lives, and "no duel" once it is gone.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/render/Texture.h"
#include "game/duel/DuelFlowLink.h"
#include "game/duel/MatchFinishedPopup.h"
#include "game/ride/hud/RaceHudSources.h"
#include "tests/game/duel/DuelTestSupport.h"

namespace {

using DuelSources = duel_test::DuelTest;

TEST_F(DuelSources, TheControllerAnswersTheCardTheSummaryAndTheScreensWhileItLives) {
    controller->opponentInfo.name = "Rival <b>";
    // 340 differs from the stock profile's 120, so a card that took the player's own points by
    // mistake would show.
    controller->opponentInfoFirebase.rankPoints = 340;
    ASSERT_TRUE(RaceHudSources::Duel());
    std::optional<RiderCardInfo> card = RaceHudSources::Duel()->Opponent();
    ASSERT_TRUE(card);
    EXPECT_EQ(card->name, "Rival <b>") << "escaping is the card's own job";
    EXPECT_EQ(card->rankPoints, 340);
    EXPECT_EQ(card->avatar, nullptr) << "no drawn avatar and no lookup yet";

    ASSERT_EQ(DuelFlowLink::Current(), controller);
    auto picture = engine::Sprite::Named("friend-picture");
    DuelFlowLink::Current()->SetOpponentLook("Friend", picture);
    EXPECT_EQ(RaceHudSources::Duel()->Opponent()->name, "Friend");
    EXPECT_EQ(RaceHudSources::Duel()->Opponent()->avatar, picture);

    ASSERT_TRUE(MatchFinishedPopup::DuelSource());
    // The first call fetches the stored source and the second runs it, so the facts describe the
    // duel at that moment.
    MatchFinishedPopup::DuelFacts facts = MatchFinishedPopup::DuelSource()();
    EXPECT_FALSE(facts.playedWithBot);
    EXPECT_FALSE(facts.botResult) << "no recorded opponent, no bot entry";
    ASSERT_TRUE(facts.opponentInfoFirebase);
    EXPECT_EQ(facts.opponentInfoFirebase->rankPoints, 340);

    NetworkClient::IsOnlineGame = false;
    EXPECT_FALSE(RaceHudSources::Duel()->Opponent()) << "a single ride has no opponent card";
    // The flag goes back on before the controller is destroyed. Otherwise the missing card below
    // could come from the single ride rule and would say nothing about the destruction.
    NetworkClient::IsOnlineGame = true;

    // Immediate destruction means no frame has to run before the checks. The race source and the
    // summary source must still be callable afterwards and give empty answers, while the flow link
    // itself becomes null.
    engine::DestroyImmediate(&controller->gameObject());
    EXPECT_FALSE(RaceHudSources::Duel()->Opponent());
    EXPECT_EQ(DuelFlowLink::Current(), nullptr);
    EXPECT_FALSE(MatchFinishedPopup::DuelSource()().opponentInfoFirebase);
}

}  // namespace
