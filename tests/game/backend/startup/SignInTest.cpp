/*
 * Signs players in through FbManager, FbLoader and the account popups while the providers and the
 * backend follow scripted steps, then checks the profile or failure text, the calls made and the
 * stored login type. A sign-in passes the provider first, then the auth service, then the backend,
 * so a failure at one stage must leave the later ones uncalled. A step pushed onto a scripted call
 * is used up by one call, which lets a test fail just the step it is about. The popup fixtures
 * build on SignInTest and add what must be restored when the backend fails after the user has
 * changed.
 */
#include <gtest/gtest.h>

#include <optional>

#include "engine/core/Log.h"
#include "game/backend/FbFunctions.h"
#include "game/backend/FbManager.h"
#include "game/backend/auth/FbAuth.h"
#include "game/backend/bootstrap/FbLoader.h"
#include "game/menus/settings/LoginPopup.h"
#include "game/core/data/Prefs.h"
#include "game/core/data/PrefsData.h"
#include "game/duel/OnlineGameController.h"
#include "game/duel/match/NetworkClient.h"
#include "game/duel/match/NetworkClientActions.h"
#include "game/menus/divisions/GlobalRanksMenuController.h"
#include "game/menus/settings/AccountPopups.h"
#include "sdk/auth/App.h"
#include "sdk/auth/Auth.h"
#include "sdk/playgames/PlayGames.h"
#include "sdk/social/Social.h"
#include "tests/game/backend/startup/StartupFixture.h"

namespace {

using QEL::Firebase::FbManager;
using QEL::Firebase::Prefs;
using QEL::Firebase::Core::FbAuth;
using QEL::Firebase::Core::FbFunctions;
using sdk::ScriptStep;

class SignInTest : public startup_test::StartupTest {
protected:
    // Brings the backend client up as start-up does.
    void InitBackend() {
        // The failure text is dropped, so a failed start shows as the wait running out after 30
        // frames. The assertion leaves only this helper, not the calling test.
        bool ok = false;
        FbManager::Instance().Init([&] { ok = true; }, [](const std::string&) {});
        ASSERT_TRUE(StepUntil([&] { return ok; }, 30));
    }

