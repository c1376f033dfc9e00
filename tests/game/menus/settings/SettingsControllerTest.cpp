/*
 * Checks the settings screen from both sides: stored choices must reach the widgets and the
 * engine, and a change in a widget must reach the store or the service behind it. Graphics choices
 * are applied when the screen is created, so a test writes them before Build; the account section
 * is filled by Show, so its inputs may change until then. SignIn is needed only where an account
 * matters and comes before Build. Quality level, volumes, remote switch and call counters are
 * static, so tests give them a known start or compare differences.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "content/scenes/MenuScenes.h"
#include "content/scenes/SettingsScreens.h"
#include "engine/core/Application.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/render/Settings.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiFactory.h"
#include "game/backend/FbManager.h"
#include "game/backend/auth/FbAuth.h"
#include "game/core/data/Prefs.h"
#include "game/core/data/PrefsData.h"
#include "game/core/remote/FbRemoteConfig.h"
#include "game/core/util/TextIds.h"
#include "game/menus/settings/SettingsController.h"
#include "game/menus/shop/IapManager.h"
#include "game/services/localization/LocalizationManager.h"
#include "game/services/sound/SoundManager.h"
#include "sdk/playgames/PlayGames.h"
#include "tests/game/backend/startup/StartupFixture.h"

namespace {

using QEL::Firebase::FbManager;
using QEL::Firebase::Prefs;
using QEL::Localization::LocalizationManager;
using sdk::ScriptStep;

class SettingsTest : public startup_test::StartupTest {
protected:
    // Must be wrapped in ASSERT_NO_FATAL_FAILURE, since a failed wait in here ends only this
    // function and not the test.
    void SignIn(LoginType type) {
        bool up = false;
        FbManager::Instance().Init([&] { up = true; }, [](const std::string&) {});
        ASSERT_TRUE(StepUntil([&] { return up; }, 30));
        sdk::playgames::PlayGames::Instance().SetAuthenticated(true);
        bool done = false;
        FbManager::Instance().SignIn(
            [&](const std::shared_ptr<PrefsData>& p) {
                // Installed before the flag is raised, so the profile is in place as soon as the
                // wait ends.
                Prefs::Init(p);
                done = true;
            },
            [](const std::string&) {}, type, SignInReason::LogIn);
        ASSERT_TRUE(StepUntil([&] { return done; }, 120));
        FbManager::SetUserLoginType(type);
    }

    // Turns the login switch on each time, so a test that wants it off has to do so after this
    // call. Returns the screen so that Show can be chained.
    SettingsController& Build() {
        FbRemoteConfig::loginPopupEnabled = true;
        content::CreateMenuController();
        content::CreateLoadingWheel();
        content::BuildSettingsScreens();
        Step(2);
        settings = engine::FindObjectOfType<SettingsController>(true);
        return *settings;
    }

    static bool Shown(const engine::Handle<engine::GameObject>& object) { return object->activeSelf(); }

    SettingsController* settings = nullptr;
};

// Stored choices (none: not stored) → what the dropdowns show and what the engine applies.
struct StoredCase {
    const char* name;
    // An empty optional leaves the key unset, which is not the same as storing 0: for the quality
    // an unset key shows choice 1, a stored 0 shows choice 0.
    std::optional<int> storedAa;
    std::optional<int> storedQuality;
    int shownAa;
    int shownQuality;
    int level;
    // A sample count, while shownAa is a dropdown index: index 3 means 8 samples, index 2 means 4
    // and index 0 none.
    int samples;
};

// Looked up by GoogleTest through the argument's namespace, so a failing row is named in the
// output.
void PrintTo(const StoredCase& c, std::ostream* os) { *os << c.name; }

class StoredGraphicsTest : public SettingsTest, public testing::WithParamInterface<StoredCase> {};

// The order matters because a quality level brings its own sample count; applied last, it would
// overwrite the player's anti-aliasing choice.
TEST_P(StoredGraphicsTest, AtCreationTheLevelAndThenTheAntiAliasingApply) {
    const StoredCase& c = GetParam();
    if (c.storedAa) Prefs::Set(SettingsController::kAaSettingsKey, *c.storedAa);
    if (c.storedQuality) Prefs::Set(SettingsController::kQualitySettingsKey, *c.storedQuality);
    // Starts at the lowest level, so a level of 1 or 2 afterwards can only come from the screen.
    // Show is not called: creation alone has to apply the choices.
    engine::QualitySettings::SetQualityLevel(0);
    Build();
    EXPECT_EQ(settings->aaDropdown->value(), c.shownAa);
    EXPECT_EQ(settings->qualityDropdown->value(), c.shownQuality);
    EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), c.level);
    EXPECT_EQ(engine::QualitySettings::antiAliasing(), c.samples);
}

// Out-of-range values go to the nearest choice: a stored 9 reads as index 3 and gives 8 samples,
// -1 reads as index 0 in both dropdowns, and quality 7 reads as 2. The rows with 8 samples at
// level 2 and at level 0 show that the samples do not depend on the level.
INSTANTIATE_TEST_SUITE_P(
    Stored, StoredGraphicsTest,
    testing::Values(StoredCase{"FirstStart", std::nullopt, std::nullopt, 0, 1, 1, 0},
                    StoredCase{"EightSamplesAndHigh", 3, 2, 3, 2, 2, 8},
                    StoredCase{"EightSamplesAndLow", 3, 0, 3, 0, 0, 8},
                    StoredCase{"DisabledAndHigh", 0, 2, 0, 2, 2, 0},
                    StoredCase{"StoredNineReadsAsEightSamples", 9, 1, 3, 1, 1, 8},
                    StoredCase{"StoredMinusOneReadsAsTheFirstChoices", -1, -1, 0, 0, 0, 0},
                    StoredCase{"QualitySevenReadsAsHigh", 2, 7, 2, 2, 2, 4}),
    [](const testing::TestParamInfo<StoredCase>& info) { return std::string(info.param.name); });

// The order of the options is part of what is stored, since Prefs keeps the index. Moving an entry
// would change the meaning of choices players have already made.
TEST_F(SettingsTest, TheDropdownsOfferTheTextsAndSamples) {
    Build();
    const auto& aa = settings->aaDropdown->options();
    ASSERT_EQ(aa.size(), 4u);
    EXPECT_EQ(aa[0].text, LocalizationManager::GetText(TextId("disabled")));
    EXPECT_EQ(aa[1].text, "2x");
    EXPECT_EQ(aa[3].text, "8x");
    const auto& quality = settings->qualityDropdown->options();
    ASSERT_EQ(quality.size(), 3u);
    EXPECT_EQ(quality[0].text, LocalizationManager::GetText(TextId("quality_low")));
    EXPECT_EQ(quality[1].text, LocalizationManager::GetText(TextId("quality_mid")));
    EXPECT_EQ(quality[2].text, LocalizationManager::GetText(TextId("quality_high")));
}

TEST_F(SettingsTest, EightSamplesThenHighSetsTheLevelAndEightSamplesAgainAndBothSurviveARestart) {
    Build().Show();
    ASSERT_TRUE(settings->aaDropdown->Choose(3));
    EXPECT_EQ(engine::QualitySettings::antiAliasing(), 8);
    // Choosing a level brings in that level's samples, so the handler must apply the anti-aliasing
    // choice once more; without that the 8 set above would be lost.
    ASSERT_TRUE(settings->qualityDropdown->Choose(2));
    EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 2);
    EXPECT_EQ(engine::QualitySettings::antiAliasing(), 8) << "the level's own samples are replaced again";
    // -5 is no possible choice, so a key that was never written fails here instead of matching by
    // its default.
    EXPECT_EQ(Prefs::Get(SettingsController::kAaSettingsKey, -5), 3);
    EXPECT_EQ(Prefs::Get(SettingsController::kQualitySettingsKey, -5), 2);

    // After the restart the level is put back to 0, so the 2 and the 8 samples below must come
    // from storage and not from engine state left over. Build also replaces the `settings`
    // pointer, which belonged to the earlier run.
    Restart();
    Prepare();
    engine::QualitySettings::SetQualityLevel(0);
    Build();
    EXPECT_EQ(settings->aaDropdown->value(), 3);
    EXPECT_EQ(settings->qualityDropdown->value(), 2);
    EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 2);
    EXPECT_EQ(engine::QualitySettings::antiAliasing(), 8);
}

TEST_F(SettingsTest, TheSlidersShowAndSetTheStoredVolumes) {
    // Three different values, so a slider tied to the wrong volume fails. The new values further
    // down differ from each other for the same reason.
    SoundManager::SetMusicVolume(0.5f);
    SoundManager::SetInGamemusicVolume(0.25f);
    SoundManager::SetFxVolume(0.75f);
    Build();
    EXPECT_FLOAT_EQ(settings->musicSlider->value(), 0.5f);
    EXPECT_FLOAT_EQ(settings->inGameMusicSlider->value(), 0.25f);
    EXPECT_FLOAT_EQ(settings->sfxSlider->value(), 0.75f);
    settings->Show();
    ASSERT_TRUE(settings->musicSlider->SlideTo(0.1f));
    ASSERT_TRUE(settings->inGameMusicSlider->SlideTo(0.2f));
    ASSERT_TRUE(settings->sfxSlider->SlideTo(0.3f));
    EXPECT_FLOAT_EQ(SoundManager::musicVolume(), 0.1f);
    EXPECT_FLOAT_EQ(SoundManager::inGamemusicVolume(), 0.2f);
    EXPECT_FLOAT_EQ(SoundManager::fxVolume(), 0.3f);
}

// The stored login type → the account section.
struct SectionCase {
    const char* name;
    LoginType type;
    // With the switch off the whole section disappears, so secured and notSecured are both false;
    // they are opposites only while it is on.
    bool loginSwitch;
    bool secured;
    bool notSecured;
    // One expectation for both the secure and the recover button, which show and hide together.
    bool buttons;
};

void PrintTo(const SectionCase& c, std::ostream* os) { *os << c.name; }

class AccountSectionTest : public SettingsTest, public testing::WithParamInterface<SectionCase> {};

TEST_P(AccountSectionTest, TheSectionFollowsTheStoredTypeAndTheRemoteSwitch) {
    const SectionCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(SignIn(c.type));
    Build();
    // Has to stand between Build, which turns the switch on, and Show, which reads it.
    FbRemoteConfig::loginPopupEnabled = c.loginSwitch;
    settings->Show();
    EXPECT_EQ(Shown(settings->securedAccount), c.secured);
    EXPECT_EQ(Shown(settings->notSecuredAccount), c.notSecured);
    EXPECT_EQ(Shown(settings->buttonSecureAccount), c.buttons);
    EXPECT_EQ(Shown(settings->buttonRecoverAccount), c.buttons);
    // The text holds the signed-in user's id and the application version, so a user must exist
    // before it is dereferenced below.
    const auto user = QEL::Firebase::Core::FbAuth::firebaseUser();
    ASSERT_TRUE(user);
    EXPECT_EQ(settings->userId->text(),
              LocalizationManager::GetText(TextId("settings_user_id"),
                                           {user->userId, engine::Application::version()}));
}

// A Gpg account keeps both buttons although it is secured, so the player can still move to another
// account.
INSTANTIATE_TEST_SUITE_P(
    Types, AccountSectionTest,
    testing::Values(SectionCase{"Guest", LoginType::Guest, true, false, true, true},
                    SectionCase{"Gpg", LoginType::Gpg, true, true, false, true},
                    SectionCase{"GuestWithTheLoginSwitchOff", LoginType::Guest, false, false, false, false},
                    SectionCase{"GpgWithTheLoginSwitchOff", LoginType::Gpg, false, false, false, false}),
    [](const testing::TestParamInfo<SectionCase>& info) { return std::string(info.param.name); });

// Both handlers open the same page, and each press adds its own entry to the list.
TEST_F(SettingsTest, PrivacyAndTermsOpenThePrivacyPage) {
    Build();
    settings->OnPrivacyPolicyClick();
    settings->OnTermsOfServiceClick();
    const auto& urls = engine::Application::openedUrls();
    ASSERT_EQ(urls.size(), 2u);
    EXPECT_EQ(urls[0], "https://kordavin.example/privacy-policy.txt");
    EXPECT_EQ(urls[1], urls[0]);
}

// Whether play games is signed in, and how a sign-in answers → the achievements and the store.
struct AchievementsCase {
    const char* name;
    bool signedIn;
    bool signInSucceeds;
    int shown;
    // How many times the store is started by the press, not the total.
    int storeStarts;
};

void PrintTo(const AchievementsCase& c, std::ostream* os) { *os << c.name; }

class AchievementsTest : public SettingsTest, public testing::WithParamInterface<AchievementsCase> {};

// A player already signed in sees the achievements with no store start. Otherwise a successful
// sign-in shows them and starts the store once, and a refused one does neither.
TEST_P(AchievementsTest, SignedInShowsAtOnceOtherwiseASignInFirst) {
    const AchievementsCase& c = GetParam();
    Build();
    auto& playGames = sdk::playgames::PlayGames::Instance();
    playGames.SetAuthenticated(c.signedIn);
    if (!c.signedIn)
        playGames.authenticate().Push(c.signInSucceeds ? ScriptStep::Succeed() : ScriptStep::Refuse());
    // The counter is static and may already have been raised, so only the difference is compared.
    const int starts = IapManager::initializeCalls();
    settings->OnShowGpgAchievements();
    // The scripted answer does not have to arrive within the press, so the engine is stepped
    // before the results are read.
    Step(10);
    EXPECT_EQ(playGames.achievementsShown(), c.shown);
    EXPECT_EQ(IapManager::initializeCalls() - starts, c.storeStarts);
}

INSTANTIATE_TEST_SUITE_P(SignIn, AchievementsTest,
                         testing::Values(AchievementsCase{"SignedIn", true, true, 1, 0},
                                         AchievementsCase{"SignInSucceeds", false, true, 1, 1},
                                         AchievementsCase{"SignInFails", false, false, 0, 0}),
                         [](const testing::TestParamInfo<AchievementsCase>& info) {
                             return std::string(info.param.name);
                         });

// Counts the hooks that reach it.
class HookCounter : public engine::Behaviour {
public:
    // Static, so the count can still be read after the component carrying it has been destroyed.
    // The test resets it first.
    static inline int hooks = 0;
    void Start() override { ++hooks; }
    void Update() override { ++hooks; }
};

TEST_F(SettingsTest, TheDebugPanelIsGoneOnceTheScreenIsCreatedAndNoHookOfItRunsAfter) {
    HookCounter::hooks = 0;
    engine::Handle<engine::GameObject> panel;
    {
        // Holds back the screen's creation hook until the scope closes. The hook removes
        // debugMenu, which can only be assigned once the component exists, so without the scope it
        // would run with no panel set.
        engine::Engine::ConstructionScope scope(engine());
        engine::Canvas& canvas = engine::ui::CreateCanvas("Settings", 0);
        canvas.gameObject().AddComponent<engine::CanvasGroup>();
        auto* screen = canvas.gameObject().AddComponent<SettingsController>();
        engine::GameObject& debug = engine::GameObject::Create("DebugPanel");
        debug.AddComponent<HookCounter>();
        // A handle reads as null once its object is destroyed, where a plain pointer would dangle.
        panel = engine::Handle<engine::GameObject>(&debug);
        screen->debugMenu = panel;
    }
    // Checked before any step: the panel must be gone when creation ends, ahead of its first Start
    // or Update.
    EXPECT_FALSE(panel.Get());
    Step(5);
    EXPECT_EQ(HookCounter::hooks, 0);
    EXPECT_FALSE(engine::FindObjectOfType<HookCounter>(true));
}

}  // namespace
