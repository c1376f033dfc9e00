#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/MainThreadDispatcher.h"
#include "game/core/data/PrefsData.h"
#include "sdk/backend/Functions.h"

struct BikePart;
struct BikePartsSoft;
struct BoosterAdReturnData;
struct BoostersReturnData;
struct BotRecordingData;
struct ChampionshipEnterData;
struct CollectAdDailyRewardData;
struct CollectRewardData;
struct Currency;
struct Lootbox;
struct OpenLootboxReturnData;
struct TutorialLootboxTime;
struct UserAdStreakData;
struct DivisionReturnData;
struct EnterChampionshipResult;
struct EventRewardReturnData;
struct JumpEventWatchAdReturnData;
struct LeaderboardUsers;
struct MatchResultPlayers;
struct MatchReward;
struct OpponentInfoFirebase;
struct RewardsReturnData;

namespace QEL::Firebase::Core {

// A reply text read into an operation's reply, or why it could not be.
template <class Reply>
struct ParsedReply {
    std::optional<Reply> value;
    std::string error;

    static ParsedReply Ok(Reply reply) { return ParsedReply{std::move(reply), {}}; }
    static ParsedReply Fail(std::string why) { return ParsedReply{std::nullopt, std::move(why)}; }
};

// Everything one call needs, built on the caller's thread before the call starts.
template <class Reply>
struct CallSteps {
    // The cloud function, exactly as spelled.
    std::string function;
    // none: the call carries no data (not the same as an empty text).
    std::optional<std::string> payload;

    // Worker thread: reads the reply text (empty when the result has no data value).
    std::function<ParsedReply<Reply>(const std::string& text)> parse;
    // Worker thread: the line passed to Log once a reply arrived; none for no line.
    std::function<std::string(const std::string& text)> replyLogLine;
    // The text the fail steps get for a reply that does not parse: the text itself unless set.
    std::function<std::string(const std::string& text, const std::string& error)> unparsedText;

    // Main thread, in this order on success: the analytics bookings, then the success
    // event and the caller's callback (callback first where the operation says so),
    // then the closing steps.
    std::vector<std::function<void(const Reply&)>> analytics;
    std::function<void(const Reply&)> successEvent;
    std::function<void(const Reply&)> onSuccess;
    bool callbackBeforeEvent = false;
    std::vector<std::function<void(const Reply&)>> closing;

    // Main thread, in this order on failure.
    std::function<void(const std::string&)> failEvent;
    std::function<void(const std::string&)> onFail;
};

// The static client through which the game sends every game action to the backend.
// Each operation starts its call and returns at once; its outcome reaches the hub and
// the caller later, always on the main thread:
//   caller's thread: the payload is built and the call started;
//   worker thread:   the outcome is tested (faulted, canceled, else the reply is parsed)
//                    and the delivery queued on the main-thread dispatcher;
//   main thread:     bookings, event and callback, in the order of the operation.
// Failures carry "task faulted", "task canceled" or the reply text that did not parse;
// the backend's own error code and message are not passed on.
class FbFunctions {
public:
    static inline const std::string kTaskFaulted = "task faulted";
    static inline const std::string kTaskCanceled = "task canceled";

    // Binds the functions client to the backend SDK's default instance (main thread,
    // once the SDK's dependencies are checked). A second call binds it again.
    static void Init();
    static bool IsBound();

    // The class's debug log: prints nothing unless a sink is set (any thread).
    static void Log(std::string_view message);
    static void SetLogSink(std::function<void(const std::string&)> sink);

    // Starts one call with the steps of the common convention. Operations are built on it.
    template <class Reply>
    static void Run(CallSteps<Reply> steps);

    using OnFailAction = std::function<void(const std::string&)>;

    // ---- account and content