    struct Outcome {
        std::shared_ptr<PrefsData> profile;
        std::optional<std::string> failure;
        bool done() const { return profile || failure; }
    };
    // A success with a null profile is stored as an empty PrefsData, since done() would otherwise
    // take it for a sign-in that is still pending. After 120 frames the outcome is returned as it
    // stands, so callers check done() or the field they expect.
    Outcome SignIn(LoginType type, SignInReason reason = SignInReason::LogIn) {
        Outcome out;
        // Both callbacks write into out by reference, so the completion has to arrive while this
        // function is still stepping.
        FbManager::Instance().SignIn(
            [&](const std::shared_ptr<PrefsData>& p) { out.profile = p ? p : std::make_shared<PrefsData>(); },
            [&](const std::string& text) { out.failure = text; }, type, reason);
        StepUntil([&] { return out.done(); }, 120);
        return out;
    }
    sdk::auth::Auth& Auth() { return sdk::auth::Auth::DefaultInstance(); }
    sdk::playgames::PlayGames& PlayGames() { return sdk::playgames::PlayGames::Instance(); }
    sdk::social::Social& Social() { return sdk::social::Social::Instance(); }
};

TEST_F(SignInTest, ProviderTimesBackendSignInOutcome) {
    struct Case {
        LoginType type;
        sdk::ScriptedResult outcome;
        const char* failure;  // none: signed in
    };
    // The failure texts are the same for the three providers because the scripted result applies
    // to the auth service step that follows the provider's own login.
    const std::vector<Case> cases = {
        {LoginType::Guest, sdk::ScriptedResult::Cancel, "[SignInToFirebase] canceled"},
        {LoginType::Guest, sdk::ScriptedResult::Refuse, "[SignInToFirebase] faulted"},
        {LoginType::Guest, sdk::ScriptedResult::Succeed, nullptr},
        {LoginType::Gpg, sdk::ScriptedResult::Cancel, "[SignInToFirebase] canceled"},
        {LoginType::Gpg, sdk::ScriptedResult::Refuse, "[SignInToFirebase] faulted"},
        {LoginType::Gpg, sdk::ScriptedResult::Succeed, nullptr},
        {LoginType::Facebook, sdk::ScriptedResult::Cancel, "[SignInToFirebase] canceled"},
        {LoginType::Facebook, sdk::ScriptedResult::Refuse, "[SignInToFirebase] faulted"},
        {LoginType::Facebook, sdk::ScriptedResult::Succeed, nullptr},
    };
    InitBackend();
    // Both providers are logged in beforehand, so their own login cannot be the reason for a
    // failure here.
    PlayGames().SetAuthenticated(true);
    Social().SetLoggedIn(true);
    // The trigger starts set for the run: cleared, so that each sign-in is seen setting it.
    GlobalRanksMenuController::canRefreshTrigger = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(LoginTypeName(c.type)) + " " + std::to_string(static_cast<int>(c.outcome)));
        backend_->ClearCalls();
        // Guests go through the anonymous sign-in and the other two through the credential one; a
        // step pushed on the wrong queue would stay there and affect a later case.
        const ScriptStep step{c.outcome};
        (c.type == LoginType::Guest ? Auth().anonymousSignIn() : Auth().credentialSignIn()).Push(step);
        Outcome out = SignIn(c.type);
        ASSERT_TRUE(out.done());
        if (c.failure) {
            EXPECT_EQ(out.failure, std::string(c.failure));
            EXPECT_TRUE(backend_->CallsTo("OnPlayerLoginV3").empty())
                << "no profile call after a failed sign-in";
        } else {
            EXPECT_FALSE(out.failure) << *out.failure;
            EXPECT_TRUE(out.profile);
            EXPECT_EQ(backend_->CallsTo("OnPlayerLoginV3").size(), 1u);
            EXPECT_TRUE(GlobalRanksMenuController::canRefreshTrigger);
        }
        GlobalRanksMenuController::canRefreshTrigger = false;
    }
}

TEST_F(SignInTest, ProvidersThatRefuseAndMissingCredentials) {
    InitBackend();
    PlayGames().authenticate().Push(ScriptStep::Cancel());
    EXPECT_EQ(SignIn(LoginType::Gpg).failure, std::string("Authenticate failed"));
    Social().login().Push(ScriptStep::Cancel());
    EXPECT_EQ(SignIn(LoginType::Facebook).failure, std::string("Authenticate failed"));
    EXPECT_EQ(Social().lastPermissions(), (std::vector<std::string>{"public_profile", "email"}));
    // Play games signed in but configured without a server auth code.
    PlayGames().SetAuthenticated(true);
    PlayGames().Configure(false, false);
    EXPECT_EQ(SignIn(LoginType::Gpg).failure, std::string("[SignInToFirebase] Credential is null."));
    // Covers the three attempts above together: none of them, nor InitBackend, may reach the
    // backend.
    EXPECT_TRUE(backend_->Calls().empty());
}

TEST_F(SignInTest, BeforeTheBackendIsUpASignInFailsAtOnceAndTouchesNothing) {
    std::optional<std::string> failure;
    // No frame is stepped before the checks, so the failure has to come from within SignIn itself.
    // Its text names a guest sign-in although Gpg is asked for.
    FbManager::Instance().SignIn([](const auto&) {}, [&](const std::string& t) { failure = t; },
                                 LoginType::Gpg, SignInReason::LogIn);
    EXPECT_EQ(failure, std::string("[SignInAsGuest] failed, Firebase not initialized"));
    EXPECT_EQ(PlayGames().authenticateCalls(), 0);
    EXPECT_TRUE(Auth().calls().empty());
}

