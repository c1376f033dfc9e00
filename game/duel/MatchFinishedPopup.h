#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/core/config/PresentationAssets.h"
#include "game/core/data/Records.h"
#include "game/duel/SummaryMenuStep.h"
#include "game/duel/match/MatchRecords.h"
#include "game/menus/framework/MenuBase.h"
#include "game/services/localization/LocalizedLabels.h"

namespace engine {
class Animator;
class GameObject;
class Image;
class ParticleSystem;
class Text;
}  // namespace engine

// The match summary: the popup that closes every ride ending at the finish, a duel
// against a recorded ride or a single ride. It decides who won from the results (the own
// entry wins only when strictly faster), reports the outcome to the backend (a win with
// the sorted results, a loss with nothing), shows both times, the personal best, the rank
// point and coin changes and the crate won, plays the designer's steps, tells the own ride's
// recorder whether to upload (OnSendBotData), keeps a late opponent's time up to date, and
// takes the player back to the main menu with an interstitial offer.
//
// A failed result call shows no result that never came: the glows and win texts follow
// the times, the coins count up nothing, no crate shows and nothing is uploaded.
class MatchFinishedPopup : public MenuBase {
public:
    // What the summary reads of the duel it closes; the duel flow installs the source.
    struct DuelFacts {
        // Whether the duel was raced against a recorded ride.
        bool playedWithBot = false;
        // The opponent's entry: id "bot", the opponent's time or "999999" while riding.
        std::optional<MatchResultPlayer> botResult;
        // The opponent's backend record, when known.
        std::optional<OpponentInfoFirebase> opponentInfoFirebase;
        // The picture of the opponent's named avatar; empty for none.
        SpriteName opponentAvatar;
    };
    // None: a ride without a duel controller (the facts read as a single ride's).
    static std::function<DuelFacts()>& DuelSource();

    // The summary created last; none once it is destroyed.
    static engine::Handle<MatchFinishedPopup> Instance;
    // Raised once per successful result call with whether the player won; the recorder on
    // the player's own bike listens and uploads the ride.
    static engine::Event<bool> OnSendBotData;
    // Raised with the trigger each time the return to the main menu offers the ad manager
    // an interstitial (the runner and the tests watch it).
    static engine::Event<const std::string&> OnInterstitialOffered;

    // ---- set in the scene recipe
    std::shared_ptr<NamedAvatarsSO> namedAvatars;
    std::shared_ptr<NamedSpritesSO> boxSprites;
    engine::Handle<engine::Text> playerName;
    engine::Handle<engine::Text> opponentName;
    engine::Handle<engine::Text> playerTime;
    engine::Handle<engine::Text> opponentTime;
    // Never written.
    engine::Handle<engine::Text> playerClan;
    engine::Handle<engine::Text> opponentClan;
    engine::Handle<engine::Text> playerBestTime;
    engine::Handle<engine::Text> playerTimeDifference;
    engine::Handle<QEL::Localization::LocalizedLabel> crateRewardName;
    engine::Handle<QEL::Localization::LocalizedLabel> trackName;
    engine::Handle<engine::GameObject> playerWinText;
    engine::Handle<engine::GameObject> opponentWinText;
    engine::Handle<engine::GameObject> winCrateGroup;
    engine::Handle<engine::GameObject> crateFullImage;
    // The marker that the opponent is still riding.
    engine::Handle<engine::GameObject> opponentLoading;
    engine::Handle<engine::Image> playerAvatar;
    engine::Handle<engine::Image> opponentAvatar;
    engine::Handle<engine::Image> boxIcon;
    std::vector<std::shared_ptr<SummaryMenuStep>> summarySteps;
    engine::Handle<QEL::Localization::LocalizedLabel> leagueId;
    engine::Handle<engine::Text> playerRankPoints;
    engine::Handle<engine::Text> opponentRankPoints;
    engine::Handle<engine::Text> coinsToWin;
    engine::Handle<engine::Text> coinsWinPlayer;
    engine::Handle<engine::Text> coinsWinOpponent;
    engine::Handle<engine::Text> rankPoinsResultPlayer;  // spelled so in the scenes
    engine::Handle<engine::Text> rankPointsResultOpponent;
    engine::Handle<engine::Text> coinsOverall;
    engine::Handle<engine::GameObject> glowPlayerWin;
    engine::Handle<engine::GameObject> glowOpponentWin;
    engine::Handle<engine::GameObject> softResultPlayer;
    engine::Handle<engine::GameObject> softResultOpponent;
    engine::Handle<engine::GameObject> groupOpponent;
    engine::Handle<engine::Animator> avatarPlayerAnim;
    engine::Handle<engine::Animator> avatarOpponentAnim;
    engine::Handle<engine::ParticleSystem> particlesCoinsToPlayer;
    engine::Handle<engine::ParticleSystem> particlesCoinsToOpponent;
    // Seconds of the coin count-up.
    float coinsWinAnimTime = 1.0f;