    // "OnPlayerLoginV3": the whole profile, sent the encrypted jump-event configuration.
    // The sign-in calls it from the thread its own sign-in completed on.
    static void PlayerLogin(std::function<void(std::shared_ptr<PrefsData>)> OnSuccess, OnFailAction OnFail);
    // "OnSecureAccount": the whole profile of the secured account; `oldUSerId` is the
    // user id signed in before the provider sign-in, or empty.
    static void SecureAccount(const std::string& oldUSerId,
                              std::function<void(std::shared_ptr<PrefsData>)> OnSuccess, OnFailAction OnFail);
    // "OnSetPlayerName": sends the display name unless that same name was sent already.
    // Reports nothing.
    static void SetPlayerName(const std::string& name);
    // "OnDownloadContentV5": newer content as JSON text, or an empty text when the
    // content on the device is current.
    static void DownloadContent(bool isLocalValid, std::int32_t localContentVersion,
                                std::function<void(const std::string&)> OnSuccess, OnFailAction OnFail);

    // ---- tutorial, preset and social calls
    // Fire and forget: each sends "OnSetTutorialStep" three times, one after the other.
    static void SetTutorialStep(int currentStep);
    static void SetTutorialFinished();
    // Links the social user id and the display name (URL-escaped) to the account.
    static void SetFacebookId(const std::string& id);
    static void SetCurrentPreset(int preset, std::function<void(int)> OnSuccess,
                                 std::function<void(const std::string&)> OnFail);
    static void GetFacebookNames(std::function<void(const std::string&)> OnSuccess,
                                 std::function<void(const std::string&)> OnFail);
    // The escape of a URL query value, on the text's UTF-8 bytes.
    static std::string EscapeName(std::string_view name);

    // ---- duel calls
    // "AddBotRecordingDataV2": uploads the own recorded ride, fire and forget. Writes the
    // remote bots configuration's version and flag into `data` first; the caller may drop
    // the record as soon as this returns. Nothing waits for the answer, and a failed
    // upload is dropped without a message or a retry.
    static void SendBotRecordingData(BotRecordingData& data);
    // "TryEnterChampionshipV2": whether the player may enter, whether this ride is to be
    // recorded, and how long to wait for an opponent. Writes the remote bots version and
    // slower-ride flag and the maps version into `data` before sending it.
    static void TryEnterChampionship(ChampionshipEnterData& data,
                                     std::function<void(const EnterChampionshipResult&)> OnSuccess,
                                     OnFailAction OnFail);
    // "OnGetBotInfoV5": another player's recorded ride for the championship and map of
    // `data`, read by the recording reader against them (any other ride is refused).
    // Writes the test group, the bots version and the championship's league chance into
    // `data` first; a championship with no chance listed sends zero bounds.
    static void GetBotInfo(ChampionshipEnterData& data,
                           std::function<void(const BotRecordingData&)> OnSuccess, OnFailAction OnFail);
    // "OnGetOpponentInfo": the profile of an opponent with a backend user id.
    static void GetOpponentInfo(const std::string& firebaseId,
                                std::function<void(const OpponentInfoFirebase&)> OnSuccess,
                                OnFailAction OnFail);
    // "EnterChampionship": confirms the entry. A reply of false is a success with false;
    // a reply that is not a boolean text fails with that text (empty for no value).
    static void EnterChampionship(std::int32_t championshipId, std::function<void(bool)> OnSuccess,
                                  OnFailAction OnFail);
    // Sends nothing and completes at once with an empty text.
    static std::string OnSendTutorialBotRecordingData(const BotRecordingData& data);

    // ---- match result calls
    // Both read the reward with the engine's field-name utility (missing keys and values of
    // the wrong type read as defaults; a reply that is not a JSON object fails), book the
    // reward's soft total before the success event, pass their payload and reply to Log
    // only, and share the fail event OnAddLootboxFail.
    // "OnFinishMatchV2": the results as they stand sorted, the winner first.
    static void FinishMatch(const MatchResultPlayers& matchResult,
                            std::function<void(const MatchReward&)> OnSuccess, OnFailAction OnFail);
    // "OnLostMatchV2": carries no data at all.
    static void LostMatch(std::function<void(const MatchReward&)> OnSuccess, OnFailAction OnFail);