TEST_F(SignInTest, EveryCompletionOfTheBackendStepRunsOnTheMainThread) {
    InitBackend();
    const auto mainThread = std::this_thread::get_id();
    // One refusal is queued and both sign-ins start before a frame is stepped: the first takes it
    // and fails, the second finds none and succeeds.
    Auth().anonymousSignIn().Push(ScriptStep::Refuse());
    // A default thread id stands for no thread, so it marks a callback that has not run. If the
    // wait below ran out, the comparison with the main thread would fail.
    std::thread::id failedOn, succeededOn;
    FbManager::Instance().SignIn([](const auto&) {},
                                 [&](const std::string&) { failedOn = std::this_thread::get_id(); },
                                 LoginType::Guest, SignInReason::LogIn);
    FbManager::Instance().SignIn([&](const auto&) { succeededOn = std::this_thread::get_id(); },
                                 [](const std::string&) {}, LoginType::Guest, SignInReason::LogIn);
    StepUntil([&] { return failedOn != std::thread::id() && succeededOn != std::thread::id(); }, 60);
    EXPECT_EQ(failedOn, mainThread);
    EXPECT_EQ(succeededOn, mainThread);
}

TEST_F(SignInTest, SecuringSendsTheGuestsIdAndAFailedSecuringKeepsTheGuest) {
    InitBackend();
    Outcome guest = SignIn(LoginType::Guest);
    ASSERT_TRUE(guest.profile);
    // A copy, so that the later comparisons are made against the user as it was before the
    // provider's sign-in replaces it.
    const auto guestUser = *Auth().CurrentUser();
    ASSERT_TRUE(guestUser.isAnonymous);

    Social().SetLoggedIn(true);
    // Once limits the fault to the first securing, so the last one in this test can succeed.
    backend_->On("OnSecureAccount").Fault().Once();
    Outcome failed = SignIn(LoginType::Facebook, SignInReason::SecureAccount);
    EXPECT_EQ(failed.failure, std::string("task faulted"));
    auto secures = backend_->CallsTo("OnSecureAccount");
    ASSERT_EQ(secures.size(), 1u);
    // The id sent is the guest's, so it has to be taken before the provider's user becomes the
    // current one.
    EXPECT_EQ(secures[0].payload, guestUser.userId);
    EXPECT_EQ(Auth().CurrentUser(), guestUser) << "the guest is signed in again, not the new provider user";

    // The securing screen's fallback: a guest sign-in finds the same user.
    Outcome back = SignIn(LoginType::Guest);
    ASSERT_TRUE(back.profile);
    EXPECT_EQ(Auth().CurrentUser(), guestUser);

    Outcome secured = SignIn(LoginType::Facebook, SignInReason::SecureAccount);
    ASSERT_TRUE(secured.profile);
    EXPECT_FALSE(Auth().CurrentUser()->isAnonymous);
}

TEST_F(SignInTest, SecuringWithNobodySignedInSendsAnEmptyId) {
    InitBackend();
    Social().SetLoggedIn(true);
    Outcome secured = SignIn(LoginType::Facebook, SignInReason::SecureAccount);
    ASSERT_TRUE(secured.profile);
    auto secures = backend_->CallsTo("OnSecureAccount");
    ASSERT_EQ(secures.size(), 1u);
    // The payload is optional, and comparing it with an empty string demands that one is sent: a
    // call without data would fail here.
    EXPECT_EQ(secures[0].payload, std::string());
}

TEST_F(SignInTest, RecoveryFailsClearlyInsteadOfHanging) {
    InitBackend();
    PlayGames().SetAuthenticated(true);
    // Recovery passed straight to SignIn ends in a failure before the backend is called.
    // RecoverAccountPopup, tested below, does succeed with the same provider, so it cannot rely on
    // this reason.
    Outcome out = SignIn(LoginType::Gpg, SignInReason::RecoverAccount);
    ASSERT_TRUE(out.failure);
    EXPECT_NE(out.failure->find("recovery"), std::string::npos);
    EXPECT_TRUE(backend_->Calls().empty());
}

