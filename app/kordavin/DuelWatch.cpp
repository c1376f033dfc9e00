/*
 * Reports a duel from two sources: the constructor's subscriptions take events as they arrive, and
 * AfterFrame polls the screens, the time scale and the spawned bikes. Both write into the same
 * fields, most of which BeginDuel clears between duels. Event lines go through Line, which first
 * prints the backend calls not yet reported, so that a call precedes its effects in the output.
 * AfterFrame also attaches the driver once the player and the course exist, and Release makes its
 * hands let go.
 */
#include "app/kordavin/DuelWatch.h"

#include <utility>

#include "app/kordavin/DuelCardsReport.h"
#include "app/kordavin/RideDriver.h"
#include "app/kordavin/RideHands.h"
#include "app/kordavin/RideMode.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Graphic.h"
#include "game/ads/game/MyAdManager.h"
#include "game/core/data/FbClientActions.h"
#include "game/core/data/RecordingReader.h"
#include "game/duel/BeforeMatchCountdownPopup.h"
#include "game/duel/ChampionshipTables.h"
#include "game/duel/LostConnectionPopup.h"
#include "game/duel/MatchFinishedPopup.h"
#include "game/duel/OnlineGameController.h"
#include "game/duel/PlayerData.h"
#include "game/duel/SearchingOpponentPopup.h"
#include "game/duel/match/NetworkClientActions.h"
#include "game/duel/match/NetworkIdentity.h"
#include "game/ride/bike/PlayerController.h"
#include "game/ride/controls/ControlsScheme.h"
#include "game/ride/controls/InputController.h"
#include "game/ride/track/CurrentSpline.h"

namespace {

const char* StateName(GameState s) {
    switch (s) {
        case GameState::WaitForPlayersToJoin:
            return "WaitForPlayersToJoin";
        case GameState::WaitForPlayersToAccept:
            return "WaitForPlayersToAccept";
        case GameState::WaitForPlayersToLoadGame:
            return "WaitForPlayersToLoadGame";
        case GameState::BeforeStartCountdown:
            return "BeforeStartCountdown";
        case GameState::GameStarted:
            return "GameStarted";
        case GameState::GameFinished:
            return "GameFinished";
    }
    // The switch has no default, so a compiler can warn when a new state is not listed; a value
    // outside the enumerators ends here.
    return "?";
}

std::string N(int v) { return std::to_string(v); }

std::string Crate(const Lootbox& box) {
    // Tested before the sign, so that the "no crate" id is never reported as full slots, even if
    // it is negative.
    if (box.lootBoxId == Lootbox::kNoLootboxId) return "no crate";
    if (box.lootBoxId < 0) return "a crate, but every slot is full";
    return "crate " + N(box.lootBoxId);
}

// A handle that no longer leads to an object counts as hidden.
bool Shown(const engine::Handle<engine::GameObject>& object) {
    const engine::GameObject* o = object.Get();
    return o && o->activeInHierarchy();
}

}  // namespace

