#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/StaticReset.h"
#include "engine/core/Transform.h"
#include "game/services/rater/AppRaterController.h"
#include "game/services/rater/RaterTypes.h"

namespace QEL::Rater {

// What every rater shares, apart from its type: the player's answers, the rated flag, the
// store page and the skip counter in the preferences.
class RaterBaseCommon : public engine::Behaviour {
public:
    static constexpr const char* SkippedTimesPrefsKey = "RaterSkips";
    static constexpr int DisabledBySkipsValue = -1;

    static int MaxSkips() { return AppRaterController::MaxSkipsToDisable(); }
    static const std::string& ReviewUrl() { return AppRaterController::ReviewUrl(); }
    static int RaterWindowVariant() { return AppRaterController::RaterWindowVariant(); }
    static const std::string& RaterFeedbackMail() { return AppRaterController::RaterFeedbackMail(); }
    static int RateRewardSoft() { return AppRaterController::RateRewardSoft(); }
    static int RateRewardHard() { return AppRaterController::RateRewardHard(); }

    // The standard set-up: the skip counter, the two rating hooks, the controller's start,
    // the four conditions (each game value must reach its configured minimum) and the
    // window's readiness and launch hooks.
    void Init(std::function<int()> sessionGetter, std::function<int()> gameCounterGetter,
              std::function<int()> gameBalanceGetter, std::function<int()> wonInARowGetter,
              std::function<bool()> canLaunchWindowFunc, std::function<void()> launchWindowAction);

    void SetAnalyticsAction(std::function<void(const std::string&, const std::string&)> action) {
        analyticsAction = std::move(action);
    }
    void SetParent(engine::Transform* parent);

    bool CanShow(std::string_view trigger) const {
        return AppRaterController::CanShowRaterForTrigger(trigger) == RaterShowResult::Ok;
    }
    bool Show(std::string_view trigger) { return AppRaterController::ShowAppRater(trigger); }

    // The window's three answers.
    void NoAction();
    void LowAction();
    void HighAction();

    bool HasRatedAlready() const;
    bool HasSkippedTooMuchTimes() const { return skips == DisabledBySkipsValue; }
    // The store page; a configured link that is not one gives way to the build's.
    void OpenReviewURL();
    void ReportToAnalytics(RaterResult result);
    void Save();
    void Load();

    void SetConfigUrlOverride(std::string url) { AppRaterController::SetConfigUrlOverride(std::move(url)); }
    void SetConfigOverride(std::string_view json, std::string_view source) {
        AppRaterController::SetConfigOverride(json, source);
    }
    RaterShowResult GetDebugResultForTrigger(std::string_view trigger) const {
        return AppRaterController::CanShowRaterForTrigger(trigger);
    }
    std::string GetDebugString() const;

    void OnApplicationPause(bool paused) override;

    int skips = 0;
    bool ratedHighAndMinimized = false;
    std::function<void(const std::string&, const std::string&)> analyticsAction;
};

// The base of a game's rater; T is the derived class. The one rater is made on first use,
// on an object "StandardRater" that survives scene changes. The derived class's Init hands
// over its configuration (if any) and then runs the standard set-up.
template <class T>
class StandardRaterBase : public RaterBaseCommon {
public:
    static T* Instance() {
        auto& slot = Slot();
        if (!slot) {
            engine::GameObject& object = engine::GameObject::Create("StandardRater");
            engine::DontDestroyOnLoad(&object);
            slot = engine::Handle<T>(object.AddComponent<T>());
        }
        return slot.Get();
    }

    virtual void Init() = 0;
    using RaterBaseCommon::Init;

private:
    static engine::Handle<T>& Slot() {
        static engine::Handle<T> slot;
        [[maybe_unused]] static const bool registered = engine::RegisterStaticReset([] { slot.Reset(); });
        return slot;
    }
};

}  // namespace QEL::Rater
