#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/core/config/PresentationAssets.h"
#include "game/core/data/Records.h"
#include "game/duel/match/GameState.h"
#include "game/duel/match/MatchRecords.h"
#include "game/menus/framework/MenuBase.h"

namespace engine {
class AnimationClip;
class Animator;
class ParticleSystem;
class Text;
}  // namespace engine
class SearchingOpponentPlayerInfo;
struct BotRecordingData;

// The matchmaking popup between a championship entry and the course load: the player's card,
// a searching face, then the opponent's card; it fetches the recorded opponent, counts both
// stakes into a pot of twice the fee, accepts the match for the player once that is done,
// and hides 3 s after the countdown's tick 4. Leaving it (back button, a lost connection, a
// server disconnection) leaves the match. It acts on the match's events only while it is
// shown, and every subscription ends with it.
class SearchingOpponentPopup : public MenuBase {
public:
    // ---- set in the scene recipe
    engine::Handle<SearchingOpponentPlayerInfo> playerInfo;
    engine::Handle<SearchingOpponentPlayerInfo> opponentInfo;
    engine::Handle<engine::GameObject> findingOpponentObject;
    engine::Handle<engine::GameObject> backButton;
    engine::Handle<engine::GameObject> betTotalObject;
    engine::Handle<engine::Text> betTotalText;
    std::vector<engine::Handle<engine::ParticleSystem>> coinsParticles;
    engine::Handle<engine::Animator> animator;
    engine::Handle<engine::Animator> ribbonAnimator;
    // Its length is waited for before the stakes move.
    std::shared_ptr<engine::AnimationClip> foundOpponentAnimClip;
    std::shared_ptr<NamedAvatarsSO> namedAvatars;
    // Seconds of real time, except betAnimationTime (frame time).
    float delayBeforeHide = 3.0f;
    float betFromPlayersAnimDelay = 0.25f;
    float betTotalAnimDelay = 0.75f;
    float betAnimationTime = 1.0f;

    // ---- state
    bool animationFinished = false;
    bool animationTriggered = false;
    OpponentInfo opponent;
    OpponentInfoFirebase opponentInfoFirebase;

    void Awake() override;
    void Show() override;
    void Hide(bool invokeAction) override;
    using MenuBase::Hide;
    // Leaves the match; only while shown.
    void OnLeaveGame();

private:
    void OnFoundOpponent(const OpponentInfo& found);
    void OnGameStateChanged(GameState state);
    void OnUpdateGameStartTimer(int time);
    void OnBotReply(const BotRecordingData& ride);
    void OnBotFailed();
    void RefreshOpponent();
    void OnCardComplete();
    void ShowPot(const std::string& text);
    void SetParticles(bool playing);
    // The reply callbacks of one duel: dropped once the popup is gone or another duel runs.
    template <class F>
    auto ForThisDuel(F f);
    engine::Routine StakeAnimation();
    engine::Routine CardsCountDown(int fee);
    engine::Routine AcceptWhenAnimated();
    engine::Routine HideAfterCountdown();

    std::vector<engine::Subscription> subscriptions_;
    engine::RoutineHandle accept_;
    // Counts the popup's showings: one per duel.
    int duel_ = 0;
};
