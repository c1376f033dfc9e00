/*
 * Fills the settings screen from stored values and passes the player's changes on. Awake sets the
 * sliders and dropdowns and applies the graphics choices; later a dropdown handler stores the new
 * index first and then applies it by reading it back through the clamping getter. Slider changes
 * go straight to SoundManager. Show refreshes the account section before the base class shows the
 * screen, and the account popups call Refresh again once a login has changed the stored type.
 */
#include "game/menus/settings/SettingsController.h"

#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/format/NumberFormat.h"
#include "engine/render/Settings.h"
#include "engine/ui/Selectable.h"
#include "game/backend/FbManager.h"
#include "game/backend/auth/FbAuth.h"
#include "game/core/data/Prefs.h"
#include "game/core/remote/FbRemoteConfig.h"
#include "game/core/util/PrivacyPolicy.h"
#include "game/core/util/TextIds.h"
#include "game/menus/shop/IapManager.h"
#include "game/services/localization/LocalizationManager.h"
#include "game/services/localization/LocalizedLabels.h"
#include "game/services/sound/SoundManager.h"
#include "sdk/playgames/PlayGames.h"

using QEL::Firebase::FbManager;
using QEL::Firebase::Prefs;
using QEL::Firebase::Core::FbAuth;
using QEL::Localization::LocalizationManager;

namespace {

constexpr const char* kTag = "[SettingsController] ";
// Must match both the number of dropdown options and the size of aa, because the clamped choice is
// used as a subscript into that array.
constexpr int kAaChoices = 4;
constexpr int kQualityChoices = 3;

// The stored choice under `key`, clamped to the choices 0 to count - 1.
int StoredChoice(const char* key, int defaultValue, int count) {
    const int stored = Prefs::Get(key, defaultValue);
    if (stored >= 0 && stored < count) return stored;
    // With four choices a stored 7 reads as 3 and a stored -2 as 0. The preference itself is not
    // rewritten, so the warning comes again at each read until a new choice is stored.
    const int clamped = stored < 0 ? 0 : count - 1;
    engine::Debug::LogWarning(std::string(kTag) + "stored \"" + key + "\" " +
                              engine::NumberFormat::ToString(stored) + " is no choice; " +
                              engine::NumberFormat::ToString(clamped) + " applies");
    return clamped;
}

// An object that is unset or already destroyed is skipped, so a scene may leave out parts of the
// account section.
void Activate(const engine::Handle<engine::GameObject>& object, bool on) {
    if (auto* o = object.Get()) o->SetActive(on);
}

}  // namespace

int SettingsController::aaSettings() { return StoredChoice(kAaSettingsKey, kDefaultAaSettings, kAaChoices); }
void SettingsController::SetAaSettings(int value) { Prefs::Set(kAaSettingsKey, value); }
int SettingsController::qualitySettings() {
    return StoredChoice(kQualitySettingsKey, kDefaultQualitySettings, kQualityChoices);
}
void SettingsController::SetQualitySettings(int value) { Prefs::Set(kQualitySettingsKey, value); }

void SettingsController::Awake() {
    MenuBase::Awake();
    // Setting the value without notifying keeps this filling-in from running the change handlers,
    // which would write the volumes just read back to SoundManager.
    if (auto* s = inGameMusicSlider.Get()) s->SetValueWithoutNotify(SoundManager::inGamemusicVolume());
    if (auto* s = musicSlider.Get()) s->SetValueWithoutNotify(SoundManager::musicVolume());
    if (auto* s = sfxSlider.Get()) s->SetValueWithoutNotify(SoundManager::fxVolume());
    InitAA();
    InitQuality();
    // The panel is for developers' builds; in this one it never runs.
    if (auto* panel = debugMenu.Get()) engine::DestroyImmediate(panel);
}

void SettingsController::InitAA() {
    if (auto* dropdown = aaDropdown.Get()) {
        dropdown->ClearOptions();
        // The position in this list is what gets stored, so its order must follow aa: choice 2
        // shows "4x" and aa[2] asks for 4 samples.
        dropdown->AddOptions(
            std::vector<std::string>{LocalizationManager::GetText(TextId("disabled")), "2x", "4x", "8x"});
        dropdown->SetValueWithoutNotify(aaSettings());
        dropdown->onValueChanged.AddListener(*this, [this](int v) { OnAaValueChanged(v); });
    }
    ApplyAntiAliasing();
}