TEST_F(SignInTest, PlayGamesAvatarArrivesLateOrTheWaitGivesUpAfterTwentySeconds) {
    InitBackend();
    PlayGames().SetImage(sdk::Picture::Filled(8, 8, 9, 9, 9), 7.0);
    PlayGames().SetAuthenticated(true);
    ASSERT_TRUE(SignIn(LoginType::Gpg).profile);
    // The picture is due at 7 s. After 6 * 60 = 360 frames, about 6 s, it must be missing, and 120
    // frames later, at about 8 s, it must be there.
    Step(6 * 60);
    EXPECT_FALSE(OnlineGameController::PlayerAvatar());
    Step(2 * 60);
    ASSERT_TRUE(OnlineGameController::PlayerAvatar());
    EXPECT_EQ(OnlineGameController::PlayerAvatar()->width, 8);

    // The first picture is cleared, or the final check would see it instead of the outcome of the
    // second wait.
    OnlineGameController::PlayerAvatar().reset();
    PlayGames().SetImage(std::nullopt);
    ASSERT_TRUE(SignIn(LoginType::Gpg).profile);
    // 21 s pass without a picture, one more than the wait lasts. The picture set next has no
    // delay, so the 3 s that follow would be enough to show it if something were still waiting.
    Step(21 * 60);
    PlayGames().SetImage(sdk::Picture::Filled(8, 8, 9, 9, 9));
    Step(3 * 60);
    // The picture came only after the 20 s wait had ended: nothing changes.
    EXPECT_FALSE(OnlineGameController::PlayerAvatar());
}

TEST_F(SignInTest, ADependencyCheckThatFailsNamesTheStatusAndLogsIt) {
    engine::LogCapture log;
    sdk::auth::App::DefaultInstance().SetStatus(sdk::auth::DependencyStatus::UnavailableUpdating);
    std::optional<std::string> failure;
    FbLoader::Load([] {}, [&](const std::string& t) { failure = t; });
    StepUntil([&] { return failure.has_value(); }, 30);
    EXPECT_EQ(failure, std::string("Could not resolve all Firebase dependencies: UnavailableUpdating"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             "Could not resolve all Firebase dependencies: UnavailableUpdating"));
    EXPECT_FALSE(FbManager::isInitialized());

    sdk::auth::App::DefaultInstance().SetStatus(sdk::auth::DependencyStatus::Available);
    int loaded = 0;
    FbLoader::Load([&] { ++loaded; }, [](const std::string&) {});
    StepUntil([&] { return loaded == 1; }, 30);
    EXPECT_TRUE(FbManager::isInitialized());
    // A second load reports success again without a new check, and asks for content again.
    const int checks = sdk::auth::App::DefaultInstance().checkCount();
    FbLoader::Load([&] { ++loaded; }, [](const std::string&) {});
    StepUntil([&] { return loaded == 2; }, 30);
    EXPECT_EQ(sdk::auth::App::DefaultInstance().checkCount(), checks);
    // Three loads were asked for and two calls are expected: the one with the failed check stopped
    // before the content download.
    EXPECT_EQ(backend_->CallsTo("OnDownloadContentV5").size(), 2u);
}

TEST_F(SignInTest, PlayerLoginWithoutATypeFailsOnALaterTurnWithoutTheBackend) {
    InitBackend();
    std::optional<std::string> failure;
    FbLoader::PlayerLogin(
        LoginType::None, [](const auto&) {}, [&](const std::string& t) { failure = t; });
    // Still empty right after the call, so the failure is delivered on a later frame and a caller
    // may finish its own setup first.
    EXPECT_FALSE(failure);
    StepUntil([&] { return failure.has_value(); }, 5);
    EXPECT_EQ(failure, std::string("no login type selected by the user"));
    EXPECT_TRUE(Auth().calls().empty());
    EXPECT_TRUE(backend_->Calls().empty());
}

