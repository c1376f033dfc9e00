/*
 * Drives start-up as a chain of routines and callbacks, then serves scene changes through static
 * entry points. Start launches a routine that waits for the age gate and starts the services; the
 * backend callbacks then lead to sign-in, and a successful sign-in loads the first scene. A loaded
 * scene comes back through the engine's scene-loaded event, where the canvas is closed and the
 * completion action runs. The current operation, the completion action and the login actions are
 * static, so a new request replaces those of the one before.
 */
#include "game/backend/loader/Loader.h"

#include <utility>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/StaticReset.h"
#include "engine/ui/Graphic.h"
#include "game/ads/game/AgeTagWindow.h"
#include "game/ads/game/CMPManager.h"
#include "game/ads/game/MyAdManager.h"
#include "game/ads/mediation/AgeTagManager.h"
#include "game/backend/FbFunctions.h"
#include "game/backend/FbManager.h"
#include "game/backend/bootstrap/FbLoader.h"
#include "game/menus/settings/LoginPopup.h"
#include "game/core/data/tables/IapData.h"
#include "game/core/remote/FbRemoteConfig.h"
#include "game/core/util/EditorFix.h"
#include "game/duel/match/NetworkClient.h"
#include "game/services/analytics/AdImpressionTrack.h"
#include "game/services/analytics/AnalyticsManager.h"
#include "game/services/analytics/RetentionManager.h"
#include "game/services/analytics/SingularManager.h"
#include "game/services/localization/LocalizationManager.h"
#include "game/services/rater/SessionInfo.h"
#include "game/services/social/FacebookManager.h"

std::shared_ptr<engine::AsyncOperation> Loader::async;
std::function<void()> Loader::OnSceneLoaded;
LoginType Loader::LoginTypeTemp = LoginType::None;
std::function<void()> Loader::OnLoginSuccess = [] {};
std::function<void()> Loader::OnLoginFail = [] {};

namespace {
// Kept inside a function so that the event is built on first use, whatever order the static
// objects of other source files are initialised in.
engine::Event<const std::string&>& ProgressEvent() {
    static engine::Event<const std::string&> event;
    return event;
}
engine::Event<const std::string&>& FirstSceneLoadedEvent() {
    static engine::Event<const std::string&> event;
    return event;
}
bool firstSceneLoadedFlag = false;

// Static state outlives the loader, so a reset drops callbacks and subscribers that could refer to
// destroyed objects. The login actions go back to no-ops rather than to empty functions.
[[maybe_unused]] const bool resetRegistered = engine::RegisterStaticReset([] {
    Loader::async.reset();
    Loader::OnSceneLoaded = nullptr;
    Loader::LoginTypeTemp = LoginType::None;
    Loader::OnLoginSuccess = [] {};
    Loader::OnLoginFail = [] {};
    ProgressEvent().Clear();
    FirstSceneLoadedEvent().Clear();
    firstSceneLoadedFlag = false;
});

constexpr float kRetrySeconds = 5.0f;

// The catalogue's purchase completion lives in the data layer, below the analytics; its
// events reach every sink through these.
void InstallPurchaseAnalytics() {
    IapPurchaseServices::logEvent = [](const std::string& eventName) {
        AnalyticsManager::LogEvent(eventName, LogTo::All);
    };
    IapPurchaseServices::logIapEvent = [](const std::string& eventName, const std::string& iapId) {
        AnalyticsManager::LogIapEvent(eventName, iapId, LogTo::All);
    };
}
}  // namespace

using QEL::Ads::AgeTagManager;
using QEL::Firebase::FbManager;

engine::Event<const std::string&>& Loader::Progress() { return ProgressEvent(); }
engine::Event<const std::string&>& Loader::FirstSceneLoaded() { return FirstSceneLoadedEvent(); }
bool Loader::firstSceneLoaded() { return firstSceneLoadedFlag; }

// ---- creation and start