DuelWatch::DuelWatch(NewBackendCalls calls, Say say) : calls_(std::move(calls)), say_(std::move(say)) {
    subscriptions_ += NetworkClientActions::OnGameStateChanged().Subscribe([this](GameState s) {
        // The finish's controls change the ride state again and again: each is the same finish.
        if (state_ == s) return;
        state_ = s;
        Line(std::string("state ") + StateName(s));
    });
    subscriptions_ +=
        NetworkClientActions::OnUpdateGameStartTimer().Subscribe([this](int n) { Line("count " + N(n)); });
    subscriptions_ += NetworkClientActions::OnGetMatchResults().Subscribe([this](const MatchResults& r) {
        // Only the first entry of the first non-empty results is kept, so later results cannot
        // replace the time. This relies on the player's own result being at the front then.
        if (!ownTime_ && !r.results.empty()) ownTime_ = r.results.front().score;
    });
    subscriptions_ += NetworkClientActions::OnLostConnection().Subscribe([this] { Line("connection lost"); });
    subscriptions_ += NetworkClientActions::OnConnected().Subscribe([this] { Line("connection back"); });
    subscriptions_ +=
        FbClientActions::OnTryEnterChampionshipSuccess.Subscribe([this](const EnterChampionshipResult& r) {
            if (!r.canEnter) {
                Line("the entry was refused");
                refused_ = true;
                return;
            }
            Line("championship " + N(r.championshipId) + ": map " + N(r.mapId) + ", fee " +
                 N(ChampionshipTables::Fee(r.championshipId).value_or(0)) +
                 (r.record ? "" : " (the ride is not recorded)"));
        });
    subscriptions_ += FbClientActions::OnTryEnterChampionshipFailed.Subscribe([this](const std::string& why) {
        Line("the entry failed: " + why);
        refused_ = true;
    });
    subscriptions_ += FbClientActions::OnGetBotInfoSuccess.Subscribe([this](const BotRecordingData& ride) {
        botId_ = ride.botId;
        Line("opponent's recording: botId " + N(ride.botId) + ", map " + N(ride.mapId) + ", " +
             N(static_cast<int>(ride.inputData.size())) + " inputs, " +
             N(static_cast<int>(ride.playerPosData.size())) + " poses");
    });
    subscriptions_ += FbClientActions::OnGetBotInfoFailed.Subscribe(
        [this](const std::string& why) { Line("no recorded opponent: " + why); });
    // Builds the handler for both outcomes, which differ only in the word printed. `kind` is kept
    // as a bare pointer, so it has to be a string literal or something else that outlives the
    // subscription.
    auto reward = [this](const char* kind) {
        return [this, kind](const MatchReward& r) {
            resultAnswered_ = true;
            Line(std::string("reward (") + kind + "): +" + N(r.rankPointsAdded) + " rank points (now " +
                 N(r.currentRankPoints) + "), +" + N(r.softAdded) + " coins (now " + N(r.currentSoft) +
                 "), " + Crate(r.lootbox));
        };
    };
    subscriptions_ += FbClientActions::OnFinishMatchSuccess.Subscribe(reward("won"));
    subscriptions_ += FbClientActions::OnLostMatchSuccess.Subscribe(reward("lost"));
    subscriptions_ += FbClientActions::OnAddLootboxFail.Subscribe([this](const std::string& why) {
        // A failure counts as an answer too, so that whoever waits on resultAnswered() does not
        // wait for a reward that will not come.
        resultAnswered_ = true;
        Line("the result call failed: " + why);
    });
    subscriptions_ += MatchFinishedPopup::OnInterstitialOffered.Subscribe([this](const std::string& trigger) {
        // Asked in the same frame as the offer, before the manager acts on it.
        const MyAdManager* ads = MyAdManager::instance();
        const bool shows = ads && ads->CanShowInGameInterstitial(trigger);
        Line("ads: " + trigger + " after duel " + N(duel_) + ": " + (shows ? "shown" : "not shown"));
        // Holds the manager's answer at the moment of the offer, not proof of an ad on screen; the
        // two events below set it back to false when the ad is dismissed or fails to show.
        adShowing_ = shows;
    });
    auto& ads = MyAdManager::Events();
    subscriptions_ += ads.InterstitialDismissedEvent.Subscribe([this] { adShowing_ = false; });
    subscriptions_ += ads.InterstitialShowFailedEvent.Subscribe([this] { adShowing_ = false; });
}

// Clears what belongs to one duel. The overlay, popup and time scale fields stay, because they
// hold the last frame's values and a reset could report a change that did not happen. `adShowing_`
// stays as well, since the ad's own events end it. The emptied `driver_` lets AfterFrame attach a
// driver for the new duel.
void DuelWatch::BeginDuel(int number) {
    duel_ = number;
    state_.reset();
    ownTime_.reset();
    refused_ = resultAnswered_ = uploaded_ = stakesSaid_ = false;
    botId_.reset();
    spawned_.clear();
    driver_.Reset();
}

void DuelWatch::Line(const std::string& text) {
    // A reply can come in the frame of its call: the call is said first.
    for (const SeenCall& call : calls_()) SayCall(call);
    say_(text);
}