TEST_F(SignInTest, EveryLoginFailureReachesStartUpWithOneText) {
    InitBackend();
    // The refusal itself would read "[SignInToFirebase] faulted", but PlayerLogin reports the same
    // text as for a missing type, so its callers cannot tell the two apart.
    Auth().anonymousSignIn().Push(ScriptStep::Refuse());
    std::optional<std::string> failure;
    FbLoader::PlayerLogin(
        LoginType::Guest, [](const auto&) {}, [&](const std::string& t) { failure = t; });
    StepUntil([&] { return failure.has_value(); }, 30);
    EXPECT_EQ(failure, std::string("no login type selected by the user"));
}

TEST_F(SignInTest, TheSocialIdIsUploadedOnceKnownAndOnlyForSocialPlayers) {
    InitBackend();
    struct Case {
        LoginType type;
        // The id the profile already holds; one that is not empty stops the upload.
        std::string storedId;
        std::string name;
        // The id the social account reports. It has to look like an id: the value with slashes and
        // dots is neither sent nor stored.
        std::string graphId;
        bool sends;
    };
    const std::vector<Case> cases = {
        {LoginType::Facebook, "", "Ana B&B", "1234567", true},
        {LoginType::Facebook, "999", "Ana", "1234567", false},
        {LoginType::Facebook, "", "", "1234567", false},
        {LoginType::Gpg, "", "Ana", "1234567", false},
        {LoginType::Guest, "", "Ana", "1234567", false},
        // An id that is no social id is never stored nor sent.
        {LoginType::Facebook, "", "Ana", "12/../34", false},
    };
    // Logged in for the Gpg and Guest rows too, so it is the stored login type that stops those.
    Social().SetLoggedIn(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(LoginTypeName(c.type)) + " '" + c.storedId + "' '" + c.name + "' " +
                     c.graphId);
        backend_->ClearCalls();
        Social().SetAccount(c.graphId, "Ana");
        FbManager::SetUserLoginType(c.type);
        Prefs::Set("playerName", c.name);
        auto profile = std::make_shared<PrefsData>();
        profile->fbId = c.storedId;
        Prefs::Init(profile);
        FbLoader::SendFacebookIdToFirebase();
        // A fixed number of frames, because some rows expect no call and there is then nothing to
        // wait for.
        Step(5);
        auto sent = backend_->CallsTo("OnSetFacebookIdV2");
        ASSERT_EQ(sent.size(), c.sends ? 1u : 0u);
        if (c.sends) {
            EXPECT_EQ(Prefs::data->fbId, c.graphId);
            // The name comes from the stored playerName, not from the account, whose name is plain
            // "Ana". It goes out escaped: the space becomes + and & becomes %26.
            EXPECT_EQ(sent[0].payload, std::string(R"({"id":"1234567","name":"Ana+B%26B"})"));
        } else {
            EXPECT_EQ(Prefs::data->fbId, c.storedId);
        }
    }
}

TEST_F(SignInTest, TheNameChosenAfterALoginFollowsTheStoredType) {
    InitBackend();
    FbManager::SetUserLoginType(LoginType::Guest);
    FbManager::SetPlayerName();
    const std::string first = NetworkClient::PlayerName();
    FbManager::SetPlayerName();
    EXPECT_NE(NetworkClient::PlayerName(), first) << "a guest gets a new name on every call";

    PlayGames().SetAccount("p1", "Play Name");
    PlayGames().SetAuthenticated(true);
    FbManager::SetUserLoginType(LoginType::Gpg);
    FbManager::SetPlayerName();
    EXPECT_EQ(NetworkClient::PlayerName(), "Play Name");

    Social().SetAccount("42", "Social Name");
    Social().SetLoggedIn(true);
    FbManager::SetUserLoginType(LoginType::Facebook);
    FbManager::SetPlayerName();
    // Two frames are allowed for the social name to arrive; the play games name above is expected
    // at once.
    Step(2);
    EXPECT_EQ(NetworkClient::PlayerName(), "Social Name");

    std::vector<LoginType> changes;
    auto sub = FbManager::UserLoginTypeChanged().Subscribe([&](LoginType t) { changes.push_back(t); });
    FbManager::SetUserLoginType(LoginType::None);
    FbManager::SetPlayerName();
    EXPECT_EQ(NetworkClient::PlayerName(), "Social Name");
    EXPECT_EQ(changes, std::vector<LoginType>{LoginType::None});
    // The default of -1 tells a stored 0 from a missing entry.
    EXPECT_EQ(Prefs::Get("userLoginType", -1), 0);
}

}  // namespace