void Loader::Awake() {
    // Set before the singleton check, so it applies even when this instance is refused; everything
    // after the check runs for the registered loader alone.
    engine::Screen::SetSleepTimeout(engine::Screen::NeverSleep);
    if (!RegisterSingleton()) return;
    InstallPurchaseAnalytics();
    // The first scene is loaded in Single mode, which replaces the boot scene, so the canvas must
    // persist to cover the change.
    if (auto* canvas = loaderCanvas.Get()) engine::DontDestroyOnLoad(canvas);
    ShowCanvas();
    // Subscribed in Awake, before start-up can request a load, so that no scene requested by the
    // loader is missed.
    sceneLoadedSubscription_ = engine::SceneManager::sceneLoaded().Subscribe(
        [this](engine::Scene scene, engine::LoadSceneMode mode) { OnLevelWasLoaded(scene, mode); });
    engine::Application::SetTargetFrameRate(60);
}

void Loader::Start() {
    // The first use of the texts: the language is chosen here, and every countdown reads
    // its units in it from now on.
    EditorFix::SetTextSource(
        [](const std::string& id) { return QEL::Localization::LocalizationManager::GetText(id); });
    CMPManager::Init();
    if (auto* ads = MyAdManager::Instance()) ads->Init();
    AdImpressionTrack::Register();
    StartCoroutine(LoadRoutine());
}

// Runs the start-up steps in a fixed order and ends once the backend load has been requested. From
// there the two load callbacks carry start-up on.
engine::Routine Loader::LoadRoutine() {
    co_await engine::NextFrame{};

    // The age gate.
    // Waits are written as loops over NextFrame: a braced wait object holding a capturing
    // lambda, awaited as a temporary, is destroyed twice by this compiler.
    while (!AgeTagManager::isConfigSet) co_await engine::NextFrame{};
    // Read after the wait above, because currentConfig may still hold its defaults before that. An
    // age of -1 means none is stored: with the gate on, -1 brings up the window, while a stored 20
    // skips it.
    const bool askAge = AgeTagManager::currentConfig.SystemEnabled && AgeTagManager::GetAge() == -1;
    const engine::Prefab* ageWindow = askAge ? AgeTagWindow::Template() : nullptr;
    if (askAge && !ageWindow) {
        // A build without the window cannot ask: start-up goes on, and the ads, which wait
        // for an age, stay off this run.
        engine::Debug::LogError(std::string("[Loader] set-up error: no template \"") +
                                AgeTagWindow::kTemplatePath + "\": the age is not asked and no ads run");
        Progress().Raise("age window missing");
    }
    if (ageWindow) {
        engine::GameObject& canvas = engine::Instantiate(*ageWindow);
        engine::DontDestroyOnLoad(&canvas);
        // A handle is used because the window can be destroyed during the waits below; the loop
        // then ends just as it does when the window closes.
        engine::Handle<AgeTagWindow> window(canvas.GetComponentInChildren<AgeTagWindow>(true));
        if (auto* w = window.Get()) {
            w->Show();
            Progress().Raise("age window shown");
            do {
                co_await engine::NextFrame{};
            } while (window.Get() && window.Get()->isShown);
            co_await engine::WaitForSeconds{1.0f};
        }
    }

    FacebookManager::Init();
    co_await engine::NextFrame{};

    SingularManager::Init();
    co_await engine::NextFrame{};

    // Awaited before the backend is loaded, because the login popup that may follow reads its
    // switch from the remote configuration.
    co_await FbRemoteConfig::Initialize(nullptr);

    // Success continues in OnFirebaseLoaded. Failure goes through RetryFirebaseLoad, which passes
    // the same two callbacks again, so the cycle repeats until a load succeeds.
    FbLoader::Load([this] { OnFirebaseLoaded(); },
                   [this](const std::string& m) { OnFirebaseFailedToLoad(m); });
    // Reported once for each run of this routine, without waiting for a successful load; the
    // retries do not repeat it.
    RetentionManager::ReportRetentionEvent();
}

// ---- backend load

void Loader::OnFirebaseLoaded() {
    Progress().Raise("backend ready");
    TryToLogIn();
}

void Loader::OnFirebaseFailedToLoad(const std::string& /*message*/) {
    // The text is not shown: start-up simply tries again.
    Progress().Raise("backend load failed, retrying in 5 s");
    StartCoroutine(RetryFirebaseLoad());
}

