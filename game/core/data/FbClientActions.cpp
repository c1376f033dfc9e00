/*
 * Defines the hub's static events and the reset that empties them. One macro list drives both
 * jobs, so an event's definition and its clearing cannot drift apart. The reset is registered with
 * the engine during static initialization, with no call needed from elsewhere.
 */
#include "game/core/data/FbClientActions.h"

#include "engine/core/StaticReset.h"

// Defined here, not inline in the header, so that any use of the hub links this file and
// with it the reset below.
#define KORDAVIN_HUB_EVENTS(X)          \
    X(OnDownloadUserData)               \
    X(OnDownloadUserDataFail)           \
    X(OnUpdateCurrencySuccess)          \
    X(OnUpdateBoosters)                 \
    X(OnUseBooster)                     \
    X(OnBotUseBooster)                  \
    X(OnLostMatchSuccess)               \
    X(OnFinishMatchSuccess)             \
    X(OnAddLootboxSuccess)              \
    X(OnAddLootboxFail)                 \
    X(OnStartOpeningLootboxSuccess)     \
    X(OnStartOpeningLootboxFail)        \
    X(OnOpenLootboxSuccess)             \
    X(OnOpenLootboxFail)                \
    X(OnOpenLootboxWithHardSuccess)     \
    X(OnOpenLootboxWithHardFail)        \
    X(OnUpgradeBikePartSuccess)         \
    X(OnUpgradeBikePartFailed)          \
    X(OnEquipBikePartSuccess)           \
    X(OnEquipBikePartFailed)            \
    X(OnTryEnterChampionshipSuccess)    \
    X(OnTryEnterChampionshipFailed)     \
    X(OnEnterChampionshipSuccess)       \
    X(OnEnterChampionshipFailed)        \
    X(OnGetBotInfoSuccess)              \
    X(OnGetBotInfoFailed)               \
    X(OnGetOpponentInfoSuccess)         \
    X(OnGetOpponentInfoFailed)          \
    X(OnCollectDailyRewardSuccess)      \
    X(OnCollectDailyRewardFail)         \
    X(OnCollectAdDailyRewardSuccess)    \
    X(OnReceiveUserAdStreakDataSuccess) \
    X(OnReceiveUserAdStreakDataFailed)  \
    X(OnBuySpecialPackSuccess)          \
    X(OnSetCurrentPreset)               \
    X(OnEnterJumpEventSuccess)          \
    X(OnWatchJumpEventAdSuccess)        \
    X(OnWatchBoostersAdSuccess)         \
    X(OnReceiveRewardsSuccess)

// decltype takes each event's type from the header, so payload types are written only there.
// OnSetCurrentPreset, for instance, expands to the definition of an Event<std::int32_t>. An event
// declared in the header but left out of the list would fail to link when used.
#define KORDAVIN_DEFINE_EVENT(name) decltype(FbClientActions::name) FbClientActions::name;
KORDAVIN_HUB_EVENTS(KORDAVIN_DEFINE_EVENT)
#undef KORDAVIN_DEFINE_EVENT

void FbClientActions::Reset() {
#define KORDAVIN_CLEAR_EVENT(name) name.Clear();
    // Expands to one Clear call per listed event; the events themselves stay usable for new
    // subscriptions.
    KORDAVIN_HUB_EVENTS(KORDAVIN_CLEAR_EVENT)
#undef KORDAVIN_CLEAR_EVENT
}

namespace {
// The constant exists for its initializer's side effect. It stands after the event definitions,
// because objects in one source file are initialized in the order they are defined.
const bool registered = engine::RegisterStaticReset(&FbClientActions::Reset);
}  // namespace