    // ---- garage calls
    // "OnUpgradeBikePart": the soft left and the whole record of the upgraded part's type.
    static void UpgradeBikePart(const BikePart& partToBuy, std::function<void(const BikePartsSoft&)> OnSuccess,
                                OnFailAction OnFail);
    // "OnEquipBikePart": the part now equipped.
    static void EquipBikePart(const BikePart& partToEquip, std::function<void(const BikePart&)> OnSuccess,
                              OnFailAction OnFail);

    // ---- lootbox calls
    // The tutorial variants raise the events of their regular calls and book nothing.
    // "OnStartOpeningLootboxV2": sends the slot with the encrypted opening-time section.
    static void StartOpeningLootbox(std::int32_t lootboxIndex,
                                    std::function<void(const std::vector<Lootbox>&)> OnSuccess,
                                    OnFailAction OnFail);
    // "OnStartOpeningTutorialLootbox": sends the record as the caller set it.
    static void StartOpeningTutorialLootbox(const TutorialLootboxTime& tutorialLootboxTime,
                                            std::function<void(const std::vector<Lootbox>&)> OnSuccess,
                                            OnFailAction OnFail);
    // "OnOpenLootboxV2": sends the slot as decimal text; books the reply's hard, then soft.
    static void OpenLootbox(std::int32_t lootboxIndex, std::function<void(const OpenLootboxReturnData&)> OnSuccess,
                            OnFailAction OnFail);
    // "OnOpenLootboxWithHardV3": books only the crate's hard as a gain (the price is booked
    // by the crate screen before the call), then the reply's soft.
    static void OpenLootboxWithHard(std::int32_t lootboxIndex,
                                    std::function<void(const OpenLootboxReturnData&)> OnSuccess,
                                    OnFailAction OnFail);
    // "OnOpenTutorialLootbox" / "OnOpenTutorialLootboxWithHard": send the remote tutorial
    // crate's definition with the slot.
    static void OpenTutorialLootbox(std::int32_t lootboxIndex,
                                    std::function<void(const OpenLootboxReturnData&)> OnSuccess,
                                    OnFailAction OnFail);
    static void OpenTutorialLootboxWithHard(std::int32_t lootboxIndex,
                                            std::function<void(const OpenLootboxReturnData&)> OnSuccess,
                                            OnFailAction OnFail);

    // ---- daily reward and ad streak calls
    // "OnCollectDailyReward": sends the encrypted daily-rewards section.
    static void CollectDailyReward(std::function<void(const CollectRewardData&)> OnSuccess, OnFailAction OnFail);
    // "OnCollectAdDailyReward": the same payload; the gain is booked among the ad gains and
    // again among the game gains. Shares the daily reward's fail event.
    static void CollectAdDailyReward(std::function<void(const CollectAdDailyRewardData&)> OnSuccess,
                                     OnFailAction OnFail);
    // "OnSetAdStreakWatched": sends the encrypted ad-streak section.
    static void SetAdStreakWatched(std::function<void(const UserAdStreakData&)> OnSuccess, OnFailAction OnFail);
    // "ClaimAdStreakReward": books as the ad daily reward does, raises the daily reward's
    // success event and has no fail event of its own.
    static void ClaimAdStreakReward(std::int32_t id, std::function<void(const CollectRewardData&)> OnSuccess,
                                    OnFailAction OnFail);

    // ---- ad reward and hard-currency calls (none raises a fail event)
    // "TryToWatchAd": a reply of true or false both call OnSuccess(true); the backend's
    // refusal is not the client's to enforce. Any other text fails with that text.
    static void TryToWatchAd(const std::string& adId, std::function<void(bool)> OnSuccess, OnFailAction OnFail);
    // "AddRewardFromAd": the new totals; books nothing.
    static void AddRewardFromAd(const std::string& adId, std::function<void(const Currency&)> OnSuccess,
                                OnFailAction OnFail);
    // "AddLootboxTimeFromAd": the crate slots after the speed-up.
    static void AddLootboxTimeFromAd(const std::string& adId,
                                     std::function<void(const std::vector<Lootbox>&)> OnSuccess,
                                     OnFailAction OnFail);
    // "OnAddRateReward": carries no data; books the hard, then the soft totals.
    static void AddRewardForRate(std::function<void(const Currency&)> OnSuccess, OnFailAction OnFail);
    // "OnPurchaseWithHard": sends the row's iapId; books the hard total.
    static void PurchaseWithHard(const std::string& iapId, std::function<void(const Currency&)> OnSuccess,
                                 OnFailAction OnFail);

