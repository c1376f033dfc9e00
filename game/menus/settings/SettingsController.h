#pragma once

#include <array>

#include "engine/core/Object.h"
#include "game/menus/framework/MenuBase.h"
#include "game/services/localization/LocalizedLabels.h"

namespace engine {
class Dropdown;
class Slider;
}  // namespace engine

// The settings screen of the main menu: the three volume sliders, the graphics quality and
// anti-aliasing choices (stored on the device and applied whenever the screen is created),
// the account section with the securing and recovery popups, the privacy and terms links
// and the play-games achievements. Creating it removes the developers' debug panel.
class SettingsController : public MenuBase {
public:
    static constexpr const char* kAaSettingsKey = "aaSettings";
    static constexpr const char* kQualitySettingsKey = "qualitySettings";
    static constexpr int kDefaultAaSettings = 0;
    static constexpr int kDefaultQualitySettings = 1;

    // ---- set in the scene recipe
    engine::Handle<engine::Slider> inGameMusicSlider;
    engine::Handle<engine::Slider> musicSlider;
    engine::Handle<engine::Slider> sfxSlider;
    // Two parameters: the signed-in user's id and the application version.
    engine::Handle<QEL::Localization::TMProLocalizedLabel> userId;
    engine::Handle<engine::GameObject> securedAccount;
    engine::Handle<engine::GameObject> notSecuredAccount;
    engine::Handle<engine::GameObject> buttonSecureAccount;
    engine::Handle<engine::GameObject> buttonRecoverAccount;
    engine::Handle<MenuBase> secureAccountPopup;
    engine::Handle<MenuBase> recoverAccountPopup;
    engine::Handle<engine::GameObject> debugMenu;
    engine::Handle<engine::Dropdown> aaDropdown;
    engine::Handle<engine::Dropdown> qualityDropdown;
    // Sample counts by anti-aliasing choice.
    std::array<int, 4> aa{0, 2, 4, 8};

    // The stored choices. A stored value outside the choices (edited or corrupt preferences)
    // reads as the nearest choice and is logged.
    static int aaSettings();
    static void SetAaSettings(int value);
    static int qualitySettings();
    static void SetQualitySettings(int value);

    // Creation: the base set-up, the sliders, the two choices applied, the debug panel removed.
    void Awake() override;
    // Refresh(), the account section hidden when the remote login switch is off, the base Show().
    void Show() override;

    // The account section.
    void Refresh();
    void InitAA();
    void InitQuality();
    void OnAaValueChanged(int value);
    void OnQualityValueChanged(int value);

    // ---- bound in the scene recipe
    void OnInGameMusicSliderChanged(float value);
    void OnMusicSliderChanged(float value);
    void OnSfxSliderChanged(float value);
    void OnSecureAccountClick();
    void OnRecoverAccountClick();
    void OnPrivacyPolicyClick();
    // Opens the privacy-policy page too: there is no page of terms of its own.
    void OnTermsOfServiceClick();
    void OnShowGpgAchievements();
    void OnLoginWithGpg() {}
    void OnLoginWithFacebook() {}

private:
    void ApplyAntiAliasing();
};