namespace {

class AccountPopupsTest : public SignInTest {
protected:
    template <class Popup>
    Popup* MakePopup() {
        return engine::GameObject::Create("AccountPopup").AddComponent<Popup>();
    }
};

TEST_F(AccountPopupsTest, SecuringAGuestWithTheSocialNetworkKeepsTheProgressOnTheNewType) {
    InitBackend();
    ASSERT_TRUE(SignIn(LoginType::Guest).profile);
    FbManager::SetUserLoginType(LoginType::Guest);
    Social().SetAccount("5551234", "Ana Social");
    Social().SetLoggedIn(true);
    auto* popup = MakePopup<SecureAccountPopup>();
    popup->Secure(LoginType::Facebook);
    // busy is set inside Secure, before a frame is stepped, which keeps the wait below from ending
    // too early.
    EXPECT_TRUE(popup->busy());
    ASSERT_TRUE(StepUntil([&] { return !popup->busy(); }, 60));
    // The name and the social id call may still be under way when busy ends, so a few more frames
    // are allowed before they are checked.
    Step(5);
    EXPECT_EQ(FbManager::UserLoginType(), LoginType::Facebook);
    EXPECT_EQ(NetworkClient::PlayerName(), "Ana Social");
    EXPECT_EQ(backend_->CallsTo("OnSecureAccount").size(), 1u);
    EXPECT_EQ(backend_->CallsTo("OnSetFacebookIdV2").size(), 1u);
}

TEST_F(AccountPopupsTest, AFailedSecuringSignsTheGuestBackInWithItsProgressAndName) {
    InitBackend();
    ASSERT_TRUE(SignIn(LoginType::Guest).profile);
    FbManager::SetUserLoginType(LoginType::Guest);
    NetworkClientActions::SetPlayerName("Guest11112222");
    const auto guestUser = *Auth().CurrentUser();
    Social().SetLoggedIn(true);
    backend_->On("OnSecureAccount").Fault().Once();
    auto* popup = MakePopup<SecureAccountPopup>();
    popup->Secure(LoginType::Facebook);
    ASSERT_TRUE(StepUntil([&] { return !popup->busy(); }, 60));
    EXPECT_EQ(FbManager::UserLoginType(), LoginType::Guest);
    EXPECT_EQ(Auth().CurrentUser(), guestUser) << "the guest's own user, not a new empty one";
    EXPECT_EQ(NetworkClient::PlayerName(), "Guest11112222");
    // One call from the guest sign-in at the top and one from signing the guest back in. The
    // securing itself failed at OnSecureAccount and adds none.
    EXPECT_EQ(backend_->CallsTo("OnPlayerLoginV3").size(), 2u);
}

TEST_F(AccountPopupsTest, RecoveringWithPlayGamesSignsOutOfTheSocialNetwork) {
    InitBackend();
    PlayGames().SetAccount("p9", "Recovered Rider");
    PlayGames().SetAuthenticated(true);
    // Logged in beforehand so that the log-out at the end is a change made by the popup.
    Social().SetLoggedIn(true);
    auto* popup = MakePopup<RecoverAccountPopup>();
    popup->Recover(LoginType::Gpg);
    ASSERT_TRUE(StepUntil([&] { return !popup->busy(); }, 60));
    EXPECT_EQ(FbManager::UserLoginType(), LoginType::Gpg);
    EXPECT_EQ(NetworkClient::PlayerName(), "Recovered Rider");
    EXPECT_FALSE(Social().IsLoggedIn());
    EXPECT_EQ(Social().logOutCalls(), 1);
}

}  // namespace