    // ---- division calls
    // All four stand behind the division gate (divisions switched on remotely and the
    // player's best championship reaching the starting league). A closed gate sends
    // nothing and answers on a later drain of the main-thread queue, never before the
    // call returns; with divisions switched on it also passes a line to Log first.
    // "OnJoinDivision" with the player's name: every outcome, failures too, reaches
    // Response as a text.
    static void JoinDivision(std::function<void(const std::string&)> Response);
    // "OnGetDivisionData": every outcome reaches OnComplete; a failure is a fresh record
    // whose `error` says what went wrong.
    static void GetDivisionData(std::function<void(const DivisionReturnData&)> OnComplete);
    // "OnReceiveDivisionReward": books the new hard and soft totals, then raises
    // OnReceiveRewardsSuccess, then calls OnSuccess.
    static void ReceiveDivisionReward(std::function<void(const RewardsReturnData&)> OnSuccess,
                                      OnFailAction OnFail);
    // "OnGetGlobalRanks": the global leaderboard.
    static void GetGlobalRanks(std::function<void(const LeaderboardUsers&)> OnSuccess, OnFailAction OnFail);

    // ---- jump event and booster calls
    // None of the six raises a fail event: a failure reaches OnFail alone and changes nothing.
    // "OnEnterJumpEvent": spends one jump attempt. Any boolean text is a success (its value
    // is not used); OnSuccess runs before OnEnterJumpEventSuccess, so the caller has taken
    // the attempt off the profile by the time the badge reads it.
    static void EnterJumpEvent(std::function<void()> OnSuccess, OnFailAction OnFail);
    // "OnPlayerLandedInJumpEvent": reports a landed jump with the encrypted difficulties and
    // gets the crate won with the new profile, which the caller installs (no event). A reply
    // without a profile fails, so that nothing installs an empty one.
    static void PlayerLandedInJumpEvent(float distance, std::int32_t difficultyId,
                                        std::function<void(const EventRewardReturnData&)> OnSuccess,
                                        OnFailAction OnFail);
    // "OnWatchJumpEventAd": claims the attempts a rewarded video gives.
    static void WatchJumpEventAd(std::function<void(const JumpEventWatchAdReturnData&)> OnSuccess,
                                 OnFailAction OnFail);
    // "OnWatchFreeBoosterAd": claims the booster a rewarded video gives.
    static void WatchFreeBoosterAd(std::function<void(const BoosterAdReturnData&)> OnSuccess,
                                   OnFailAction OnFail);
    // "OnBuyBooster": buys pack `packId` of booster `boosterId` with hard currency. Books the
    // new hard total, raises a currency update (the soft total as it stands) and the booster
    // counts, calls OnSuccess, then sends the purchase's analytics event.
    static void BuyBooster(std::int32_t boosterId, std::int32_t packId,
                           std::function<void(const BoostersReturnData&)> OnSuccess, OnFailAction OnFail);
    // "OnUseBooster": spends one booster. Raises the booster counts and calls OnSuccess even
    // when the backend used none (`boosterUsed` false); the analytics event only for a use.
    static void UseBooster(std::int32_t boosterId, std::function<void(const BoostersReturnData&)> OnSuccess,
                           OnFailAction OnFail);

private:
    // The request halves: build the payload, start the call, attach the completion.
    static void OnPlayerLogin(std::function<void(std::shared_ptr<PrefsData>)> OnSuccess, OnFailAction OnFail);
    static void OnSecureAccount(const std::string& oldUSerId,
                                std::function<void(std::shared_ptr<PrefsData>)> OnSuccess,
                                OnFailAction OnFail);
    static void OnSetPlayerName(const std::string& name);
    static void OnDownloadContent(bool isLocalValid, std::int32_t localContentVersion,
                                  std::function<void(const std::string&)> OnSuccess, OnFailAction OnFail);