    // ---- run-time state
    // The next Show first resets the first step's objects.
    bool clearSummaryOnShow = true;
    // The step sequence is running.
    bool summaryAnimTriggered = false;
    int currentStep = 0;
    // Later refreshes touch only the opponent's entry; only OnLeave clears it.
    bool refreshOnlyOpponent = false;
    // The window has been opened for the current result; every hide clears it.
    bool windowActivated = false;
    std::optional<MatchResults> result;
    // Set only by the rank-points refresh, from a reply (or a single ride's provisional one).
    bool wonMatch = false;
    std::optional<MatchReward> reward;

    void Awake() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    // Clears the first step's objects when due, switches the fog off and shows.
    void Show() override;
    // Closes the window for this result, switches the fog back on and hides.
    void Hide(bool invokeAction) override;

    // ---- the match client and the ride
    // The duel ended for the player: `results` holds the own entry (repeats carry a later clock).
    void OnGetMatchResults(const MatchResults& results);
    // The finish of a single ride (ignored while a duel runs or the popup shows).
    void OnGameFinished(float time);
    void OnDisconnected(const std::string& reason);
    void OnLostConnection();

    // The opponent's time (the race clock as decimal text) once the opponent's ride is over
    // after the player's; the replay hands it over once per duel. Redraws the opponent's
    // line of the open window; nothing else changes.
    static void UpdateBotTime(const std::string& score);
    // The last time handed over; none in a fresh game.
    static const std::optional<std::string>& BotTime();

    // Shows the window and starts the step sequence once.
    void ShowPopup();

    // ---- bound to step actions and buttons
    void RefreshWinGlows();
    void ShowCoinsWinnerAnimation();
    void RefreshCrate();
    // The continue button: back to the main menu.
    void OnLeave();
    static void OnMainMenuLoaded();

    // ---- the result call's replies
    void OnMatchFinishSuccess(const MatchReward& matchReward);
    void OnLostMatchSuccess(const MatchReward& matchReward);
    void OnFinishMatchFail(const std::string& error);
    void OnLostMatchFail(const std::string& error);

    // Who won as the times decided it; none before the own entry was drawn.
    std::optional<bool> DecidedWin() const { return decidedWin_; }

private:
    void Refresh(const std::vector<MatchResultPlayer>& entries);
    void RefreshOpponent(const MatchResultPlayer& entry);
    // The own entry at `index` of the sorted entries: first is a win.
    void RefreshPlayer(const std::vector<MatchResultPlayer>& entries, std::size_t index);
    void RefreshPersonalBest(float time);
    void RefreshRankPoints(bool won, const MatchReward& matchReward);
    void RedrawBotTime(const std::string& score);
    void StartShowcase(std::vector<MatchResultPlayer> entries, bool showWindow);
    engine::Routine Showcase(std::vector<MatchResultPlayer> entries, bool showWindow);
    engine::Routine StepSequence();
    engine::Routine CoinsCountUp(bool won, int target);
    void ReplyArrived();
    // The winner as the summary shows it: the decided one.
    bool ShownWin() const { return decidedWin_.value_or(wonMatch); }
    // A designer-data fault, logged once per kind for this popup.
    void LogOnce(const std::string& kind, const std::string& message);

    engine::SubscriptionBag subscriptions_;
    std::optional<bool> decidedWin_;
    // The brakes are tripled once per ride, however often the results repeat.
    bool brakesMultiplied_ = false;
    bool resultCallPending_ = false;
    std::set<std::string> logged_;
};
