/*
 * Runs a table of finished duels through the summary popup and checks which backend call goes out,
 * what the labels show, which best time is stored and how the crate and glows look. For each row
 * the test body applies the optional preparation, finishes the duel with the two times, lets the
 * reply and the showcase pass, and then runs the row's checks. Times are passed as text, as the
 * results event carries them. Rows rely on the fixture's duel of championship 1 on map 4 and
 * differ in times, stored profile values or the scripted reply.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/Texture.h"
#include "game/core/data/Prefs.h"
#include "game/duel/MatchSummaryTexts.h"
#include "game/services/rater/SessionInfo.h"
#include "tests/game/duel/summary/SummaryTestSupport.h"
#include "tests/support/CaseNames.h"

namespace {

using QEL::Firebase::Prefs;
using summary_test::SummaryTest;

// Declared early because the row type takes the fixture by reference, while the fixture needs the
// complete row type as its parameter.
class MatchSummary;

// The preparation may be null and is tested before use. The check is called without a test, so a
// row has to supply one.
struct SummaryCase {
    const char* name;
    const char* own;
    // Without a value the duel's facts hold no entry for the opponent, which is different from an
    // entry with a marker time such as 99999.
    std::optional<std::string> bot;
    // Before the results: the profile, the stored best, the backend's answer.
    std::function<void(MatchSummary&)> prepare;
    std::function<void(MatchSummary&)> check;
};
// GoogleTest finds this by argument lookup and prints the row's name in failure messages instead
// of its raw bytes.
void PrintTo(const SummaryCase& c, std::ostream* os) { *os << c.name; }

// The rows are lambdas outside the class and reach just its public members, so helpers for them
// have to be public here.
class MatchSummary : public SummaryTest, public testing::WithParamInterface<SummaryCase> {
public:
    std::size_t CallsTo(const std::string& name) const { return Calls(name).size(); }
    // Throws when the function was not called, so a row should assert the call count before it
    // asks for the payload.
    std::optional<std::string> PayloadOf(const std::string& name) const { return Calls(name).at(0).payload; }
    void Reply(const std::string& function, const std::string& text) {
        rig->backend->On(function).Reply(text);
    }
    void Fault(const std::string& function) { rig->backend->On(function).Fault(); }
    using SummaryTest::ActiveOf;
    using SummaryTest::TextOf;
};

// The preparation has to come before the finish, because the reply must be scripted and the old
// best stored by the time the result is handled.
TEST_P(MatchSummary, DecidesReportsAndShowsTheResult) {
    const SummaryCase& c = GetParam();
    if (c.prepare) c.prepare(*this);
    Finish(c.own, c.bot);
    Settle();
    EXPECT_TRUE(popup->isActive()) << "the window opens after the showcase";
    c.check(*this);
}

// The %d is a plain marker that RewardWithCrate replaces. The text is not passed to a printf
// function.
const char* kReward = R"({"lootbox":{"lootBoxId":%d},"currentRankPoints":150,"rankPointsAdded":30,)"
                      R"("currentSoft":650,"softAdded":150,"userMaxChampionshop":1})";
// Swaps the two characters of the marker for the id, so -1 yields "lootBoxId":-1. The other
// amounts stay the same for each crate row.
std::string RewardWithCrate(int id) {
    std::string text = kReward;
    text.replace(text.find("%d"), 2, std::to_string(id));
    return text;
}

const SummaryCase kCases[] = {
    {"won by time sends the sorted results", "61.234", "62.5", nullptr,
     [](MatchSummary& t) {
         // This assert leaves the lambda on failure, so the payload below is read just when a call
         // exists.
         ASSERT_EQ(t.CallsTo("OnFinishMatchV2"), 1u);
         EXPECT_EQ(t.CallsTo("OnLostMatchV2"), 0u);
         EXPECT_EQ(
             t.PayloadOf("OnFinishMatchV2"),
             R"({"players":[{"id":"me","name":"Me","score":"61.234"},{"id":"bot","name":"Rival","score":"62.5"}]})");
         // 61.234 s is one minute and 1.234 s, shown with two decimals, while the payload above
         // keeps the text as it came.
         EXPECT_EQ(t.TextOf(t.popup->playerTime), "01:01.23");
         EXPECT_TRUE(t.popup->playerTime->color() == MatchSummaryTexts::kGain);
         EXPECT_EQ(t.TextOf(t.popup->opponentTime), "01:02.50");
         EXPECT_TRUE(t.popup->opponentTime->color() == MatchSummaryTexts::kLoss);
         EXPECT_EQ(t.sent, std::vector<bool>{true});
         EXPECT_TRUE(t.popup->wonMatch);
         // This row scripts no reply, so the player's amounts come from the backend's default
         // answer.
         EXPECT_EQ(t.TextOf(t.popup->rankPoinsResultPlayer), "+25");
         EXPECT_EQ(t.TextOf(t.popup->rankPointsResultOpponent), "-10") << "championship 1 loses 10";
         EXPECT_EQ(t.TextOf(t.popup->playerRankPoints), "25");
         EXPECT_EQ(t.TextOf(t.popup->coinsToWin), "50");
         EXPECT_EQ(t.TextOf(t.popup->coinsOverall), "550") << "the mirror holds the reply's soft";
         EXPECT_EQ(t.TextOf(t.popup->opponentName), "Rival");
         EXPECT_TRUE(t.ActiveOf(t.popup->groupOpponent));
         EXPECT_EQ(t.popup->opponentAvatar->sprite()->name(), "avatar_fox");
         EXPECT_EQ(t.popup->trackName->localizationId, "track_name_4");
         // The league label counts from one, so championship 1 is shown as 2.
         EXPECT_EQ(t.popup->leagueId->localizationParams, std::vector<std::string>{"2"});
     }},
    {"equal times lose and send nothing", "62.5", "62.5", nullptr,
     [](MatchSummary& t) {
         // A win needs a strictly smaller time. 62.5 against 62.5 therefore takes the loss path,
         // which carries no payload.
         EXPECT_EQ(t.CallsTo("OnFinishMatchV2"), 0u);
         ASSERT_EQ(t.CallsTo("OnLostMatchV2"), 1u);
         EXPECT_EQ(t.PayloadOf("OnLostMatchV2"), std::nullopt);
         EXPECT_EQ(t.sent, std::vector<bool>{false});
         EXPECT_EQ(t.popup->DecidedWin(), false);
         EXPECT_TRUE(t.popup->playerTime->color() == MatchSummaryTexts::kLoss);
         EXPECT_EQ(t.TextOf(t.popup->rankPoinsResultPlayer), "-10") << "the table's loss";
         EXPECT_EQ(t.TextOf(t.popup->rankPointsResultOpponent), "+30");
     }},
    {"opponent still riding", "61.234", "999999", nullptr,
     [](MatchSummary& t) {
         // 999999 and 99999 both print as a zero time, but just the longer marker keeps the
         // loading sign on. The win is decided at once in this row, without waiting for the
         // opponent.
         EXPECT_EQ(t.TextOf(t.popup->opponentTime), "00:00.00");
         EXPECT_TRUE(t.ActiveOf(t.popup->opponentLoading));
         EXPECT_EQ(t.CallsTo("OnFinishMatchV2"), 1u);
     }},
    {"opponent without a time", "61.234", "99999", nullptr,
     [](MatchSummary& t) {
         EXPECT_EQ(t.TextOf(t.popup->opponentTime), "00:00.00");
         EXPECT_FALSE(t.ActiveOf(t.popup->opponentLoading));
     }},
    {"first ride on a map keeps its time as the best", "61.234", "62.5", nullptr,
     [](MatchSummary& t) {
         // With no stored best the ride's own time is shown as the best, and the difference stays
         // empty because there is nothing to compare with.
         EXPECT_EQ(t.TextOf(t.popup->playerBestTime), "01:01.23");
         EXPECT_EQ(t.TextOf(t.popup->playerTimeDifference), "");
         // The second argument comes back when nothing is stored, so -1 would mean that no best
         // was written.
         EXPECT_FLOAT_EQ(Prefs::GetPersonalBest(4, -1.0f), 61.234f);
     }},
    {"slower than the best", "61.234", "62.5", [](MatchSummary&) { Prefs::SetPersonalBest(4, 60.0f); },
     [](MatchSummary& t) {
         // The old best stays on show and in the store: 61.234 - 60 = 1.234 s slower, printed as
         // +00:01.23 in the loss colour.
         EXPECT_EQ(t.TextOf(t.popup->playerBestTime), "01:00.00");
         EXPECT_EQ(t.TextOf(t.popup->playerTimeDifference), "+00:01.23");
         EXPECT_TRUE(t.popup->playerTimeDifference->color() == MatchSummaryTexts::kLoss);
         EXPECT_FLOAT_EQ(Prefs::GetPersonalBest(4, -1.0f), 60.0f);
     }},
    {"faster than the best", "61.234", "62.5", [](MatchSummary&) { Prefs::SetPersonalBest(4, 65.0f); },
     [](MatchSummary& t) {
         // 61.234 - 65 = -3.766 s. The hundredths are cut and not rounded, hence .76 and not .77.
         EXPECT_EQ(t.TextOf(t.popup->playerTimeDifference), "-00:03.76");
         EXPECT_TRUE(t.popup->playerTimeDifference->color() == MatchSummaryTexts::kGain);
         EXPECT_FLOAT_EQ(Prefs::GetPersonalBest(4, -1.0f), 61.234f);
     }},
    {"tutorial below step 6 keeps no best", "61.234", "62.5",
     [](MatchSummary&) { Prefs::data->currentTutorialStep = 5; },
     [](MatchSummary& t) {
         EXPECT_EQ(t.TextOf(t.popup->playerBestTime), "");
         // At tutorial step 5 the ride writes nothing, so the fallback of -1 comes back.
         EXPECT_FLOAT_EQ(Prefs::GetPersonalBest(4, -1.0f), -1.0f);
     }},
    {"a time that is not one is never a best", "nan", "62.5", nullptr,
     [](MatchSummary& t) {
         // NaN compares false with any number, so it needs a fixed place in the order. It ranks
         // behind 62.5, which is why the loss call goes out.
         EXPECT_EQ(t.TextOf(t.popup->playerTime), "00:00.00");
         EXPECT_FLOAT_EQ(Prefs::GetPersonalBest(4, -1.0f), -1.0f);
         EXPECT_EQ(t.CallsTo("OnLostMatchV2"), 1u) << "it sorts as unfinished";
     }},
    {"crate slots full", "61.234", "62.5",
     [](MatchSummary& t) { t.Reply("OnFinishMatchV2", RewardWithCrate(-1)); },
     [](MatchSummary& t) {
         // The fixture configures no summary steps, so nothing refreshes the crate by itself and
         // the rows call it directly.
         t.popup->RefreshCrate();
         EXPECT_TRUE(t.ActiveOf(t.popup->winCrateGroup));
         EXPECT_TRUE(t.ActiveOf(t.popup->crateFullImage));
         // With id -1 the group is still shown, but the full-slots picture takes the place of the
         // crate icon.
         EXPECT_FALSE(t.popup->boxIcon->enabled());
         EXPECT_EQ(t.popup->crateRewardName->localizationId, "crate_slots_full");
     }},
    {"no crate", "61.234", "62.5", [](MatchSummary& t) { t.Reply("OnFinishMatchV2", RewardWithCrate(-99)); },
     [](MatchSummary& t) {
         t.popup->RefreshCrate();
         // Id -99 hides the whole group, unlike -1, which shows it with a message.
         EXPECT_FALSE(t.ActiveOf(t.popup->winCrateGroup));
     }},
    {"crate won", "61.234", "62.5", [](MatchSummary& t) { t.Reply("OnFinishMatchV2", RewardWithCrate(1)); },
     [](MatchSummary& t) {
         t.popup->RefreshCrate();
         EXPECT_TRUE(t.ActiveOf(t.popup->winCrateGroup));
         EXPECT_FALSE(t.ActiveOf(t.popup->crateFullImage));
         EXPECT_TRUE(t.popup->boxIcon->enabled());
         // The label id is a fixed prefix followed by the crate's name, and the same name,
         // gold_crate, picks the icon from the popup's sprite list.
         EXPECT_EQ(t.popup->crateRewardName->localizationId, "lootbox_name_long_gold_crate");
         EXPECT_EQ(t.popup->boxIcon->sprite()->name(), "icon_gold");
         // These follow the scripted reply, currentRankPoints 150 and softAdded 150, and not the
         // 25 and 50 of the first row.
         EXPECT_EQ(t.TextOf(t.popup->playerRankPoints), "150");
         EXPECT_EQ(t.TextOf(t.popup->coinsToWin), "150");
     }},
    {"crate unknown to the content", "61.234", "62.5",
     [](MatchSummary& t) { t.Reply("OnFinishMatchV2", RewardWithCrate(7)); },
     [](MatchSummary& t) {
         // The capture has to exist before the refresh. The second refresh is there to show that
         // the warning for id 7 is not repeated.
         engine::LogCapture log;
         t.popup->RefreshCrate();
         t.popup->RefreshCrate();
         EXPECT_FALSE(t.ActiveOf(t.popup->winCrateGroup));
         EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u) << "logged once";
     }},
    {"crate without a picture", "61.234", "62.5",
     [](MatchSummary& t) { t.Reply("OnFinishMatchV2", RewardWithCrate(2)); },
     [](MatchSummary& t) {
         // The sprite list holds just silver and gold. A crate missing from it still shows its
         // group, with a null sprite and a warning that names it.
         engine::LogCapture log;
         t.popup->RefreshCrate();
         EXPECT_TRUE(t.ActiveOf(t.popup->winCrateGroup));
         EXPECT_EQ(t.popup->boxIcon->sprite(), nullptr);
         EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "platinum_crate"));
     }},
    {"failed win call shows the times winner and nothing granted", "61.234", "62.5",
     [](MatchSummary& t) { t.Fault("OnFinishMatchV2"); },
     [](MatchSummary& t) {
         // The opponent's data is sent on after a successful reply, so a failed call leaves this
         // list empty.
         EXPECT_TRUE(t.sent.empty()) << "no upload";
         EXPECT_FALSE(t.popup->wonMatch);
         EXPECT_FALSE(t.popup->reward.has_value());
         // The glow uses the winner decided from the times, while wonMatch stays false because the
         // backend confirmed nothing.
         t.popup->RefreshWinGlows();
         EXPECT_TRUE(t.ActiveOf(t.popup->glowPlayerWin)) << "the glow follows the times";
         EXPECT_FALSE(t.ActiveOf(t.popup->glowOpponentWin));
         EXPECT_TRUE(t.ActiveOf(t.popup->playerWinText));
         t.popup->RefreshCrate();
         EXPECT_FALSE(t.ActiveOf(t.popup->winCrateGroup));
         t.popup->ShowCoinsWinnerAnimation();
         // Two seconds give the coin count time to run, so the zero is its result and not just its
         // start.
         t.StepSeconds(2.0);
         EXPECT_EQ(t.TextOf(t.popup->coinsWinPlayer), "0") << "no softWin that was never granted";
         // This counts calls to any function, so it would also catch a loss call sent in place of
         // the failed win.
         EXPECT_EQ(t.rig->backend->CallCount(), 1u) << "no retry";
     }},
    {"failed loss call", "63", "62.5", [](MatchSummary& t) { t.Fault("OnLostMatchV2"); },
     [](MatchSummary& t) {
         // 63 against 62.5 is a loss. Its failed call holds back the upload just as a failed win
         // does, and the glow still follows the times.
         EXPECT_TRUE(t.sent.empty());
         t.popup->RefreshWinGlows();
         EXPECT_TRUE(t.ActiveOf(t.popup->glowOpponentWin));
         EXPECT_TRUE(t.ActiveOf(t.popup->opponentWinText));
     }},
    {"a reward that is not an object fails", "61.234", "62.5",
     [](MatchSummary& t) { t.Reply("OnFinishMatchV2", "[150]"); },
     [](MatchSummary& t) {
         // The reply is valid JSON but an array, and it is handled like a failed call: no upload
         // and no reward.
         EXPECT_TRUE(t.sent.empty());
         EXPECT_FALSE(t.popup->reward.has_value());
     }},
};

// Row names become part of the test names, and GoogleTest rejects duplicates, so a new row needs a
// name of its own.
INSTANTIATE_TEST_SUITE_P(Cases, MatchSummary, testing::ValuesIn(kCases), testing_support::CaseName{});

}  // namespace