engine::Routine Loader::RetryFirebaseLoad() {
    // Measured in real time, so a game time scale of zero does not hold up the retry.
    co_await engine::WaitForSecondsRealtime{kRetrySeconds};
    FbLoader::Load([this] { OnFirebaseLoaded(); },
                   [this](const std::string& m) { OnFirebaseFailedToLoad(m); });
}

// ---- sign-in

void Loader::TryToLogIn() {
    const LoginType stored = FbManager::UserLoginType();
    // With no stored type there is nothing to sign in with, so start-up stops here until a popup
    // button calls the other overload.
    if (stored == LoginType::None) {
        if (auto* popup = loginPopup.Get()) {
            popup->Show();
            Progress().Raise("login popup shown");
        }
        return;
    }
    // A failure of the automatic login is retried; the success action stays as it was.
    OnLoginFail = [this] { LoginOnStartFailedRetry(); };
    Progress().Raise(std::string("signing in with the stored login type ") + LoginTypeName(stored));
    // LoginTypeTemp is not set on this path: the type came from storage, so success has no new
    // choice to record.
    FbLoader::PlayerLogin(
        stored, [this](const std::shared_ptr<PrefsData>& data) { OnUserLoginSuccess(data); },
        [this](const std::string& message) { OnUserLoginFail(message); });
}

// The actions and the type are stored before PlayerLogin is called, so even an immediate answer
// finds them in place. Empty actions become no-ops. Replacing OnLoginFail also removes the
// automatic login's retry, which leaves the decision about another try to the caller.
void Loader::TryToLogIn(LoginType loginType, std::function<void()> OnSuccess, std::function<void()> OnFail) {
    OnLoginSuccess = OnSuccess ? std::move(OnSuccess) : [] {};
    OnLoginFail = OnFail ? std::move(OnFail) : [] {};
    LoginTypeTemp = loginType;
    FbLoader::PlayerLogin(
        loginType,
        [](const std::shared_ptr<PrefsData>& data) {
            // The loader is looked up when the answer arrives, since this overload is static and
            // the loader may be gone by then.
            if (Loader* l = Instance()) l->OnUserLoginSuccess(data);
        },
        [](const std::string& message) {
            if (Loader* l = Instance()) l->OnUserLoginFail(message);
        });
}

// Both kinds of login end here. The caller's action runs first, so the popup is hidden before the
// scene load begins.
void Loader::OnUserLoginSuccess(const std::shared_ptr<PrefsData>& /*data*/) {
    if (OnLoginSuccess) OnLoginSuccess();
    // Stores a type chosen through the popup. After a Guest login, for example, the next start can
    // read Guest back and sign in without showing the popup.
    if (LoginTypeTemp != LoginType::None) {
        FbManager::SetUserLoginType(LoginTypeTemp);
        FbManager::SetPlayerName();
    }
    Progress().Raise("signed in as " + NetworkClient::PlayerName());
    QEL::Firebase::Core::FbFunctions::SetPlayerName(NetworkClient::PlayerName());
    // Set before the load is requested, so that OnLevelWasLoaded can recognise the first scene
    // when it arrives.
    firstSceneLoadPending_ = true;
    LoadLevel(firstSceneToLoad, nullptr, engine::LoadSceneMode::Single, true, 0.0f);
    SessionInfo::SetSession(SessionInfo::Session() + 1);
}

void Loader::OnUserLoginFail(const std::string& message) {
    // The text is not shown to the player; the start-up's progress tells it.
    Progress().Raise("sign-in failed: " + message);
    // After an automatic login this starts the timed retry; after a popup login it makes the
    // buttons usable again.
    if (OnLoginFail) OnLoginFail();
}

void Loader::LoginOnStartFailedRetry() {
    Progress().Raise("sign-in failed, retrying in 5 s");
    StartCoroutine(RetryLogin());
}

engine::Routine Loader::RetryLogin() {
    co_await engine::WaitForSecondsRealtime{kRetrySeconds};
    TryToLogIn();
}

// ---- scene loading

void Loader::ShowCanvas() {
    if (auto* canvas = loaderCanvas.Get()) canvas->SetActive(true);
}

