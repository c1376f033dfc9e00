/*
 * Plays duels through the game's own client calls against a game server and checks after each one
 * that the client's copy of the profile still equals the stored one. Each case writes a starting
 * profile to the server, logs in so that the client takes it over, then sends its duels one by
 * one. Soft currency, rank points, highest championship and held crates are compared, and the
 * profile carries over from duel to duel.
 */
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/json/Json.h"
#include "game/backend/FbFunctions.h"
#include "game/backend/LocalMirror.h"
#include "game/core/data/Prefs.h"
#include "game/core/data/Records.h"
#include "game/duel/match/MatchRecords.h"
#include "tests/server/ServerTestSupport.h"

namespace {

using QEL::Firebase::LocalMirror;
using QEL::Firebase::Prefs;
using QEL::Firebase::Core::FbFunctions;

struct Duel {
    // Sent only with the entry request, so a single ride's value has no effect on the calls made.
    int championshipId;
    bool entered;  // false: a single ride, which reports without an entry
    bool won;
};

struct AgreementCase {
    const char* name;
    float soft;
    int rankPoints;
    int maxChampionship;
    int cratesHeld;
    std::vector<Duel> duels;
};
void PrintTo(const AgreementCase& c, std::ostream* os) { *os << c.name; }

// The game's own client, its mirror included, against the game server.
class MirrorAgreement : public testing_support::GameServerTest,
                        public testing::WithParamInterface<AgreementCase> {
protected:
    // Set in the constructor because SetUp hands the flag to the backend rig when it builds it.
    MirrorAgreement() { clientIsDefault = true; }
    void SetUp() override {
        GameServerTest::SetUp();
        FbFunctions::Init();
        mirror = LocalMirror::Subscribe();
    }
    // The answer (the result calls take a moment), then the frame that delivers it.
    void Deliver() {
        // The frame limit keeps an unanswered call from hanging the test; the caller's own check
        // on its flag then fails.
        for (int frame = 0; frame < kAnswerFrames && rig->backend->PendingCount() > 0; ++frame) {
            Step();
            rig->workers->RunAll();
        }
        Step();
    }
    // The callbacks write to locals of this method, so each answer has to arrive inside Deliver. A
    // failed ASSERT leaves only this method, and the comparisons after the duel still run.
    void Play(const Duel& duel) {
        if (duel.entered) {
            ChampionshipEnterData data;
            data.championshipId = duel.championshipId;
            bool canEnter = false;
            FbFunctions::TryEnterChampionship(
                data, [&](const EnterChampionshipResult& r) { canEnter = r.canEnter; }, nullptr);
            Deliver();
            ASSERT_TRUE(canEnter);
        }
        bool paid = false;
        auto onPaid = [&](const MatchReward&) { paid = true; };
        if (duel.won) {
            MatchResultPlayers results;
            results.players = {{"me", "Me", "40.5"}, {"bot", "Bot", kUnfinishedScore}};
            FbFunctions::FinishMatch(results, onPaid, nullptr);
        } else {
            FbFunctions::LostMatch(onPaid, nullptr);
        }
        Deliver();
        ASSERT_TRUE(paid);
    }

    engine::SubscriptionBag mirror;
};

TEST_P(MirrorAgreement, TheMirrorHoldsWhatTheServerStoredAfterEveryDuel) {
    const AgreementCase& c = GetParam();
    PrefsData start = *gameServer->Profile();
    start.soft = c.soft;
    start.rankPoints = c.rankPoints;
    start.maxChampionship = c.maxChampionship;
    // Creates an empty list even for a case with no crates; the loop then fills slots 0 to
    // cratesHeld - 1.
    start.lootboxes.emplace();
    for (int slot = 0; slot < c.cratesHeld; ++slot) start.lootboxes->push_back(Lootbox{false, 0, 0, slot});
    std::string error;
    ASSERT_TRUE(gameServer->PutProfile(start, error)) << error;
    // The returned profile is ignored on purpose: the test reads Prefs::data, which has to be
    // filled by the time the answer is delivered.
    FbFunctions::PlayerLogin([](std::shared_ptr<PrefsData>) {}, nullptr);
    Deliver();
    ASSERT_TRUE(Prefs::data);

    for (std::size_t i = 0; i < c.duels.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "after duel " << i + 1);
        Play(c.duels[i]);
        const PrefsData stored = *gameServer->Profile();
        EXPECT_FLOAT_EQ(Prefs::data->soft, stored.soft);
        EXPECT_EQ(Prefs::data->rankPoints, stored.rankPoints);
        EXPECT_EQ(Prefs::data->maxChampionship, stored.maxChampionship);
        // Compared as JSON text, which covers every serialized field of a crate. A missing list
        // counts as an empty one on both sides.
        EXPECT_EQ(engine::JsonUtility::ToJson(Prefs::data->lootboxes.value_or(std::vector<Lootbox>{})),
                  engine::JsonUtility::ToJson(stored.lootboxes.value_or(std::vector<Lootbox>{})));
    }
}

// The names become test names as they stand, so they may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Duels, MirrorAgreement,
    testing::Values(AgreementCase{"WonInTheFreeChampionship", 500, 0, 0, 0, {{0, true, true}}},
                    AgreementCase{"WonUnlockingTheNext", 500, 440, 1, 0, {{1, true, true}}},
                    AgreementCase{"WonWithEverySlotFull", 500, 0, 0, 4, {{0, true, true}}},
                    AgreementCase{"LostPayingTheFee", 500, 100, 2, 0, {{2, true, false}}},
                    AgreementCase{"SingleRide", 500, 0, 0, 0, {{0, false, true}}},
                    AgreementCase{"FourInARow",
                                  1000,
                                  120,
                                  1,
                                  2,
                                  {{1, true, true}, {1, true, false}, {0, true, true}, {1, true, true}}}),
    [](const testing::TestParamInfo<AgreementCase>& info) { return std::string(info.param.name); });

}  // namespace
