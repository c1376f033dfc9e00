#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "sdk/ads/AdTypes.h"

namespace sdk::ads {

// The network's start: the configuration every request is made under, and the SDK's
// initialisation. Main thread.
class MobileAds {
public:
    static void SetRequestConfiguration(const RequestConfiguration& configuration);
    static RequestConfiguration GetRequestConfiguration();
    // `done` comes like any answer of the network, on a later frame.
    static void Initialize(std::function<void()> done);
};

// What a full-screen ad tells about itself once it is held. A handler may be replaced or
// removed at any time; the network calls the one set when the moment comes.
class FullScreenAd {
public:
    explicit FullScreenAd(std::string unitId) : unitId_(std::move(unitId)) {}
    virtual ~FullScreenAd() = default;
    FullScreenAd(const FullScreenAd&) = delete;
    FullScreenAd& operator=(const FullScreenAd&) = delete;

    const std::string& unitId() const { return unitId_; }
    void OnAdFullScreenContentOpened(std::function<void()> handler);
    void OnAdFullScreenContentClosed(std::function<void()> handler);
    void Destroy();
    bool destroyed() const;
    bool shown() const;

protected:
    // Marks the ad shown; false when it cannot be (shown before, or destroyed).
    bool BeginShow();
    void Opened() const;
    void Closed() const;

private:
    std::string unitId_;
    mutable std::mutex mutex_;
    std::function<void()> opened_;
    std::function<void()> closed_;
    bool shown_ = false;
    bool destroyed_ = false;
};

class InterstitialAd final : public FullScreenAd, public std::enable_shared_from_this<InterstitialAd> {
public:
    // `done(ad, nullptr)` with a filled ad, `done(nullptr, error)` when none came; the error
    // lives only during the call.
    using LoadCallback = std::function<void(std::shared_ptr<InterstitialAd>, const LoadAdError*)>;

    using FullScreenAd::FullScreenAd;
    static void Load(const std::string& unitId, const AdRequest& request, LoadCallback done);
    // Opens the ad; a refused show opens nothing and says nothing.
    void Show();
};

class RewardedAd final : public FullScreenAd, public std::enable_shared_from_this<RewardedAd> {
public:
    using LoadCallback = std::function<void(std::shared_ptr<RewardedAd>, const LoadAdError*)>;

    using FullScreenAd::FullScreenAd;
    static void Load(const std::string& unitId, const AdRequest& request, LoadCallback done);
    // False once shown or destroyed, or when the network would refuse the show now.
    bool CanShowAd() const;
    void Show(std::function<void(const Reward&)> onUserEarnedReward);
};

// A banner in place on the screen.
class BannerView final : public std::enable_shared_from_this<BannerView> {
public:
    BannerView(std::string unitId, AdSize size, int position)
        : unitId_(std::move(unitId)), size_(size), position_(position) {}

    void OnBannerAdLoaded(std::function<void()> handler);
    // The error is none when the network gives no reason.
    void OnBannerAdLoadFailed(std::function<void(const LoadAdError*)> handler);
    void LoadAd(const AdRequest& request);
    void Show();
    void Hide();
    void Destroy();

    const std::string& unitId() const { return unitId_; }
    AdSize size() const { return size_; }
    int position() const { return position_; }
    bool visible() const;

private:
    std::string unitId_;
    AdSize size_;
    int position_;
    mutable std::mutex mutex_;
    std::function<void()> loaded_;
    std::function<void(const LoadAdError*)> failed_;
    bool visible_ = true;
    bool destroyed_ = false;
};

}  // namespace sdk::ads
