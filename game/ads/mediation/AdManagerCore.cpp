/*
 * Brings the ad system up in stages and then keeps ads requested. Init does the immediate part,
 * creating the configuration handler and applying its first configuration, and starts
 * ConfigurationWait, which waits in turn for the configuration, the age gate, the age and the
 * consent before InitializeMediationSource picks and starts a network module. From there the hub's
 * events drive the retries and are passed on to the game's own events. The game reports its
 * progress through the Mark methods, and IsInitFinished combines readiness with countdowns. Code
 * that uses `adSetter` tests it or `adSetterInitialized` first, since a run may end up without a
 * module.
 */
#include "game/ads/mediation/AdManagerCore.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/format/AsciiText.h"
#include "engine/format/NumberFormat.h"
#include "game/ads/mediation/AdSetupError.h"
#include "game/ads/mediation/AdUtils.h"
#include "game/ads/mediation/AdsListener.h"
#include "game/ads/mediation/ConfigAddress.h"
#include "game/ads/mediation/Logger.h"
#include "game/ads/mediation/MockAdSetter.h"
#include "game/ads/mediation/ModuleManager.h"
#include "game/core/util/VersionChecker.h"

namespace QEL::Ads {

using Internal::Logger;

namespace {
constexpr std::string_view kTag = "[AdManager] ";

std::string Seconds(float value) {
    std::string text = engine::NumberFormat::ToString(value, "F1");
    text.append(" s");
    return text;
}
}  // namespace

// There is no default case, so a compiler can warn when a new stage lacks a name; the "?" covers
// values outside the enum.
const char* AdManagerCore::StageName(Stage stage) {
    switch (stage) {
        case Stage::NotStarted:
            return "not started";
        case Stage::WaitingForConfig:
            return "waiting for the ad configuration";
        case Stage::WaitingForAgeConfig:
            return "waiting for the age-gate configuration";
        case Stage::WaitingForAge:
            return "waiting for the age";
        case Stage::WaitingForConsent:
            return "waiting for the consent step";
        case Stage::VersionExcluded:
            return "version excluded";
        case Stage::NoModule:
            return "age settled, no module";
        case Stage::ModuleReady:
            return "module initialised";
        case Stage::SetUpFailed:
            return "set-up error";
    }
    return "?";
}

// ---- start

void AdManagerCore::Init(const AdParameters& adParameters) {
    // InitWithoutAds also moves the stage on, so an Init after it is ignored as well.
    if (stage_ != Stage::NotStarted) {
        Logger::LogWarning(kTag, "Init was called again: ignored");
        return;
    }
    initProgress = 0.0f;
    ageTagManager = engine::Handle<AgeTagManager>(gameObject().AddComponent<AgeTagManager>());
    Internal::AdUtils::CheckPlatform();
    // Set before the handler exists and the routine starts, because AdHelper's connection, age and
    // consent tests read it.
    AdParameters::current = adParameters;
    tempAdSlots.clear();
    initProgress = 0.1f;
    Internal::AdUtils::SetDebugAdsSettings();
    initProgress = 0.2f;
    // Decided once here and handed to the module much later, in InitializeMediationSource.
    bannerAdUnitId =
        Internal::AdUtils::IsTablet() ? adParameters.tabletBannerAdUnitId : adParameters.phoneBannerAdUnitId;
    initProgress = 0.3f;
    // The handler's downloader loads the stored or shipped copy and, unless the parameters
    // wait for an address, starts the download.
    configHandler =
        engine::Handle<Internal::AdConfigHandler>(Internal::AdConfigHandler::Create(gameObject()));
    // The locale has to be in place before RefreshSubConfig below, which chooses the country
    // group.
    configHandler->currentLocale =
        engine::Application::isEditor() ? mockLocale : engine::Application::deviceCulture();
    // Applies the stored or shipped configuration for now; ConfigurationWait applies the settled
    // one again before a module is chosen.
    SetConfig(configHandler->config);
    initProgress = 0.7f;
    // No interstitial can be queued by this call, as `adSetterInitialized` is still false; it only
    // chooses the sub-configuration.
    RefreshSubConfig();
    initProgress = 0.8f;
    if (isUsingCustomPrefs) {
        // Loading and counting the run are left to MarkCustomPrefsReady, since the game's storage
        // may not be readable yet.
        configHandler->SetCustomPrefsMethods(customSaveDelegate, customLoadDelegate);
    } else {
        // Loaded before the run is counted, so that the count adds to the stored value.
        configHandler->LoadAdPrefs();
        configHandler->IncrementSessionCounter();
    }
    // Set before the routine starts: the routine moves the stage itself, and setting it afterwards
    // could overwrite a later one.
    stage_ = Stage::WaitingForConfig;
    StartCoroutine(ConfigurationWait());
    // Full progress covers the immediate part alone. The configuration, age and consent may still
    // be pending, and IsInitFinished is the test for readiness.
    initProgress = 1.0f;
}

// Leaves out the handler and the routine, so no module is started, but still sets up the age gate.
// An AgeTagManager already added by Init is reused rather than added twice.
void AdManagerCore::InitWithoutAds(const std::string& why) {
    Logger::LogError(kTag, "set-up error, no ads this run: " + why);
    stage_ = Stage::SetUpFailed;
    if (!ageTagManager)
        ageTagManager = engine::Handle<AgeTagManager>(gameObject().AddComponent<AgeTagManager>());
    ageTagManager->LoadLastOrDefault();
}

// Null until Init has made the handler, so callers test `configHandler` first or run after that
// point.
Internal::AdConfigDownloader* AdManagerCore::downloader() const {
    return configHandler ? &configHandler->downloader() : nullptr;
}

void AdManagerCore::SetConfigUrl(const std::string& url) {
    // Has an effect only after Init and only when the parameters said to wait for an address;
    // otherwise the downloader was not held back for one.
    if (!AdParameters::current.waitForConfigUrl || !configHandler) return;
    if (Internal::IsWellFormedAddress(url))
        downloader()->SetConfigUrl(url);
    else
        Logger::LogWarning(kTag, "malformed configuration address ignored");
    // Started even after a malformed address, because ConfigurationWait goes no further until the
    // downloader finishes. The address set before stays in use.
    downloader()->StartDownloader();
}

// Writes both settings to preferences, from where InitializeMediationSource reads them back. The
// source is matched in any case, so "HeyZap" selects heyzap, and an unknown text selects adMob.
void AdManagerCore::SetConfig(const Internal::AdConfig& config) {
    AdHelper::SetAppVersionNoAds(config.appVersionNoAds);
    const std::string source = engine::ascii::ToLower(config.mediationSwitch);
    AdHelper::MediationSource mediation = AdHelper::MediationSource::adMob;
    if (source == "heyzap")
        mediation = AdHelper::MediationSource::heyzap;
    else if (source == "ironsource")
        mediation = AdHelper::MediationSource::ironsource;
    AdHelper::SetMediationSrc(mediation);
}

// The stage changes ahead of the waits, so the debug text tells which step a slow start is held up
// in. The waits poll once a frame and have no time limit of their own.
engine::Routine AdManagerCore::ConfigurationWait() {
    while (!downloader()->IsFinished()) co_await engine::NextFrame{};
    configHandler->RefreshConfig();
    // The age gate's configuration is asked for only once the ad configuration is settled.
    stage_ = Stage::WaitingForAgeConfig;
    ageTagManager->DownloadAndSetConfig([] { return AdManagerCore::IsConnected(); });
    while (!AgeTagManager::isConfigSet) co_await engine::NextFrame{};
    // Repeats the step from Init with the settled configuration, whose excluded versions and
    // source may differ from the stored or shipped copy.
    SetConfig(downloader()->currentConfig);
    // Has to come before the wait for the age, because AdHelper::SetAgeFilter compares the user's
    // age with the content rating set here.
    CheckESRB();
    ageTagReady = true;
    RefreshSubConfig();
    stage_ = Stage::WaitingForAge;
    while (!AdHelper::AgeTagFinished()) co_await engine::NextFrame{};
    // Nothing is asked of a network before the user could answer the consent form.
    stage_ = Stage::WaitingForConsent;
    while (!AdHelper::ConsentFinished()) co_await engine::NextFrame{};
    InitializeMediationSource();
}

void AdManagerCore::CheckESRB() {
    const std::string& esrb = AgeTagManager::currentConfig.ESRB;
    // A rating without an entry in the age table is ignored and the parameters' own rating stays,
    // since SetAgeFilter needs an age to compare with.
    if (AgeTagManager::esrbToAge.count(esrb) && esrb != AdParameters::current.applicationContentRating)
        AdParameters::current.applicationContentRating = esrb;
}

void AdManagerCore::RefreshSubConfig() {
    if (!configHandler) return;
    configHandler->RefreshSubConfig();
    // `adSetterInitialized` is tested before `adSetter` is used, and it becomes true only after a
    // successful module Init. The remaining tests keep a request from being queued when the entry
    // interstitial is still the main one, when an ad is already loaded or when requests are not
    // ready.
    if (AdsEnabled() && configHandler->AreAnyIngameInterstitialsActive() && adSetterInitialized &&
        adSetter->IsIngameInterstitialMain() && !adSetter->IsInterstitialLoaded() && IsReadyForRequests())
        EnqueueInterstitialRequest();
}

void AdManagerCore::SetMaxAdContentRating(AdHelper::AdContentFiltering rating) {
    AdHelper::SetAdContentFilteringVal(rating);
    // The new ceiling is stored first, so an interstitial queued by this refresh comes after it.
    RefreshSubConfig();
}

void AdManagerCore::InitializeMediationSource() {
    Internal::AdUtils::SetLogSettings();
    const int versionCode = VersionChecker::GetBundleVersionCode();
    const std::vector<int> excluded = AdHelper::AppVersionNoAds();
    // Ends before a module is made, so `adSetter` stays null for the run. With "12,15," stored,
    // version code 12 stops here and 13 goes on.
    if (std::find(excluded.begin(), excluded.end(), versionCode) != excluded.end()) {
        AdHelper::currentAppVersionNoAds = true;
        stage_ = Stage::VersionExcluded;
        Logger::Log(kTag, "version " + std::to_string(versionCode) + " shows no ads");
        return;
    }
    // The hub once, whatever the step below does.
    if (!gameObject().GetComponent<Internal::AdsListener>())
        gameObject().AddComponent<Internal::AdsListener>();
    // A source whose module this build cannot load falls back to the first network's before
    // the hub binds by it, on every host.
    AdHelper::MediationSource source = AdHelper::MediationSrc();
    // adMob is not tested because it is the fallback itself; if its module is missing too,
    // InitModule below fails and the stage becomes NoModule.
    if (source != AdHelper::MediationSource::adMob &&
        !Internal::ModuleManager::IsModuleRegistered(ModuleClassName(source))) {
        Logger::Log(kTag,
                    std::string(ModuleClassName(source)) + " cannot be loaded: the first network's instead");
        // Stored and not just kept in the local variable, so that later readers of MediationSrc
        // see the same source as the module.
        AdHelper::SetMediationSrc(AdHelper::MediationSource::adMob);
        source = AdHelper::MediationSource::adMob;
    }
    // The editor uses the mock whatever the source is, although the fallback above has still been
    // applied to the stored source.
    const std::string moduleName =
        engine::Application::isEditor() ? kMockModuleClassName : ModuleClassName(source);
    // Gives up only when the call fails and no setter exists; a setter that is already there is
    // used.
    if (!Internal::ModuleManager::InitModule(moduleName) && !Internal::ModuleManager::adSetter()) {
        moduleOutcome_ = engine::Application::isEditor() ? "no module on a development host"
                                                         : "no module: " + moduleName + " cannot be loaded";
        Logger::Log(kTag, moduleOutcome_);
        // No module and no ads for the rest of the run.
        stage_ = Stage::NoModule;
        return;
    }
    adSetter = Internal::ModuleManager::adSetter();
    // The mock loads on the manager's object and reports to its hub.
    if (auto mock = std::dynamic_pointer_cast<MockAdSetter>(adSetter)) mock->SetParent(gameObject());
    Internal::AdsListener::Init();
    // The hub and the subscriptions are ready before the module's Init, so events raised during
    // Init or by the first request are not missed.
    ListenForEvents();
    const AdParameters& p = AdParameters::current;
    try {
        adSetter->Init(p.appId, p.entryInterstitialAdUnitId, p.ingameInterstitialAdUnitId,
                       p.rewardedVideoAdUnitId, bannerAdUnitId);
    } catch (const Internal::AdSetupError& error) {
        // The module cannot start (a parameter it needs is missing): no ads this run.
        moduleOutcome_ = "set-up error: " + std::string(error.what());
        engine::Debug::LogError(std::string(kTag) + "set-up error, no ads this run: " + error.what());
        // With the pointer empty, Update, OnApplicationPause and OnDestroy skip the module.
        // `adSetterInitialized` has not been set yet, so the request paths stay closed too.
        adSetter.reset();
        stage_ = Stage::SetUpFailed;
        return;
    }
    // Without an entry interstitial the in-game one becomes the main one before the first requests
    // go out.
    if (!configHandler->IsEntryInterstitialEnabled()) adSetter->SwitchMainInterstitialToIngame();
    // Set only now, because RefreshSubConfig, MarkLoaderFinished and the readiness tests take it
    // as permission to use the module.
    adSetterInitialized = true;
    moduleOutcome_ = "module " + Internal::ModuleManager::moduleClassName();
    stage_ = Stage::ModuleReady;
    // Delayed requests wait for the game to ask. If it already asked while no module existed, that
    // call could not be served then, so the requests go out here.
    if (!AdParameters::current.delayInitialRequests || triedDelayedRequestsWithNoSetter) RequestInitialAds();
}

// ModuleManager looks modules up by these strings, so they must match the names the modules are
// registered under.
const char* AdManagerCore::ModuleClassName(AdHelper::MediationSource source) {
    switch (source) {
        case AdHelper::MediationSource::heyzap:
            return "QEL.Ads.Internal.HeyzapManager";
        case AdHelper::MediationSource::ironsource:
            return "QEL.Ads.Internal.IronSourceManager";
        case AdHelper::MediationSource::adMob:
            break;
    }
    return "QEL.Ads.Internal.AdMobManager";
}

void AdManagerCore::ListenForEvents() {
    // A second round of subscriptions would raise the game's events twice and schedule the retries
    // twice.
    if (hubSubscriptions_.size() > 0) return;
    auto& hub = Internal::AdsListener::events();
    AdManagerEvents* events = &events_;
    // Handlers reach the manager through this handle and test it before use. The events belong to
    // the static state in AdManagerBase, so the plain pointer to them does not depend on the
    // manager living.
    engine::Handle<AdManagerCore> self(this);
    // Passes an event on unchanged with whatever arguments it has; used for events that call for
    // no retry.
    auto relay = [&](auto& from, auto& to) {
        hubSubscriptions_ += from.Subscribe([&to](auto&&... args) { to.Raise(args...); });
    };
    // Each retry is arranged before the manager's own event, so its subscribers see it.
    hubSubscriptions_ +=
        hub.onInterstitialReceivedEvent.Subscribe([events] { events->InterstitialReceivedEvent.Raise(); });
    hubSubscriptions_ += hub.onInterstitialReceiveFailedEvent.Subscribe([self, events] {
        if (self) {
            self->ScheduleInterstitialRequest(self->secondsToRequestInterstitialOnFail);
            // Once the in-game interstitial is the main one, FirstInterstitialReadyOrTimedOut
            // holds, so a failed entry load does not keep IsInitFinished waiting for the whole
            // countdown.
            if (self->adSetter) self->adSetter->SwitchMainInterstitialToIngame();
        }
        events->InterstitialReceiveFailedEvent.Raise();
    });
    hubSubscriptions_ += hub.onInterstitialDismissedEvent.Subscribe([self, events] {
        if (self) {
            if (self->adSetter) self->adSetter->SwitchMainInterstitialToIngame();
            // A normal dismissal uses the success delay, while failed loads and failed shows use
            // the fail delay.
            self->ScheduleInterstitialRequest(self->secondsToRequestInterstitialOnSuccess);
        }
        events->InterstitialDismissedEvent.Raise();
    });
    relay(hub.onInterstitialShownEvent, events->InterstitialShownEvent);
    hubSubscriptions_ += hub.onInterstitialShowFailedEvent.Subscribe([self, events] {
        if (self) self->ScheduleInterstitialRequest(self->secondsToRequestInterstitialOnFail);
        events->InterstitialShowFailedEvent.Raise();
    });
    relay(hub.onInterstitialClickedEvent, events->InterstitialClickedEvent);
    relay(hub.onRewardedVideoReceivedEvent, events->RewardedVideoReceivedEvent);
    // Rewarded retries carry the id of the ad that failed, so other ids keep their own schedule.
    hubSubscriptions_ +=
        hub.onRewardedVideoReceiveFailedEvent.Subscribe([self, events](const std::string& id) {
            if (self) self->ScheduleRewardedRequest(id, self->secondsToRequestVideoAdOnFail);
            events->RewardedVideoReceiveFailedEvent.Raise(id);
        });
    relay(hub.onRewardedVideoShownEvent, events->RewardedVideoShownEvent);
    hubSubscriptions_ += hub.onRewardedVideoShowFailedEvent.Subscribe([self, events](const std::string& id) {
        if (self) self->ScheduleRewardedRequest(id, self->secondsToRequestVideoAdOnFail);
        events->RewardedVideoFailedToPlayEvent.Raise(id);
    });
    relay(hub.onRewardedVideoReceivedRewardEvent, events->RewardedVideoReceivedRewardEvent);
    relay(hub.onRewardedVideoFailedReceiveRewardEvent, events->RewardedVideoReceiveRewardFailedEvent);
    hubSubscriptions_ += hub.onRewardedVideoDismissedEvent.Subscribe([self, events](const std::string& id) {
        if (self) self->ScheduleRewardedRequest(id, self->secondsToRequestVideoAdOnSuccess);
        events->RewardedVideoDismissedEvent.Raise(id);
    });
    relay(hub.onRewardedVideoLeavingApplicationEvent, events->RewardedVideoLeavingAppEvent);
    relay(hub.onRewardedVideoClickedEvent, events->RewardedVideoClickedEvent);
    relay(hub.onBannerReceivedEvent, events->BannerReceivedEvent);
    // The hub's hide event reaches the game under the name collapsed.
    relay(hub.onBannerHideEvent, events->BannerCollapsedEvent);
    hubSubscriptions_ += hub.onBannerReceiveFailedEvent.Subscribe([self, events] {
        // Several failures during one delay leave a single pending request. The inner test of
        // `self` is needed as well, because the delayed call runs later, when the manager may be
        // gone.
        if (self && !self->IsInvoking(kRequestBanner))
            self->Invoke(kRequestBanner, self->secondsToRequestBannerOnFail, [self] {
                if (self) self->RequestBanner();
            });
        events->BannerReceiveFailedEvent.Raise();
    });
    relay(hub.onBannerClickedEvent, events->BannerClickedEvent);
}

// ---- marks and readiness

void AdManagerCore::MarkSceneLoaded() {
    ++sceneLoadedMarks_;
    // Before Init only the mark is counted; the countdowns need the handler's configuration.
    if (!configHandler) return;
    configHandler->firstSceneLoaded = true;
    // The time-out starts with the scene, so time spent before it does not count against the
    // download.
    downloader()->StartRemoteTimeout();
    // One countdown routine: a later mark sets the countdowns again instead of starting a
    // second routine that would count the same frames twice.
    snrTimeoutLeft = static_cast<float>(configHandler->config.snrTimeout);
    // Without custom storage the handler's `prefsReady` is true from the start, so no countdown is
    // needed.
    if (isUsingCustomPrefs)
        customPrefsTimeoutLeft = static_cast<float>(configHandler->config.customPrefsTimeout);
    if (!timeoutRoutine_.IsRunning()) timeoutRoutine_ = StartCoroutine(SceneTimeouts());
}

engine::Routine AdManagerCore::SceneTimeouts() {
    while (true) {
        // Unscaled time keeps the countdowns running while the game's time scale is 0.
        const float dt = engine::Time::unscaledDeltaTime();
        bool counted = false;
        if (!FirstInterstitialReadyOrTimedOut()) {
            // The time is over only below zero. From 5 with frames of 0.5 s, ten frames bring it
            // to exactly 0, which still waits, and the eleventh brings it to -0.5.
            snrTimeoutLeft -= dt;
            counted = true;
        }
        if (!CounterStorageReadyOrTimedOut()) {
            customPrefsTimeoutLeft -= dt;
            counted = true;
        }
        // Ends once neither condition is waiting; a later MarkSceneLoaded can start the routine
        // again.
        if (!counted) co_return;
        co_await engine::NextFrame{};
    }
}

void AdManagerCore::MarkLoaderFinished() {
    ++loaderFinishedMarks_;
    // The mark is counted in any case, but without a working module there is nothing to switch.
    if (!adSetterInitialized || !adSetter) return;
    adSetter->SwitchMainInterstitialToIngame();
    // A delayed request already pending will do the same work, so none is added beside it.
    if (IsReadyForRequests() && !adSetter->IsInterstitialLoaded() && !IsInvoking(kEnqueueInterstitialRequest))
        EnqueueInterstitialRequest();
}

// Keeps the functions without calling them; Init hands them to the handler, so this has to come
// before Init.
void AdManagerCore::SetCustomPrefsMethods(SaveFunction save, LoadFunction load) {
    isUsingCustomPrefs = true;
    customSaveDelegate = std::move(save);
    customLoadDelegate = std::move(load);
}

void AdManagerCore::MarkCustomPrefsReady() {
    if (!configHandler) return;
    configHandler->prefsReady = true;
    if (isUsingCustomPrefs) {
        // These are the two steps Init left out for custom storage, in the same order: load, then
        // count the run.
        configHandler->LoadAdPrefs();
        configHandler->IncrementSessionCounter();
    }
}

bool AdManagerCore::FirstInterstitialReadyOrTimedOut() const {
    if (snrTimeoutLeft < 0.0f) return true;
    if (adSetterInitialized && adSetter && IsConnected() && adSetter->IsInterstitialLoaded()) return true;
    // With the entry interstitial switched off there is nothing to wait for. This counts only once
    // the download has finished, because an earlier sub-configuration may still be replaced.
    if (configHandler && downloader()->IsFinished() && !configHandler->IsEntryInterstitialEnabled())
        return true;
    return adSetterInitialized && adSetter && adSetter->IsIngameInterstitialMain();
}

bool AdManagerCore::CounterStorageReadyOrTimedOut() const {
    return customPrefsTimeoutLeft < 0.0f || (configHandler && configHandler->prefsReady);
}

// No countdown in this class belongs to the configuration; the one MarkSceneLoaded starts is the
// downloader's own.
bool AdManagerCore::ConfigReadyOrTimedOut() const { return configHandler && downloader()->IsFinished(); }

bool AdManagerCore::IsInitFinished() const {
    if (!configHandler || !configHandler->IsConfigReady()) return false;
    // With ads disabled a chosen sub-configuration is enough, and no countdown holds the game
    // back.
    if (!AdsEnabled()) return true;
    return FirstInterstitialReadyOrTimedOut() && CounterStorageReadyOrTimedOut() && ConfigReadyOrTimedOut();
}

// ---- test mode, status

void AdManagerCore::SetTestMode(bool option) {
    // Starting from default parameters clears everything except the two flags and the three tests,
    // ad unit ids included. The module received its ids at its own Init, and `bannerAdUnitId`
    // keeps its value.
    AdParameters fresh;
    fresh.debugAdsEnabled = option;
    fresh.logsEnabled = option;
    // Without these the next connectivity or age test would have nothing to ask.
    fresh.isConnected = AdParameters::current.isConnected;
    fresh.ageTagFinished = AdParameters::current.ageTagFinished;
    fresh.consentFinished = AdParameters::current.consentFinished;
    AdParameters::current = fresh;
    Internal::AdUtils::SetDebugAdsSettings();
}

bool AdManagerCore::IsTestMode() { return AdParameters::current.debugAdsEnabled; }

bool AdManagerCore::IsConnected() { return AdHelper::IsConnected(); }

std::string AdManagerCore::currentLocale() const {
    return configHandler ? configHandler->currentLocale : std::string();
}

// Can be called at any stage: parts that need the handler or the module are left out while these
// do not exist.
std::string AdManagerCore::GetDebugString() const {
    std::string out;
    out += std::string("stage: ") + StageName(stage_) + "\n";
    if (!moduleOutcome_.empty()) out += "module step: " + moduleOutcome_ + "\n";
    out += std::string("configuration: ") + (configHandler ? "present" : "none") + "\n";
    if (configHandler) out += downloader()->GetDebugString();
    out += "locale: " + currentLocale() + "\n";
    if (configHandler) {
        const Internal::AdConfig& config = configHandler->config;
        // Shows the value last read or written, so after a missing module it names the fallback
        // and not the configured source.
        out += "ad source: " + std::string(AdHelper::Name(AdHelper::mediationSource)) + "\n";
        std::string versions;
        // Taken from the configuration and not from preferences, so the extra 0 of the stored form
        // does not appear.
        for (int v : config.appVersionNoAds) versions += std::to_string(v) + ",";
        out += "versions without ads: " + versions + "\n";
        out += "content rating: " + config.maxAdContentRating + "\n";
        out += "remote time-out left: " + Seconds(downloader()->RemoteTimeoutLeft()) + "\n";
    }
    out += "first interstitial time-out left: " + Seconds(snrTimeoutLeft) + "\n";
    out += "counter storage time-out left: " + Seconds(customPrefsTimeoutLeft) + "\n";
    out += std::string("version excluded: ") + (AdHelper::currentAppVersionNoAds ? "yes" : "no") + "\n";
    out += std::string("ads enabled: ") + (AdsEnabled() ? "yes" : "no") + "\n";
    out += std::string("mock module: ") + (engine::Application::isEditor() ? "yes" : "no") + "\n";
    out += std::string("requests ready: ") + (isRequestingReady ? "yes" : "no") +
           ", delayed asked early: " + (triedDelayedRequestsWithNoSetter ? "yes" : "no") + "\n";
    out += "request queue:";
    for (const RequestContainer& request : adRequestQueue)
        out += request.requestType == RequestType::Interstitial ? " interstitial"
                                                                : " rewarded " + std::to_string(request.adSlot);
    // The request in progress stays at the front of the queue, giving for example " interstitial
    // rewarded 2 (the first being worked on)".
    out += requestingAds && !adRequestQueue.empty() ? " (the first being worked on)\n" : "\n";
    if (configHandler) out += configHandler->GetDebugString();
    if (adSetterInitialized && adSetter) out += adSetter->GetDebugString();
    return out;
}

// ---- frame, pause, destruction

void AdManagerCore::Update() {
    // Runs as soon as a module exists; before that, and after a set-up error, the pointer is empty
    // and the frame does nothing here.
    if (adSetter) adSetter->Tick();
}

void AdManagerCore::OnApplicationPause(bool paused) {
    if (adSetter) adSetter->SetPaused(paused);
}

void AdManagerCore::OnDestroy() {
    // Goes first because AdManagerBase marks the application as quitting here, so a call to
    // Instance() during the module's shutdown cannot make a new manager.
    OnDestroyInternal();
    if (adSetter) adSetter->Shutdown();
}

}  // namespace QEL::Ads