// Writes through `say_` and not Line, which would ask for new calls in the middle of the loop that
// is printing the current batch.
void DuelWatch::SayCall(const SeenCall& call) {
    say_("backend call: " + call.name);
    if (call.name != "AddBotRecordingDataV2") return;
    // Set before the payload is read, so an upload that cannot be parsed still counts as made.
    uploaded_ = true;
    RecordingReader::Result read = RecordingReader::Read(call.payload.value_or(std::string()));
    if (!read.ride) {
        say_("upload: not a readable recording: " + read.reason);
        return;
    }
    const BotRecordingData& ride = *read.ride;
    say_("upload: " + N(static_cast<int>(ride.inputData.size())) + " inputs, " +
         N(static_cast<int>(ride.playerPosData.size())) + " poses, map " + N(ride.mapId) + ", start " +
         N(ride.spawnPoint) + ", raced botId " + N(ride.botId) + (ride.playerWon ? ", won" : ", lost"));
}

void DuelWatch::WatchScreens() {
    // The popup keeps the last duel's state until it shows again: only this duel's accept counts.
    const bool accepting = state_ == GameState::WaitForPlayersToAccept;
    if (const auto* popup = engine::FindObjectOfType<SearchingOpponentPopup>();
        popup && accepting && !stakesSaid_) {
        // Until the animation is over nothing is said and `stakesSaid_` stays false, so the next
        // frame looks again; afterwards the line comes once per duel.
        if (popup->animationFinished) {
            stakesSaid_ = true;
            const engine::Text* pot = popup->betTotalText.Get();
            Line("opponent " + popup->opponent.name +
                 (botId_ ? ", recording botId " + N(*botId_) : std::string(", no recording")) +
                 "; stakes paid, pot " + (pot ? pot->text() : std::string("?")));
        }
    }
    const auto* overlay = engine::FindObjectOfType<BeforeMatchCountdownPopup>(true);
    const bool overlayUp = overlay && Shown(overlay->popup);
    // Each check from here on compares with the value stored in the previous frame and prints on a
    // change only, so an overlay that stays up for 180 frames gives one line when it appears and
    // one when it goes.
    if (overlayUp != overlayUp_) Line(overlayUp ? "countdown overlay shown" : "countdown overlay hidden");
    overlayUp_ = overlayUp;
    const auto* lost = engine::FindObjectOfType<LostConnectionPopup>(true);
    const bool lostUp = lost && Shown(lost->popup);
    if (lostUp != lostPopupUp_) Line(lostUp ? "lost-connection popup shown" : "lost-connection popup closed");
    lostPopupUp_ = lostUp;
    const float scale = engine::Time::timeScale();
    // Exact comparison works because the stored value is a plain copy: 1 to 0 prints the pause, 0
    // to 0 prints nothing, 0 to 1 prints the resumption.
    if (scale != timeScale_) Line(scale == 0.0f ? "the game pauses (time scale 0)" : "the game runs again");
    timeScale_ = scale;
}

void DuelWatch::AfterFrame() {
    // Asked for every frame, so that calls are printed even when no event brings a line.
    for (const SeenCall& call : calls_()) SayCall(call);
    WatchScreens();
    OnlineGameController* duel = OnlineGameController::Instance.Get();
    if (!duel) return;
    for (auto& [id, handle] : duel->networkPlayers) {
        const NetworkIdentity* bike = handle.Get();
        // The handle is tested first, so an id whose bike is not there yet is not marked as seen
        // and gets its line in a later frame. After that, insert() reports the id as known and the
        // bike is skipped.
        if (!bike || !spawned_.insert(id).second) continue;
        const PlayerData* record = bike->playerData.Get();
        say_("spawned " + std::string(bike->IsControlling() ? "own bike " : "opponent ") + id + " on start " +
             N(record ? record->info.spawnPoint : 0));
    }
    // A live driver blocks a second one. If the player, the course or the input controller is
    // still absent, `driver_` stays empty and the next frame tries again.
    if (driver_ || !PlayerController::Instance || !CurrentSpline::Instance) return;
    if (InputController* controls = engine::FindObjectOfType<InputController>()) {
        driver_ = DriveTheCourse(*controls, static_cast<int>(ControlsInForce()), false, say_);
        // Created in the same branch as the driver, so each driver attached brings one report
        // object.
        engine::GameObject::Create("DuelCardsReport").AddComponent<DuelCardsReport>()->say = say_;
    }
}

void DuelWatch::Release() {
    // The driver may never have been attached or may be gone by now; then there is nothing to let
    // go.
    if (RideDriver* driver = driver_.Get(); driver && driver->hands) driver->hands->Release();
}