namespace {

// A guest recovers or secures the account with play games and the backend step fails
// after the provider's user has signed in.
struct FallbackCase {
    // Also becomes the suffix of the test's name, so it may contain only letters, digits and
    // underscores and must not repeat.
    const char* name;
    bool secure;
    // Has to fit secure: OnSecureAccount when securing, OnPlayerLoginV3 when recovering. With a
    // call the flow does not make, the fault would not be met.
    const char* failingCall;
    // The provider's user cannot be replaced by the guest's again.
    bool restoreRefused;
};

// Found by the test framework through the argument's namespace, so it has to stay beside
// FallbackCase; without it a failing parameter would print as raw bytes.
void PrintTo(const FallbackCase& c, std::ostream* os) { *os << c.name; }

class AccountFallbackTest : public AccountPopupsTest, public testing::WithParamInterface<FallbackCase> {};

TEST_P(AccountFallbackTest, TheGuestsOwnUserComesBackOrNoNewGuestIsMade) {
    const FallbackCase& c = GetParam();
    InitBackend();
    ASSERT_TRUE(SignIn(LoginType::Guest).profile);
    FbManager::SetUserLoginType(LoginType::Guest);
    NetworkClientActions::SetPlayerName("Guest11112222");
    const auto guestUser = *Auth().CurrentUser();
    PlayGames().SetAuthenticated(true);
    // Set only after the guest sign-in, which makes its own OnPlayerLoginV3 call and would
    // otherwise use up the fault.
    backend_->On(c.failingCall).Fault().Once();
    // Putting the guest back goes through updateCurrentUser, so refusing that one call leaves the
    // provider's user signed in.
    if (c.restoreRefused) Auth().updateCurrentUser().Push(ScriptStep::Refuse());
    const int guestSignIns = Auth().anonymousSignIn().calls();

    AccountSignInPopup* popup = nullptr;
    if (c.secure) {
        auto* p = MakePopup<SecureAccountPopup>();
        p->Secure(LoginType::Gpg);
        popup = p;
    } else {
        auto* p = MakePopup<RecoverAccountPopup>();
        p->Recover(LoginType::Gpg);
        popup = p;
    }
    ASSERT_TRUE(StepUntil([&] { return !popup->busy(); }, 120));
    Step(5);

    EXPECT_EQ(FbManager::UserLoginType(), LoginType::Guest) << "the stored type stays";
    EXPECT_EQ(NetworkClient::PlayerName(), "Guest11112222");
    ASSERT_TRUE(popup->failure());
    EXPECT_NE(popup->failure()->find("task faulted"), std::string::npos) << *popup->failure();
    if (c.restoreRefused) {
        EXPECT_EQ(Auth().anonymousSignIn().calls(), guestSignIns)
            << "no guest sign-in that would make a new guest";
        ASSERT_TRUE(Auth().CurrentUser());
        EXPECT_FALSE(Auth().CurrentUser()->isAnonymous);
        // The failure carries both the backend's text and the note that the former user was not
        // restored, so both searches must match.
        EXPECT_NE(popup->failure()->find(AccountSignInPopup::kPreviousNotRestored), std::string::npos);
    } else {
        EXPECT_EQ(Auth().CurrentUser(), guestUser) << "the guest's own user, not a new empty one";
        // One more sign-in is expected because the guest, once current again, also signs in again;
        // with that user in place the anonymous sign-in yields the same user.
        EXPECT_EQ(Auth().anonymousSignIn().calls(), guestSignIns + 1) << "signed in again as that guest";
        EXPECT_EQ(popup->failure()->find(AccountSignInPopup::kPreviousNotRestored), std::string::npos);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Attempts, AccountFallbackTest,
    testing::Values(FallbackCase{"RecoveryLoginFails", false, "OnPlayerLoginV3", false},
                    FallbackCase{"RecoveryLoginFailsAndRestoreRefused", false, "OnPlayerLoginV3", true},
                    FallbackCase{"SecuringFails", true, "OnSecureAccount", false},
                    FallbackCase{"SecuringFailsAndRestoreRefused", true, "OnSecureAccount", true}),
    [](const testing::TestParamInfo<FallbackCase>& info) { return std::string(info.param.name); });

}  // namespace