    static std::shared_ptr<sdk::backend::FunctionsClient> Client();
    static void RunGuarded(const char* what, const std::function<void()>& step);

    template <class Reply>
    static void QueueFailure(std::shared_ptr<CallSteps<Reply>> steps, std::string text);
    template <class Reply>
    static void Complete(std::shared_ptr<CallSteps<Reply>> steps, const sdk::backend::CallableTask& task);
};

// ---- the common convention

template <class Reply>
void FbFunctions::Run(CallSteps<Reply> stepsIn) {
    std::optional<std::string> payload = std::move(stepsIn.payload);
    auto steps = std::make_shared<CallSteps<Reply>>(std::move(stepsIn));
    auto client = Client();
    if (!client) {
        // The start-up binds the client before the first call; a call before that fails
        // like a call the backend could not take.
        engine::Debug::LogError("[FbFunctions] " + steps->function + " called before FbFunctions::Init");
        QueueFailure(std::move(steps), kTaskFaulted);
        return;
    }
    auto task = client->GetHttpsCallable(steps->function).CallAsync(std::move(payload));
    task.ContinueWith(
        // The worker moves the steps on into the delivery, so nothing of the call is left
        // behind on the worker side once it is queued.
        [steps = std::move(steps)](const sdk::backend::CallableTask& t) mutable {
            Complete(std::move(steps), t);
        },
        client->workers());
}

template <class Reply>
void FbFunctions::Complete(std::shared_ptr<CallSteps<Reply>> steps, const sdk::backend::CallableTask& task) {
    if (!steps) return;
    if (task.IsFaulted()) return QueueFailure(std::move(steps), kTaskFaulted);
    if (task.IsCanceled()) return QueueFailure(std::move(steps), kTaskCanceled);

    std::string text = task.Result().data.value_or(std::string());
    if (steps->replyLogLine) Log(steps->replyLogLine(text));
    ParsedReply<Reply> parsed = ParsedReply<Reply>::Fail("no reader");
    if (steps->parse) {
        try {
            parsed = steps->parse(text);
        } catch (const std::exception& e) {
            // A reader that throws fails the reply like one that says no.
            parsed = ParsedReply<Reply>::Fail(e.what());
        } catch (...) {
            parsed = ParsedReply<Reply>::Fail("the reader threw");
        }
    }
    if (!parsed.value) {
        std::string failText =
            steps->unparsedText ? steps->unparsedText(text, parsed.error) : std::move(text);
        return QueueFailure(std::move(steps), std::move(failText));
    }
    // One action per call keeps the call's steps together: no other call's delivery
    // runs between its bookings and its event.
    engine::MainThreadDispatcher::Enqueue(
        [steps = std::move(steps), reply = std::make_shared<Reply>(std::move(*parsed.value))] {
            for (const auto& book : steps->analytics) RunGuarded("analytics", [&] { book(*reply); });
            auto event = [&] {
                if (steps->successEvent) RunGuarded("success event", [&] { steps->successEvent(*reply); });
            };
            auto callback = [&] {
                if (steps->onSuccess) RunGuarded("OnSuccess", [&] { steps->onSuccess(*reply); });
            };
            if (steps->callbackBeforeEvent) {
                callback();
                event();
            } else {
                event();
                callback();
            }
            for (const auto& step : steps->closing) RunGuarded("closing step", [&] { step(*reply); });
        });
}

template <class Reply>
void FbFunctions::QueueFailure(std::shared_ptr<CallSteps<Reply>> steps, std::string text) {
    engine::MainThreadDispatcher::Enqueue([steps = std::move(steps), text = std::move(text)] {
        if (steps->failEvent) RunGuarded("fail event", [&] { steps->failEvent(text); });
        if (steps->onFail) RunGuarded("OnFail", [&] { steps->onFail(text); });
    });
}

}  // namespace QEL::Firebase::Core
