/*
 * Watches the settings and account screens by polling once per frame and says a line when
 * something differs from the frame before. The last seen values are kept in members, so
 * OnFrameStart has to store each new value after its comparison. The helpers turn controls and
 * balances into text, with a fallback where the object is missing.
 */
#include "app/kordavin/SettingsReport.h"

#include "engine/core/Application.h"
#include "engine/core/Find.h"
#include "engine/format/NumberFormat.h"
#include "engine/ui/Selectable.h"
#include "game/backend/FbManager.h"
#include "game/backend/auth/FbAuth.h"
#include "game/core/data/Prefs.h"
#include "game/core/data/PrefsData.h"
#include "game/menus/settings/AccountPopups.h"
#include "game/menus/settings/SettingsController.h"
#include "sdk/playgames/PlayGames.h"

namespace {

using QEL::Firebase::FbManager;

// An empty handle and an index outside the list both give "?": value 3 with three options is past
// the last index, 2.
std::string Option(const engine::Handle<engine::Dropdown>& list) {
    const engine::Dropdown* d = list.Get();
    if (!d || d->value() < 0 || d->value() >= static_cast<int>(d->options().size())) return "?";
    return d->options()[static_cast<std::size_t>(d->value())].text;
}

std::string Volume(const engine::Handle<engine::Slider>& slider) {
    return slider.Get() ? engine::NumberFormat::ToString(slider->value(), "F2") : "?";
}

// Only ASCII letters change; the bytes of other characters pass through, whatever the locale.
std::string Lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

std::string Balances() {
    const auto& data = QEL::Firebase::Prefs::data;
    if (!data) return "top bar: no profile";
    return "top bar: soft " + engine::NumberFormat::ToString(data->soft, "F0") + ", hard " +
           engine::NumberFormat::ToString(data->hard, "F0");
}

}  // namespace

void SettingsReport::OnFrameStart() {
    if (!say_) return;
    if (auto* settings = engine::FindObjectOfType<SettingsController>(true)) {
        // Said only on the change from hidden to shown, as settingsShown_ holds the state seen
        // before.
        if (settings->isActive() && !settingsShown_) {
            const auto user = QEL::Firebase::Core::FbAuth::firebaseUser();
            Say("settings: music " + Volume(settings->musicSlider) + ", in-ride " +
                Volume(settings->inGameMusicSlider) + ", effects " + Volume(settings->sfxSlider) +
                "; quality " + Lower(Option(settings->qualityDropdown)) + ", anti-aliasing " +
                Lower(Option(settings->aaDropdown)) +
                "; account: " + Lower(LoginTypeName(FbManager::UserLoginType())) + ", id " +
                (user ? user->userId : "none") + ", version " + engine::Application::version());
        }
        settingsShown_ = settings->isActive();
        // -1 stands for no dropdown. A stored value below 0 is no basis for comparison, so the
        // next reading is kept without a line; going from 1 to 2 gives one.
        const int aa = settings->aaDropdown.Get() ? settings->aaDropdown->value() : -1;
        const int quality = settings->qualityDropdown.Get() ? settings->qualityDropdown->value() : -1;
        if ((aa_ >= 0 && aa != aa_) || (quality_ >= 0 && quality != quality_))
            Say("graphics: quality " + Lower(Option(settings->qualityDropdown)) + ", anti-aliasing " +
                Lower(Option(settings->aaDropdown)));
        aa_ = aa;
        quality_ = quality;
    }
    auto follow = [this](AccountSignInPopup* popup, bool& running, const char* done) {
        if (!popup) return;
        // Reports the end of busy(): over the frames false, true, true, false the line comes on
        // the fourth. running is a member passed by reference, one per popup.
        if (running && !popup->busy()) {
            const LoginType type = FbManager::UserLoginType();
            if (popup->failure())
                Say(std::string("account: not ") + done + ", signed in again as " + LoginTypeName(type));
            else
                Say(std::string("account: ") + done + " with " + LoginTypeName(type));
            Say(Balances());
        }
        running = popup->busy();
    };
    follow(engine::FindObjectOfType<SecureAccountPopup>(true), securing_, "secured");
    follow(engine::FindObjectOfType<RecoverAccountPopup>(true), recovering_, "recovered");
    const auto& urls = engine::Application::openedUrls();
    // urls_ counts the entries already said: at 2 with four in the list, entries 2 and 3 are said
    // now.
    for (; urls_ < urls.size(); ++urls_) Say("opened: " + urls[urls_]);
    const int shown = sdk::playgames::PlayGames::Instance().achievementsShown();
    // A rise from 1 to 3 between two calls gives a single line.
    if (shown > achievements_) Say("achievements shown");
    achievements_ = shown;
}
