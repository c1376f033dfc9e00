/*
 * Handles the consent form, the age gate and the ad manager's start-up state. CMPManager refreshes
 * the consent status and shows a form only where one is required. AgeTagWindow collects an age
 * that AgeTagManager keeps in the device preferences, and MyAdManager makes sure an age
 * configuration exists. A static reset clears that configuration but leaves the stored age alone.
 */
#include "game/backend/loader/AdsAndConsent.h"

#include "engine/core/Log.h"
#include "engine/storage/Preferences.h"
#include "sdk/consent/Consent.h"

bool AgeTagManager::isConfigSet = false;
AgeConfig AgeTagManager::currentConfig;

namespace {
engine::Event<>& WindowShownEvent() {
    static engine::Event<> event;
    return event;
}
[[maybe_unused]] const bool resetRegistered = engine::RegisterStaticReset([] {
    AgeTagManager::isConfigSet = false;
    AgeTagManager::currentConfig = {};
    WindowShownEvent().Clear();
});
}  // namespace

void CMPManager::Init() {
    sdk::consent::Consent::Instance().Update({}, [](std::optional<sdk::consent::FormError> error) {
        if (error) {
            engine::Debug::LogError("[CMPManager] consent update failed: " + error->message);
            return;
        }
        // Checked inside the callback because the status is current only after the update has
        // ended. With any other status no form is loaded.
        if (sdk::consent::Consent::Instance().status() != sdk::consent::ConsentStatus::Required) return;
        sdk::consent::Consent::Instance().LoadAndShowConsentFormIfRequired(
            [](std::optional<sdk::consent::FormError> e) {
                if (e) engine::Debug::LogError("[CMPManager] consent form failed: " + e->message);
            });
    });
}

void AgeTagManager::SetConfig(const AgeConfig& config) {
    currentConfig = config;
    // Tells a configuration that was set on purpose from the default-built one; MyAdManager::Init
    // relies on it to avoid overwriting.
    isConfigSet = true;
}

// The default of -1 marks that no age has been stored, which keeps it apart from a stored 0.
int AgeTagManager::GetAge() { return engine::Preferences::GetInt("UserAge", -1); }

void AgeTagManager::SetAge(int age) {
    engine::Preferences::SetInt("UserAge", age);
    // Saved at once, so the answer does not depend on a later save.
    engine::Preferences::Save();
}

const engine::Prefab& AgeTagManager::AgeTagCanvasTemplate() {
    static const engine::Prefab prefab{"AgeTagCanvas", [](engine::GameObject& root) {
                                           engine::GameObject& window =
                                               engine::GameObject::Create("AgeWindow");
                                           window.transform().SetParent(&root.transform());
                                           window.AddComponent<AgeTagWindow>();
                                           // The window starts hidden and stays so until Show
                                           // activates it.
                                           window.SetActive(false);
                                       }};
    return prefab;
}

engine::Event<>& AgeTagWindow::WindowShown() { return WindowShownEvent(); }

void AgeTagWindow::Show() {
    gameObject().SetActive(true);
    isShown = true;
    // Raised last, so listeners find the window active and isShown already true.
    WindowShown().Raise();
}

void AgeTagWindow::Confirm(int age) {
    // The age is stored before the window closes, so code that sees it closed can already read the
    // answer.
    AgeTagManager::SetAge(age);
    isShown = false;
    gameObject().SetActive(false);
}

void MyAdManager::Init() {
    initialized_ = true;
    // Until the downloaded age-gate configuration is wired in, the shipped one applies:
    // the age gate is off. A configuration set earlier (a test, a later module) stays.
    if (!AgeTagManager::isConfigSet) AgeTagManager::SetConfig(AgeConfig{false});
}

void MyAdManager::MarkSceneLoaded() { ++sceneLoadedMarks_; }

void MyAdManager::MarkLoaderFinished() { ++loaderFinishedMarks_; }

bool MyAdManager::ShowInGameInterstitial(const std::string& /*trigger*/) { return false; }

void MyAdManager::StartGameplay() { ++gameplayCount_; }