void SettingsController::InitQuality() {
    if (auto* dropdown = qualityDropdown.Get()) {
        dropdown->ClearOptions();
        // The position here is stored and also passed on as the engine's quality level, so the
        // default of 1 selects the middle text and level 1.
        dropdown->AddOptions(std::vector<std::string>{LocalizationManager::GetText(TextId("quality_low")),
                                                      LocalizationManager::GetText(TextId("quality_mid")),
                                                      LocalizationManager::GetText(TextId("quality_high"))});
        dropdown->SetValueWithoutNotify(qualitySettings());
        dropdown->onValueChanged.AddListener(*this, [this](int v) { OnQualityValueChanged(v); });
    }
    engine::QualitySettings::SetQualityLevel(qualitySettings());
    // Setting a level resets the anti-aliasing to the level's own; the stored choice is
    // applied after it, as a change of the level does.
    ApplyAntiAliasing();
}

void SettingsController::ApplyAntiAliasing() {
    // The getter returns 0 to 3 whatever is stored, which keeps this subscript inside the array.
    engine::QualitySettings::SetAntiAliasing(aa[static_cast<std::size_t>(aaSettings())]);
}

void SettingsController::OnAaValueChanged(int value) {
    SetAaSettings(value);
    ApplyAntiAliasing();
}

void SettingsController::OnQualityValueChanged(int value) {
    SetQualitySettings(value);
    engine::QualitySettings::SetQualityLevel(qualitySettings());
    ApplyAntiAliasing();
}

void SettingsController::Show() {
    Refresh();
    // This has to follow Refresh(), which activates one of the two account sections by login type
    // and would bring it back if it ran second.
    if (!FbRemoteConfig::loginPopupEnabled) {
        Activate(securedAccount, false);
        Activate(notSecuredAccount, false);
        Activate(buttonSecureAccount, false);
        Activate(buttonRecoverAccount, false);
    }
    MenuBase::Show();
}

void SettingsController::Refresh() {
    // With no signed-in user the label keeps the text it had.
    if (const auto user = FbAuth::firebaseUser())
        if (auto* label = userId.Get()) label->RefreshParams({user->userId, engine::Application::version()});
    // Only the guest type counts as unsecured; any other stored type shows the secured section.
    const bool guest = FbManager::UserLoginType() == LoginType::Guest;
    Activate(securedAccount, !guest);
    Activate(notSecuredAccount, guest);
}

void SettingsController::OnInGameMusicSliderChanged(float value) {
    SoundManager::SetInGamemusicVolume(value);
}
void SettingsController::OnMusicSliderChanged(float value) { SoundManager::SetMusicVolume(value); }
void SettingsController::OnSfxSliderChanged(float value) { SoundManager::SetFxVolume(value); }

void SettingsController::OnSecureAccountClick() {
    if (auto* popup = secureAccountPopup.Get()) popup->Show();
}

void SettingsController::OnRecoverAccountClick() {
    if (auto* popup = recoverAccountPopup.Get()) popup->Show();
}

void SettingsController::OnPrivacyPolicyClick() { OpenPrivacyPolicy(kTag); }
void SettingsController::OnTermsOfServiceClick() { OpenPrivacyPolicy(kTag); }

void SettingsController::OnShowGpgAchievements() {
    auto& playGames = sdk::playgames::PlayGames::Instance();
    // An existing session opens the achievements at once. Otherwise they open from the sign-in's
    // callback, which captures nothing of this screen and so still works if the screen is
    // destroyed before the reply.
    if (playGames.IsAuthenticated()) {
        playGames.ShowAchievementsUI();
        return;
    }
    // A failed sign-in leaves the screen as it was, without a message.
    playGames.Authenticate([](bool success) {
        if (!success) return;
        sdk::playgames::PlayGames::Instance().ShowAchievementsUI();
        IapManager::Initialize("");
    });
}
