#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"
#include "game/ads/mediation/AdConfig.h"
#include "game/ads/mediation/AdConfigHandler.h"
#include "game/ads/mediation/AdHelper.h"
#include "game/ads/mediation/AdManagerEvents.h"
#include "game/ads/mediation/AdParameters.h"
#include "game/ads/mediation/AgeTagManager.h"
#include "game/ads/mediation/IAdSetter.h"

namespace QEL::Ads {

// The ad manager's life cycle, shared by every concrete manager (AdManagerBase<T> adds the
// one instance and the events of each). Init loads the ad configuration, then the age
// gate's, waits until the age question is settled and then takes the mediation step. All on
// the main thread.
class AdManagerCore : public engine::Behaviour {
public:
    using SaveFunction = Internal::AdConfigHandler::SaveFunction;
    using LoadFunction = Internal::AdConfigHandler::LoadFunction;

    // How far the start has come.
    enum class Stage {
        NotStarted,
        WaitingForConfig,
        WaitingForAgeConfig,
        WaitingForAge,
        // The age is settled; the consent step has not ended yet.
        WaitingForConsent,
        // The running version is among the versions without ads: nothing more this run.
        VersionExcluded,
        // The age is settled and the version may show ads, but no mediation module could be
        // loaded: no ads for the rest of the run.
        NoModule,
        // The module is made, the hub bound and the module initialised.
        ModuleReady,
        // A set-up error (a missing parameter): no ads this run.
        SetUpFailed,
    };

    // The concrete manager builds its parameters and calls Init(AdParameters).
    virtual void Init() = 0;
    // Subscribes the manager's relays to the hub's events, once.
    virtual void ListenForEvents();

    // The configuration's download address, when the parameters wait for one; a malformed
    // address is ignored. Starts the download either way.
    void SetConfigUrl(const std::string& url);
    // Counters through the game's functions; before Init.
    void SetCustomPrefsMethods(SaveFunction save, LoadFunction load);
    void MarkCustomPrefsReady();
    // A scene has loaded behind the loading screen / the loading screen is done.
    void MarkSceneLoaded();
    void MarkLoaderFinished();

    bool IsAgeTagManagerReady() const { return ageTagReady; }
    bool IsInitFinished() const;
    float InitProgress() const { return initProgress; }
    bool FirstInterstitialReadyOrTimedOut() const;
    bool CounterStorageReadyOrTimedOut() const;
    bool ConfigReadyOrTimedOut() const;

    // Test ads; the connectivity and age tests of the parameters in force are kept.
    static void SetTestMode(bool option);
    static bool IsTestMode();
    static bool IsConnected();
    void SetMaxAdContentRating(AdHelper::AdContentFiltering rating);
    std::string GetDebugString() const;

    // ---- show rules; every conjunction is tested left to right and stops at the first false term.
    // False once the running version was found among the versions without ads.
    virtual bool AdsEnabled() const;
    bool IsInterstitialReady() const;
    bool CanFetchToShowEntryInterstitial() const;
    bool CanShowEntryInterstitial() const;
    bool TryShowEntryInterstitial();
    bool CanShowInGameInterstitial(const std::string& trigger) const;
    bool CanFetchToShowInGameInterstitial(const std::string& trigger) const;
    // Shows an interstitial when the trigger is listed, the counters allow it, the device is
    // connected and one is ready; the show's outcome comes later as the events.
    bool ShowInGameInterstitial(const std::string& trigger);
    virtual bool IsRewardedVideoReady(int adSlot);
    // Shows the slot's video when connected and lowers the counters a video lowers, without a
    // readiness test (callers make it); the outcome comes as the rewarded events.
    virtual void ShowRewardedVideo(int adSlot);
    void CreateStandardBanner();
    void DestroyBanner();
    void IncrementCountersForTrigger(const std::string& triggerName, int amount);
    std::optional<std::string> GetRewardedVideoAdUnitId(int adSlot) const;
    int GetRewardedVideoAdSlot(const std::string& adUnitId) const;
    int GetSnrIngameTimeout() const;
    int GetSnrRewardedTimeout() const;

    // ---- request queue
    enum class RequestType { Interstitial = 0, Rewarded = 1 };
    struct RequestContainer {
        RequestContainer(RequestType type, int slot) : requestType(type), adSlot(slot) {}
        explicit RequestContainer(RequestType type) : requestType(type), adSlot(0) {}
        bool operator==(const RequestContainer&) const = default;
        RequestType requestType;
        int adSlot;
    };
    // The module is initialised and the first requests are out (or are not held back).
    bool IsReadyForRequests() const;
    // For parameters that hold the first requests back: issues them now, or at the module's
    // initialisation when it is not there yet.
    void StartDelayedRequests();
    // The names of the delayed calls, in game time.
    static constexpr const char* kEnqueueInterstitialRequest = "EnqueueInterstitialRequest";
    static constexpr const char* kEnqueueRewardedRequest = "EnqueueRewardedRequest";
    static constexpr const char* kRequestBanner = "RequestBanner";
    const std::vector<RequestContainer>& adRequests() const { return adRequestQueue; }
    bool requestingAdsNow() const { return requestingAds; }
    const std::vector<int>& slotsWaitingForRequest() const { return tempAdSlots; }
    // The retry delays, in seconds of game time.
    float interstitialRetryAfterClose() const { return secondsToRequestInterstitialOnSuccess; }
    float interstitialRetryAfterFailure() const { return secondsToRequestInterstitialOnFail; }
    float rewardedRetryAfterClose() const { return secondsToRequestVideoAdOnSuccess; }
    float rewardedRetryAfterFailure() const { return secondsToRequestVideoAdOnFail; }