void Loader::LoadLevel(const std::string& levelName, std::function<void()> OnLevelLoaded,
                       engine::LoadSceneMode mode, bool closeLoaderOnLoaded, float closeLoaderDelay) {
    Loader* loader = Instance();
    if (!loader) {
        // No loader in this run (a test of a single scene): load without the canvas.
        OnSceneLoaded = std::move(OnLevelLoaded);
        async = engine::SceneManager::LoadSceneAsync(levelName, mode);
        return;
    }
    // Stored before the load starts, because OnLevelWasLoaded reads both values when the scene
    // arrives. They also apply to later scenes loaded by other means, until the next LoadLevel
    // changes them.
    loader->closeLoaderOnLoaded = closeLoaderOnLoaded;
    loader->closeLoaderDelay = closeLoaderDelay;
    OnSceneLoaded = std::move(OnLevelLoaded);
    async = engine::SceneManager::LoadSceneAsync(levelName, mode);
    if (!async) {
        // No load would ever close the canvas: it does not go up.
        engine::Debug::LogError("[Loader] no scene named '" + levelName + "'");
        return;
    }
    loader->ShowCanvas();
    loader->StartCoroutine(loader->ProgressRoutine(async));
}

// Also false before the first load and after a request for an unknown scene, since async is null
// in both cases.
bool Loader::IsLoadingLevel() { return async && !async->isDone(); }

void Loader::SetOnSceneLoaded(std::function<void()> OnLevelLoaded) {
    if (Loader* loader = Instance()) loader->ShowCanvas();
    OnSceneLoaded = std::move(OnLevelLoaded);
}

// Closes without looking at the age gate, unlike DelayedClose.
void Loader::CloseLoader() { StartCoroutine(CloseAtEndOfFrame()); }

// The operation is taken by value, so this routine keeps its own load alive and follows it even
// after another LoadLevel has replaced async.
engine::Routine Loader::ProgressRoutine(std::shared_ptr<engine::AsyncOperation> operation) {
    while (true) {
        co_await engine::EndOfFrame{};
        // The bar keeps the last value below 1 that it was given.
        if (operation->isDone() || operation->progress() >= 1.0f) co_return;
        if (auto* image = LoadingImage.Get()) image->SetFillAmount(operation->progress());
    }
}

void Loader::OnLevelWasLoaded(engine::Scene scene, engine::LoadSceneMode /*mode*/) {
    // The boot scene is excluded because start-up is still running behind the canvas when it
    // loads.
    if (scene.name() != kBootScene && closeLoaderOnLoaded) {
        if (auto* ads = MyAdManager::Instance()) {
            ads->MarkSceneLoaded();
            ads->MarkLoaderFinished();
        }
        StartCoroutine(DelayedClose(closeLoaderDelay));
    }
    if (scene.name() != kBootScene) Progress().Raise("scene loaded: " + scene.name());
    // The pending flag ties the event to the load made after sign-in, and the static flag limits
    // the event to once a run, even if a later sign-in loads the same scene again.
    if (firstSceneLoadPending_ && scene.name() == firstSceneToLoad) {
        firstSceneLoadPending_ = false;
        if (!firstSceneLoadedFlag) {
            firstSceneLoadedFlag = true;
            FirstSceneLoaded().Raise(scene.name());
        }
    }
    // Kept after it ran: it runs again for every later scene until replaced.
    if (OnSceneLoaded) {
        // A copy is run because the action may call LoadLevel or SetOnSceneLoaded itself, and that
        // assignment would destroy the function while it is executing.
        auto action = OnSceneLoaded;
        action();
    }
}

engine::Routine Loader::DelayedClose(float delay) {
    co_await engine::WaitForSecondsRealtime{delay};
    // Tested after the delay, so an age stored in the meantime counts. With the gate on and the
    // age still -1, this routine leaves the canvas up; with the gate off, or an age of 20 stored,
    // it closes it.
    if (!AgeTagManager::currentConfig.SystemEnabled || AgeTagManager::GetAge() != -1) {
        co_await engine::EndOfFrame{};
        if (auto* canvas = loaderCanvas.Get()) canvas->SetActive(false);
    }
}

engine::Routine Loader::CloseAtEndOfFrame() {
    co_await engine::EndOfFrame{};
    if (auto* canvas = loaderCanvas.Get()) canvas->SetActive(false);
}
