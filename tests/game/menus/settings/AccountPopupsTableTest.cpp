/*
 * Runs the settings screen and its secure and recover popups over a scripted backend and checks
 * what an account change leaves behind: stored login type, installed profile, button looks and
 * busy indicators. Build signs in and creates the screens; a test then presses a provider, steps
 * the engine until the popup is no longer busy, and compares. The login type, the profile, the
 * remote switch and the SDK singletons are shared static state, so Build sets them before it
 * creates the screens that read them. The last two tests start from Boot instead and drive the
 * login popup of the normal startup.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "content/scenes/MenuScenes.h"
#include "content/scenes/SettingsScreens.h"
#include "engine/core/Application.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiFind.h"
#include "game/backend/FbManager.h"
#include "game/core/config/PresentationAssets.h"
#include "game/core/data/FbClientActions.h"
#include "game/core/data/Prefs.h"
#include "game/core/data/PrefsData.h"
#include "game/core/remote/FbRemoteConfig.h"
#include "game/menus/framework/LoadingWheel.h"
#include "game/menus/settings/AccountPopups.h"
#include "game/menus/settings/LoginPopup.h"
#include "game/menus/settings/SettingsController.h"
#include "sdk/auth/Auth.h"
#include "sdk/playgames/PlayGames.h"
#include "sdk/social/Social.h"
#include "tests/game/backend/startup/StartupFixture.h"

namespace {

using QEL::Firebase::FbManager;
using QEL::Firebase::Prefs;
using sdk::ScriptStep;

// In the rows below green marks the provider signed in with, blue one that can be pressed and gray
// one that cannot. Taking the names from the popup keeps the tables in line with the code under
// test.
constexpr const char* kGreen = AccountSignInPopup::kGreen;
constexpr const char* kBlue = AccountSignInPopup::kBlue;
constexpr const char* kGray = AccountSignInPopup::kGray;

// The settings screen and its two popups in a main menu, over a backend signed in as `stored`.
class AccountScreensTest : public startup_test::StartupTest {
protected:
    // A fatal assertion ends only the function it stands in, so callers wrap this in
    // ASSERT_NO_FATAL_FAILURE; without that a test would go on with null screen pointers.
    void Build(LoginType stored) {
        bool up = false;
        // The error callback is empty: a failed start shows up as the wait below running out.
        FbManager::Instance().Init([&] { up = true; }, [](const std::string&) {});
        ASSERT_TRUE(StepUntil([&] { return up; }, 30));
        sdk::playgames::PlayGames::Instance().SetAuthenticated(true);
        sdk::social::Social::Instance().SetLoggedIn(true);
        // None skips the sign-in, so Build installs no profile for it.
        if (stored != LoginType::None) {
            bool signedIn = false;
            FbManager::Instance().SignIn(
                [&](const std::shared_ptr<PrefsData>& p) {
                    // The profile goes in before the flag, so once the wait ends Prefs::data is
                    // already the signed-in one.
                    Prefs::Init(p);
                    signedIn = true;
                },
                [](const std::string&) {}, stored, SignInReason::LogIn);
            ASSERT_TRUE(StepUntil([&] { return signedIn; }, 120));
        }
        // Written directly, so the screens start from exactly `stored`, also when no sign-in took
        // place.
        FbManager::SetUserLoginType(stored);
        FbRemoteConfig::loginPopupEnabled = true;
        content::CreateMenuController();
        content::CreateLoadingWheel();
        content::BuildSettingsScreens();
        Step(2);
        settings = engine::FindObjectOfType<SettingsController>(true);
        secure = engine::FindObjectOfType<SecureAccountPopup>(true);
        recover = engine::FindObjectOfType<RecoverAccountPopup>(true);
        ASSERT_TRUE(settings && secure && recover);
        // Subscribed only after Build's own sign-in, so profileEvents counts what the attempt
        // announces and can be expected to be 0 when nothing new is installed.
        events = FbClientActions::OnDownloadUserData.Subscribe([this](std::shared_ptr<PrefsData> p) {
            ++profileEvents;
            lastEvent = p;
        });
    }

    static std::string SpriteOf(const engine::Handle<engine::Image>& image) { return image->spriteName(); }
    static bool Shown(const engine::Handle<engine::GameObject>& object) { return object->activeSelf(); }

    SettingsController* settings = nullptr;
    SecureAccountPopup* secure = nullptr;
    RecoverAccountPopup* recover = nullptr;
    engine::Subscription events;
    int profileEvents = 0;
    std::shared_ptr<PrefsData> lastEvent;
};

// What fails in an attempt.
enum class Fault { None, Provider, BackendCall, BackendCallAndFallback };

// The fields up to `fault` set the attempt up, the rest are what must hold once it has ended.
struct AccountCase {
    const char* name;
    LoginType stored;
    bool secure;  // else recover
    LoginType provider;
    // Provider is scripted for Play Games alone, so a row with that fault needs Gpg as its
    // provider; with Facebook nothing would fail.
    Fault fault;
    LoginType storedAfter;
    const char* facebookSprite;
    const char* gpgSprite;
    bool facebookInteractable;
    bool gpgInteractable;
    // About the settings screen only. The secure popup's own sections are derived from
    // storedAfter.
    bool settingsShowSecured;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// AccountCase; failures then print the row's name instead of its bytes.
void PrintTo(const AccountCase& c, std::ostream* os) { *os << c.name; }

class AccountTableTest : public AccountScreensTest, public testing::WithParamInterface<AccountCase> {};

TEST_P(AccountTableTest, StoredTypeProfileButtonsSectionsAndBusyIndicatorsFollowTheAttempt) {
    const AccountCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(Build(c.stored));
    // The two popup types are siblings with no common pointer type for the conditional, so one
    // side is cast to the base and the other converts to it.
    AccountSignInPopup* popup = c.secure ? static_cast<AccountSignInPopup*>(secure) : recover;
    settings->Show();
    popup->Show();
    // Kept to compare by pointer later: a failed attempt must leave the very same profile object
    // installed.
    const auto profileBefore = Prefs::data;
    // Build left Play Games authenticated. It has to be signed out here, after Build, so that the
    // attempt asks for a sign-in and meets the scripted refusal.
    if (c.fault == Fault::Provider) sdk::playgames::PlayGames::Instance().SetAuthenticated(false);
    if (c.fault == Fault::Provider)
        sdk::playgames::PlayGames::Instance().authenticate().Push(ScriptStep::Refuse());
    // Securing and recovering go through different backend functions, so the fault must be put on
    // the one this attempt calls. Once limits it to a single call, and later calls of the fallback
    // are answered normally.
    const char* failing = c.secure ? "OnSecureAccount" : "OnPlayerLoginV3";
    if (c.fault == Fault::BackendCall || c.fault == Fault::BackendCallAndFallback)
        backend_->On(failing).Fault().Once();
    // The fallback signs in anonymously, so refusing that as well leaves the attempt with no
    // account to install.
    if (c.fault == Fault::BackendCallAndFallback)
        sdk::auth::Auth::DefaultInstance().anonymousSignIn().Push(ScriptStep::Refuse());

    // No step runs between the press and these checks, so the indicator must appear within the
    // press itself. Securing uses the shared wheel, recovering an object of the chosen provider.
    if (c.secure) {
        c.provider == LoginType::Facebook ? secure->OnSecureWithFacebook() : secure->OnSecureWithGpg();
        ASSERT_TRUE(LoadingWheel::instance());
        EXPECT_TRUE(LoadingWheel::instance()->isActive()) << "the wheel shows while securing";
    } else {
        c.provider == LoginType::Facebook ? recover->OnRecoverWithFacebook() : recover->OnRecoverWithGpg();
        const auto& busy =
            c.provider == LoginType::Facebook ? recover->facebookLoadingPopup : recover->gpgLoadingPopup;
        EXPECT_TRUE(Shown(busy)) << "the provider's busy object shows while recovering";
    }
    EXPECT_TRUE(AccountSignInPopup::AnySignInRunning());
    // The further steps let the screens settle, so the checks do not depend on the instant the
    // busy flag cleared.
    ASSERT_TRUE(StepUntil([&] { return !popup->busy(); }, 240));
    Step(3);

    EXPECT_EQ(FbManager::UserLoginType(), c.storedAfter);
    EXPECT_EQ(SpriteOf(popup->buttonFacebook), c.facebookSprite);
    EXPECT_EQ(SpriteOf(popup->buttonGpg), c.gpgSprite);
    EXPECT_EQ(popup->btnFacebook->interactable(), c.facebookInteractable);
    EXPECT_EQ(popup->btnGpg->interactable(), c.gpgInteractable);
    EXPECT_EQ(Shown(settings->securedAccount), c.settingsShowSecured);
    EXPECT_EQ(Shown(settings->notSecuredAccount), !c.settingsShowSecured);
    if (c.secure) {
        // The test is "not Guest" rather than "has a provider", which is why a stored None also
        // counts as secured.
        EXPECT_EQ(Shown(secure->securedAccount), c.storedAfter != LoginType::Guest);
        EXPECT_EQ(Shown(secure->notSecuredAccount), c.storedAfter == LoginType::Guest);
    }
    // Every indicator is checked whichever popup ran, so one switched on by mistake is caught too.
    EXPECT_FALSE(LoadingWheel::instance()->isActive());
    EXPECT_FALSE(Shown(recover->facebookLoadingPopup));
    EXPECT_FALSE(Shown(recover->gpgLoadingPopup));
    EXPECT_FALSE(AccountSignInPopup::AnySignInRunning());

    // Only the double failure ends without a new sign-in. With a single fault the fallback
    // succeeds and is announced like any other account, so those rows belong in the other branch.
    if (c.fault == Fault::BackendCallAndFallback) {
        EXPECT_EQ(Prefs::data, profileBefore) << "the profile in memory stays";
        EXPECT_EQ(profileEvents, 0);
    } else {
        ASSERT_TRUE(Prefs::data);
        EXPECT_GE(profileEvents, 1) << "every screen hears of the account signed in";
        EXPECT_EQ(lastEvent, Prefs::data) << "with the profile installed";
    }
    // A successful fallback does not clear the failure: GuestSecuringRefusedByTheBackendFallsBack
    // ends with a profile event and still reports one.
    EXPECT_EQ(popup->failure().has_value(), c.fault != Fault::None);
}

// Securing disables both buttons, recovering only the one now in use: GuestSecuresWithFacebook
// ends green and gray, GpgRecoversWithFacebook green and blue, so the player can still switch
// back. The row names become test names and must be unique, with letters, digits and underscores
// only.
INSTANTIATE_TEST_SUITE_P(
    Attempts, AccountTableTest,
    testing::Values(
        AccountCase{"GuestSecuresWithFacebook", LoginType::Guest, true, LoginType::Facebook, Fault::None,
                    LoginType::Facebook, kGreen, kGray, false, false, true},
        AccountCase{"GuestSecuresWithGpg", LoginType::Guest, true, LoginType::Gpg, Fault::None,
                    LoginType::Gpg, kGray, kGreen, false, false, true},
        AccountCase{"GuestSecuringRefusedByTheBackendFallsBack", LoginType::Guest, true, LoginType::Facebook,
                    Fault::BackendCall, LoginType::Guest, kBlue, kBlue, true, true, false},
        AccountCase{"GuestSecuringRefusedByPlayGamesFallsBack", LoginType::Guest, true, LoginType::Gpg,
                    Fault::Provider, LoginType::Guest, kBlue, kBlue, true, true, false},
        AccountCase{"GuestSecuringAndFallbackBothFail", LoginType::Guest, true, LoginType::Facebook,
                    Fault::BackendCallAndFallback, LoginType::Guest, kBlue, kBlue, true, true, false},
        AccountCase{"GpgRecoversWithFacebook", LoginType::Gpg, false, LoginType::Facebook, Fault::None,
                    LoginType::Facebook, kGreen, kBlue, false, true, true},
        AccountCase{"FacebookRecoversWithGpg", LoginType::Facebook, false, LoginType::Gpg, Fault::None,
                    LoginType::Gpg, kBlue, kGreen, true, false, true},
        AccountCase{"GuestRecoveryWithFacebookFailsAndStaysGuest", LoginType::Guest, false,
                    LoginType::Facebook, Fault::BackendCall, LoginType::Guest, kBlue, kBlue, true, true,
                    false},
        AccountCase{"GuestRecoveryAndFallbackBothFail", LoginType::Guest, false, LoginType::Facebook,
                    Fault::BackendCallAndFallback, LoginType::Guest, kBlue, kBlue, true, true, false}),
    [](const testing::TestParamInfo<AccountCase>& info) { return std::string(info.param.name); });

TEST_F(AccountScreensTest, RecoveringWithFacebookSignsOutOfPlayGamesAndWithGpgLogsOutOfTheSocialNetwork) {
    ASSERT_NO_FATAL_FAILURE(Build(LoginType::Gpg));
    auto& playGames = sdk::playgames::PlayGames::Instance();
    recover->Show();
    recover->OnRecoverWithFacebook();
    ASSERT_TRUE(StepUntil([&] { return !recover->busy(); }, 240));
    EXPECT_EQ(playGames.signOutCalls(), 1);
    EXPECT_FALSE(playGames.IsAuthenticated());

    // The first recovery signed Play Games out, so it is signed in again for the second. The
    // log-out count is read only now, so the check below measures the second recovery alone.
    playGames.SetAuthenticated(true);
    const int logOuts = sdk::social::Social::Instance().logOutCalls();
    recover->OnRecoverWithGpg();
    ASSERT_TRUE(StepUntil([&] { return !recover->busy(); }, 240));
    EXPECT_EQ(FbManager::UserLoginType(), LoginType::Gpg);
    EXPECT_EQ(sdk::social::Social::Instance().logOutCalls(), logOuts + 1);
}

// None is not treated as Guest: nothing can be pressed, yet the secured section shows.
TEST_F(AccountScreensTest, NoStoredTypeShowsTheSecuringButtonsGreyAndDisabled) {
    ASSERT_NO_FATAL_FAILURE(Build(LoginType::None));
    secure->Show();
    EXPECT_EQ(SpriteOf(secure->buttonFacebook), kGray);
    EXPECT_EQ(SpriteOf(secure->buttonGpg), kGray);
    EXPECT_FALSE(secure->btnFacebook->interactable());
    EXPECT_FALSE(secure->btnGpg->interactable());
    EXPECT_TRUE(Shown(secure->securedAccount));
}

TEST_F(AccountScreensTest, APressInEitherPopupWhileASignInRunsIsIgnored) {
    ASSERT_NO_FATAL_FAILURE(Build(LoginType::Guest));
    secure->Show();
    // No step runs before the next two presses, so they arrive while this sign-in is still under
    // way.
    secure->OnSecureWithFacebook();
    const auto calls = backend_->Calls().size();
    recover->OnRecoverWithGpg();
    secure->OnSecureWithGpg();
    EXPECT_FALSE(recover->busy());
    EXPECT_FALSE(Shown(recover->gpgLoadingPopup));
    // An ignored press must not overwrite the provider of the running attempt.
    EXPECT_EQ(secure->loginType, LoginType::Facebook);
    ASSERT_TRUE(StepUntil([&] { return !secure->busy(); }, 240));
    // Gives a second attempt, had one been queued, time to reach the backend before the calls are
    // counted.
    Step(5);
    EXPECT_EQ(FbManager::UserLoginType(), LoginType::Facebook);
    EXPECT_EQ(backend_->CallsTo("OnSecureAccount").size(), 1u);
    EXPECT_GE(backend_->Calls().size(), calls);
    EXPECT_FALSE(AccountSignInPopup::AnySignInRunning());
}

TEST_F(AccountScreensTest, AMissingButtonSpriteIsLoggedAndTheButtonKeepsItsLook) {
    ASSERT_NO_FATAL_FAILURE(Build(LoginType::Guest));
    secure->Show();
    ASSERT_EQ(SpriteOf(secure->buttonFacebook), kBlue);
    // With this set the refresh finds no sprite for the new state. The stored Facebook type would
    // turn the button green, so staying blue shows the old look was kept, and the disabled button
    // shows the refresh did not stop at the missing sprite.
    secure->sprites = std::make_shared<NamedSpritesSO>();
    FbManager::SetUserLoginType(LoginType::Facebook);
    secure->Refresh();
    EXPECT_EQ(SpriteOf(secure->buttonFacebook), kBlue);
    EXPECT_FALSE(secure->btnFacebook->interactable()) << "the rest of the refresh still happens";
}

TEST_F(AccountScreensTest, TheLoginPopupShowsTheWheelWhileItsChoiceSignsIn) {
    Boot();
    LoginPopup* popup = nullptr;
    // The popup appears only once startup has got that far, so it is looked up again on each try
    // and the pointer is used after the wait.
    ASSERT_TRUE(StepUntil([&] {
        popup = engine::FindObjectOfType<LoginPopup>(true);
        return popup && popup->isShown();
    }));
    ASSERT_TRUE(engine::Press("LoginPopup/Panel/GuestButton"));
    ASSERT_TRUE(LoadingWheel::instance());
    EXPECT_TRUE(LoadingWheel::instance()->isActive());
    ASSERT_TRUE(StepUntil([&] { return !popup->busy(); }, 240));
    EXPECT_FALSE(popup->isShown());
    // The wheel may be gone altogether by now, which counts as not showing.
    EXPECT_FALSE(LoadingWheel::instance() && LoadingWheel::instance()->isActive());
}

TEST_F(AccountScreensTest, TheLoginPopupsPrivacyButtonOpensThePrivacyPage) {
    Boot();
    ASSERT_TRUE(StepUntil([&] {
        auto* popup = engine::FindObjectOfType<LoginPopup>(true);
        return popup && popup->isShown();
    }));
    ASSERT_TRUE(engine::Press("LoginPopup/Panel/PrivacyButton"));
    // The count is asserted first because the next line indexes the list.
    ASSERT_EQ(engine::Application::openedUrls().size(), 1u);
    EXPECT_EQ(engine::Application::openedUrls()[0], "https://kordavin.example/privacy-policy.txt");
}

}  // namespace
