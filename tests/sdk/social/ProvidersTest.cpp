#include <gtest/gtest.h>

#include <optional>

#include "sdk/consent/Consent.h"
#include "sdk/playgames/PlayGames.h"
#include "sdk/social/Social.h"
#include "tests/support/EngineTest.h"

namespace {

using sdk::ScriptStep;
using sdk::playgames::PlayGames;
using sdk::social::Social;

class ProvidersTest : public testing_support::EngineTest {};

TEST_F(ProvidersTest, PlayGamesSilentSignInNeedsAnEarlierSignInAndAnswersOnALaterFrame) {
    auto& pg = PlayGames::Instance();
    pg.Configure(true, false);
    // Optionals keep "no answer yet" apart from "answered false", which a plain bool could not
    // show.
    std::optional<bool> silent, interactive;
    pg.Authenticate([&](bool ok) { silent = ok; }, true);
    EXPECT_FALSE(silent);
    Step();
    ASSERT_TRUE(silent);
    EXPECT_FALSE(*silent);
    EXPECT_EQ(pg.GetServerAuthCode(), "");

    pg.Authenticate([&](bool ok) { interactive = ok; });
    Step();
    ASSERT_TRUE(interactive);
    EXPECT_TRUE(*interactive);
    EXPECT_TRUE(pg.IsAuthenticated());
    EXPECT_FALSE(pg.GetServerAuthCode().empty());
    EXPECT_FALSE(pg.userName().empty());

    // Signing out ends the session but not the memory of the earlier sign-in, so the silent
    // attempt that failed at first now succeeds.
    pg.SignOut();
    EXPECT_FALSE(pg.IsAuthenticated());
    std::optional<bool> again;
    pg.Authenticate([&](bool ok) { again = ok; }, true);
    Step();
    EXPECT_EQ(again, true) << "a device that signed in before signs in silently";
}

TEST_F(ProvidersTest, PlayGamesRefusalCancelAndDelayReadAsFalseOrLate) {
    auto& pg = PlayGames::Instance();
    // One step per call, in the order pushed. Refusal and cancellation both reach the callback as
    // false; the third answer is true but a second late.
    pg.authenticate().Push(ScriptStep::Refuse());
    pg.authenticate().Push(ScriptStep::Cancel());
    pg.authenticate().Push(ScriptStep::Succeed().After(1.0));
    std::optional<bool> a, b, c;
    pg.Authenticate([&](bool ok) { a = ok; });
    pg.Authenticate([&](bool ok) { b = ok; });
    pg.Authenticate([&](bool ok) { c = ok; });
    Step(2);
    EXPECT_EQ(a, false);
    EXPECT_EQ(b, false);
    EXPECT_FALSE(c);
    Step(60);
    EXPECT_EQ(c, true);
}

TEST_F(ProvidersTest, PlayGamesPictureMayArriveLaterOrNever) {
    auto& pg = PlayGames::Instance();
    pg.SetImage(sdk::Picture::Filled(4, 4, 1, 2, 3), 7.0);
    pg.SetAuthenticated(true);
    // At 60 frames a second this is 6 of the 7 seconds. The 61 frames after it make 421, just past
    // the 420 that the delay needs.
    Step(6 * 60);
    EXPECT_FALSE(pg.userImage());
    Step(61);
    ASSERT_TRUE(pg.userImage());
    EXPECT_EQ(pg.userImage()->width, 4);

    pg.SetImage(std::nullopt);
    EXPECT_FALSE(pg.userImage());
}

TEST_F(ProvidersTest, SocialLoginAsksForThePermissionsAndEndsAsScripted) {
    auto& so = Social::Instance();
    // Two steps for three logins: the last one finds no step waiting and succeeds.
    so.login().Push(ScriptStep::Cancel());
    so.login().Push(ScriptStep::Refuse());
    std::vector<sdk::social::LoginResult> results;
    for (int i = 0; i < 3; ++i)
        so.LogInWithReadPermissions({"public_profile", "email"}, [&](auto r) { results.push_back(r); });
    EXPECT_TRUE(results.empty());
    Step();
    ASSERT_EQ(results.size(), 3u);
    EXPECT_TRUE(results[0].cancelled);
    EXPECT_FALSE(results[1].error.empty());
    ASSERT_TRUE(results[2].accessToken);
    EXPECT_EQ(so.lastPermissions(), (std::vector<std::string>{"public_profile", "email"}));
    EXPECT_TRUE(so.IsLoggedIn());
    ASSERT_TRUE(so.CurrentAccessToken());
    so.LogOut();
    EXPECT_FALSE(so.CurrentAccessToken());
}

TEST_F(ProvidersTest, SocialGraphAnswersTheQueriesOfTheSignIn) {
    auto& so = Social::Instance();
    so.SetAccount("123456", "Ana Bell");
    so.SetOtherUserName("777", "Other Rider");
    so.SetLoggedIn(true);
    struct Case {
        std::string query;
        std::string key;
        std::string value;
        bool error;
    };
    // An empty key means that no dictionary entry is compared. The picture query answers with a
    // texture instead, and the last two have an id part that is not a number, so they must end in
    // an error.
    const std::vector<Case> cases = {
        {"me?fields=id", "id", "123456", false},
        {"me?fields=name", "name", "Ana Bell", false},
        {"777?fields=name", "name", "Other Rider", false},
        {"me/picture?type=square", "", "", false},
        {"../x?fields=name", "", "", true},
        {"12a?fields=name", "", "", true},
    };
    // Sized before the calls because each callback writes into its own slot by index. The index is
    // captured by value: the loop has moved on by the time the answers arrive.
    std::vector<sdk::social::GraphResult> answers(cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) so.API(cases[i].query, [&, i](auto r) { answers[i] = r; });
    Step();
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].query);
        EXPECT_EQ(!answers[i].error.empty(), cases[i].error);
        if (!cases[i].key.empty()) {
            EXPECT_EQ(answers[i].resultDictionary[cases[i].key], cases[i].value);
        }
    }
    EXPECT_TRUE(answers[3].texture);

    // The query is the first one of the table, so its error now comes from being logged out.
    so.SetLoggedIn(false);
    sdk::social::GraphResult out;
    so.API("me?fields=id", [&](auto r) { out = r; });
    Step();
    EXPECT_FALSE(out.error.empty());
}

TEST_F(ProvidersTest, ConsentUpdateThenFormWhenRequired) {
    auto& consent = sdk::consent::Consent::Instance();
    // This is what the update will find. Required makes the form appear, and showing it moves the
    // status on to Obtained.
    consent.SetStatusFound(sdk::consent::ConsentStatus::Required);
    bool updated = false;
    // The form is requested from inside the update's own callback, so one chain of frames has to
    // carry both steps.
    consent.Update({}, [&](auto error) {
        updated = !error;
        consent.LoadAndShowConsentFormIfRequired([](auto) {});
    });
    Step(3);
    EXPECT_TRUE(updated);
    EXPECT_EQ(consent.formsShown(), 1);
    EXPECT_EQ(consent.status(), sdk::consent::ConsentStatus::Obtained);
}

}  // namespace