    Stage stage() const { return stage_; }
    static const char* StageName(Stage stage);
    // How the module step ended: "module <class>", or why there is none; empty before it.
    const std::string& moduleOutcome() const { return moduleOutcome_; }
    // The module class of a mediation source, and of the mock module on a development host.
    static const char* ModuleClassName(AdHelper::MediationSource source);
    static constexpr const char* kMockModuleClassName = "QEL.Ads.MockAdSetter";
    std::string currentLocale() const;
    Internal::AdConfigHandler* configHandlerComponent() const { return configHandler.Get(); }
    float snrTimeoutRemaining() const { return snrTimeoutLeft; }
    float customPrefsTimeoutRemaining() const { return customPrefsTimeoutLeft; }
    int sceneLoadedMarks() const { return sceneLoadedMarks_; }
    int loaderFinishedMarks() const { return loaderFinishedMarks_; }

    // The age-tag component, on the manager's object from Init on.
    engine::Handle<AgeTagManager> ageTagManager;

    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

protected:
    explicit AdManagerCore(AdManagerEvents& events) : events_(events) {}

    void Init(const AdParameters& adParameters);
    // The start cannot be made (a set-up error, logged): no ads this run, and the age question
    // is still answered from the cache or the built-in configuration, so start-up goes on.
    void InitWithoutAds(const std::string& why);
    virtual void OnDestroyInternal() = 0;

    void SetConfig(const Internal::AdConfig& config);
    // The age configuration's rating, when it is a rating key, becomes the application's.
    void CheckESRB();
    void RefreshSubConfig();
    // Ask the module at once, outside the queue.
    void RequestRewardedVideo(int adSlot);
    void RequestInterstitialVideo();
    bool ShowInGameInterstitialNoConfig();
    int GetCounterValue(const std::string& name) const;

    std::string mockLocale = "en-GB";

    std::shared_ptr<Internal::IAdSetter> adSetter;
    bool adSetterInitialized = false;
    bool ageTagReady = false;
    engine::Handle<Internal::AdConfigHandler> configHandler;
    std::string bannerAdUnitId;
    bool isUsingCustomPrefs = false;
    SaveFunction customSaveDelegate;
    LoadFunction customLoadDelegate;
    float snrTimeoutLeft = 0.0f;
    float customPrefsTimeoutLeft = 0.0f;
    bool isRequestingReady = false;
    bool triedDelayedRequestsWithNoSetter = false;
    float secondsToRequestInterstitialOnSuccess = 2.0f;
    float secondsToRequestInterstitialOnFail = 10.0f;
    float secondsToRequestVideoAdOnSuccess = 2.0f;
    float secondsToRequestVideoAdOnFail = 10.0f;
    float secondsToRequestBannerOnFail = 10.0f;
    std::vector<RequestContainer> adRequestQueue;
    bool requestingAds = false;
    float secondsForRequestTimeout = 3.0f;
    float secondsBetweenQueuedRequests = 1.0f;
    std::vector<int> tempAdSlots;
    float initProgress = 0.0f;

private:
    engine::Routine ConfigurationWait();
    engine::Routine SceneTimeouts();
    void InitializeMediationSource();
    void RequestInitialAds();
    void EnqueueInterstitialRequest();
    void EnqueueRewardedRequest();
    void EnqueueAdRequest(RequestContainer reqCont);
    engine::Routine RequestWorker();
    // A rewarded retry: the unit's slot waits (once) for the delayed request.
    void ScheduleRewardedRequest(const std::string& adUnitId, float delaySeconds);
    void ScheduleInterstitialRequest(float delaySeconds);
    void RequestBanner();
    engine::Routine BannerWait();
    bool ShowInterstitial();
    // The show's three steps once a rule has held.
    void ShowIngameInterstitialNow();
    Internal::AdConfigDownloader* downloader() const;

    AdManagerEvents& events_;
    engine::SubscriptionBag hubSubscriptions_;
    std::string moduleOutcome_;
    Stage stage_ = Stage::NotStarted;
    engine::RoutineHandle timeoutRoutine_;
    int sceneLoadedMarks_ = 0;
    int loaderFinishedMarks_ = 0;
};

}  // namespace QEL::Ads
