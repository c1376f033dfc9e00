/*
 * Runs the end of a ride, from the results through the camera showcase to the summary window, and
 * reports a win or loss to the backend. A duel's results come from the hub and a single ride's
 * from GameController::OnGameFinished; both pass through StartShowcase, which fills the labels and
 * opens the window after a wait. The own entry changes counters and sends the result call, so it
 * is handled once and later passes redraw only the opponent until OnLeave allows it again. The
 * backend's reply then replaces the reward and the rank points.
 */
#include "game/duel/MatchFinishedPopup.h"

#include <cmath>
#include <string_view>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/StaticReset.h"
#include "engine/format/NumberFormat.h"
#include "engine/render/Settings.h"
#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"
#include "game/ads/game/MyAdManager.h"
#include "game/backend/FbFunctions.h"
#include "game/backend/loader/Loader.h"
#include "game/core/config/PlayerParameters.h"
#include "game/core/config/PlayerParametersSO.h"
#include "game/core/data/Prefs.h"
#include "game/core/data/content/Content.h"
#include "game/core/data/content/ContentData.h"
#include "game/core/util/TextIds.h"
#include "game/duel/MatchSummaryTexts.h"
#include "game/duel/OnlineGameController.h"
#include "game/duel/SummaryWidgets.h"
#include "game/duel/match/NetworkClient.h"
#include "game/duel/match/NetworkClientActions.h"
#include "game/menus/framework/LoadingWheel.h"
#include "game/ride/track/GameController.h"
#include "game/services/analytics/AnalyticsManager.h"
#include "game/services/rater/SessionInfo.h"

using QEL::Firebase::Prefs;
using QEL::Firebase::Core::FbFunctions;

engine::Handle<MatchFinishedPopup> MatchFinishedPopup::Instance;
engine::Event<bool> MatchFinishedPopup::OnSendBotData;
engine::Event<const std::string&> MatchFinishedPopup::OnInterstitialOffered;

using summary_widgets::SetActive;
using summary_widgets::SetColor;
using summary_widgets::SetText;

namespace {
// Kept outside the popup, so a bot time reported while no popup exists can still be read through
// BotTime().
std::optional<std::string> botTime;

// Emptying DuelSource matters as much as the events: its function may hold a handle to a
// controller of the former run.
const bool registered = engine::RegisterStaticReset([] {
    MatchFinishedPopup::OnSendBotData.Clear();
    MatchFinishedPopup::OnInterstitialOffered.Clear();
    MatchFinishedPopup::Instance = {};
    MatchFinishedPopup::DuelSource() = nullptr;
    botTime.reset();
});

constexpr const char* kBotId = "bot";
// An opponent with no time to show, and one still riding.
constexpr std::string_view kNoTimeScore = "99999";

std::string Number(int value) { return engine::NumberFormat::ToString(value); }

// A score as a time; none for a text that is not a finite number.
std::optional<float> ScoreTime(const std::string& score) {
    auto time = engine::NumberParse::Float(score);
    // A value that parses but is not finite is refused too, so it reaches neither a time label nor
    // the personal best.
    if (!time || !std::isfinite(*time)) return std::nullopt;
    return time;
}

// The own avatar as a sprite; none until a provider gave a picture.
std::shared_ptr<engine::Sprite> OwnAvatarSprite() {
    const auto& picture = OnlineGameController::PlayerAvatar();
    if (!picture || picture->width <= 0 || picture->height <= 0) return nullptr;
    auto texture = engine::Texture2D::Create(picture->width, picture->height);
    texture->SetPixels(picture->rgba);
    // The sprite covers the whole picture with its pivot in the centre. Each call builds a new
    // texture and sprite.
    return engine::Sprite::Create(
        texture, engine::Rect(0, 0, static_cast<float>(picture->width), static_cast<float>(picture->height)),
        engine::Vector2(0.5f, 0.5f));
}
}  // namespace

// Returned by reference so that the duel side can assign it. An empty function means no duel, so
// callers test it before the call and otherwise use default facts.
std::function<MatchFinishedPopup::DuelFacts()>& MatchFinishedPopup::DuelSource() {
    static std::function<DuelFacts()> source;
    return source;
}

void MatchFinishedPopup::Awake() {
    Instance = engine::Handle<MatchFinishedPopup>(this);
    // These listeners capture `this` directly and not a handle, so OnDestroy has to clear the
    // subscriptions before the popup goes away.
    subscriptions_ += NetworkClientActions::OnGetMatchResults().Subscribe(
        [this](const MatchResults& results) { OnGetMatchResults(results); });
    subscriptions_ += GameController::OnGameFinished.Subscribe([this](float time) { OnGameFinished(time); });
    subscriptions_ += NetworkClientActions::OnDisconnectedFromServer().Subscribe(
        [this](const std::string& reason) { OnDisconnected(reason); });
    subscriptions_ += NetworkClientActions::OnLostConnection().Subscribe([this] { OnLostConnection(); });
    MenuBase::Awake();
}

void MatchFinishedPopup::OnDestroy() {
    subscriptions_.Clear();
    // A newer popup may have taken Instance in its own Awake, and that handle must stay.
    if (Instance.Get() == this) Instance = {};
}

void MatchFinishedPopup::OnApplicationPause(bool paused) {
    if (paused && isActive()) Hide(true);
}

void MatchFinishedPopup::OnDisconnected(const std::string&) {
    if (isActive()) Hide(true);
}

void MatchFinishedPopup::OnLostConnection() {
    if (isActive()) Hide(true);
}

void MatchFinishedPopup::Show() {
    // Hide sets this flag. The first step's objects are switched off before the window reappears,
    // so it does not open with what the last summary left visible.
    if (clearSummaryOnShow) {
        if (!summarySteps.empty() && summarySteps.front()) {
            for (const auto& object : summarySteps.front()->GetObjectsToDeactivate())
                SetActive(object, false);
        }
        clearSummaryOnShow = false;
    }
    // Fog is off while the window shows, and Hide turns it on again.
    engine::RenderSettings::SetFog(false);
    MenuBase::Show();
}

void MatchFinishedPopup::Hide(bool invokeAction) {
    // From here on RedrawBotTime ignores new bot times, until another showcase sets the flag.
    windowActivated = false;
    clearSummaryOnShow = true;
    engine::RenderSettings::SetFog(true);
    MenuBase::Hide(invokeAction);
}

// ---- results

void MatchFinishedPopup::OnGetMatchResults(const MatchResults& results) {
    // The steps are rewound only while their sequence has not started. Repeated results must not
    // reset steps that are already playing.
    if (!summaryAnimTriggered) {
        currentStep = 0;
        for (const auto& step : summarySteps)
            if (step) step->ResetStep();
    }
    result = results;
    const DuelFacts facts = DuelSource() ? DuelSource()() : DuelFacts{};
    // The bot's entry goes into the stored copy, where RedrawBotTime can later find it and change
    // its score.
    if (facts.playedWithBot && facts.botResult) result->results.push_back(*facts.botResult);
    // The sorted order decides the duel, since RefreshPlayer takes the entry at index 0 as the
    // winner.
    StartShowcase(result->GetSortedResults(), true);
}

void MatchFinishedPopup::UpdateBotTime(const std::string& score) {
    // Stored first, so the time is kept even when there is no popup to redraw.
    botTime = score;
    if (MatchFinishedPopup* popup = Instance.Get()) popup->RedrawBotTime(score);
}

const std::optional<std::string>& MatchFinishedPopup::BotTime() { return botTime; }

void MatchFinishedPopup::RedrawBotTime(const std::string& score) {
    // Without an open showcase or stored results there is no line to update. OnGameFinished stores
    // no results, so a single ride alone gives nothing to redraw.
    if (!windowActivated || !result) return;
    // The new score may change the sorted order, but the outcome stays as first decided, because
    // Refresh now passes over the own entry.
    for (MatchResultPlayer& entry : result->results)
        if (entry.id == kBotId) entry.score = score;
    // Only the opponent's line is redrawn: the own entry was drawn once already.
    StartShowcase(result->GetSortedResults(), false);
}

void MatchFinishedPopup::OnGameFinished(float time) {
    // An online game gets its results from the hub, and a summary already on screen is not started
    // again.
    if (NetworkClient::IsOnlineGame || isActive()) return;
    // The lone entry sits at index 0, so RefreshPlayer treats a single ride as won and sends the
    // winner's call.
    std::vector<MatchResultPlayer> entries{
        {NetworkClient::ClientID(), NetworkClient::PlayerName(), engine::NumberFormat::ToString(time)}};
    // Shown until the reply of the result call replaces it.
    MatchReward provisional;
    // Without a profile the current points and coins keep their default values.
    if (const auto& p = Prefs::data) {
        provisional.currentRankPoints = p->rankPoints;
        provisional.currentSoft = static_cast<std::int32_t>(p->soft);
    }
    provisional.lootbox.lootBoxId = Lootbox::kNoLootboxId;
    provisional.rankPointsAdded = 2;
    provisional.softAdded = 50;
    // This comes before StartShowcase, which leads to the result call. In the other order a fast
    // reply could be overwritten by the provisional reward.
    RefreshRankPoints(true, provisional);
    StartShowcase(std::move(entries), true);
    SetActive(winCrateGroup, false);
}

void MatchFinishedPopup::StartShowcase(std::vector<MatchResultPlayer> entries, bool showWindow) {
    StartCoroutine(Showcase(std::move(entries), showWindow));
}

// The entries are taken by value so that the coroutine owns them and does not depend on the
// caller's list.
engine::Routine MatchFinishedPopup::Showcase(std::vector<MatchResultPlayer> entries, bool showWindow) {
    Refresh(entries);
    // A redraw of the bot's time ends here, without camera, brakes or window.
    if (!showWindow) co_return;
    // Set before the wait, so a bot time that arrives during the showcase is already redrawn.
    windowActivated = true;
    GameController::StartGameFinishCameraShowcase();
    // The bike pulls up during the showcase. Repeated results show it again but must not
    // triple the brakes again: the bike would stop dead.
    if (!brakesMultiplied_) {
        if (auto config = PlayerParameters::GetConfig(true)) config->MultiplyBrakesPower();
        brakesMultiplied_ = true;
    }
    // The wait counts real time, so it also ends when the time scale is 0.
    co_await engine::WaitForSecondsRealtime{GameController::playerShowcaseTime};
    ShowPopup();
}

void MatchFinishedPopup::ShowPopup() {
    Show();
    // The step sequence starts with the first window only. Repeated results bring the window back
    // without playing the steps twice.
    if (summaryAnimTriggered) return;
    summaryAnimTriggered = true;
    StartCoroutine(StepSequence());
}

// ---- the refresh from the entries

void MatchFinishedPopup::Refresh(const std::vector<MatchResultPlayer>& entries) {
    const std::string ownId = NetworkClient::ClientID();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // The text key is built from the map id: map 3 gives "track_name_3".
        if (auto* label = trackName.Get())
            label->Refresh(TextId("track_name_" + Number(GameController::currentMapId)));
        if (entries[i].id != ownId) {
            RefreshOpponent(entries[i]);
        } else if (!refreshOnlyOpponent) {
            RefreshPlayer(entries, i);
        }
    }
    // Set after the loop and not inside it, since the own entry may come after the opponent's in
    // this first pass.
    refreshOnlyOpponent = true;
}

void MatchFinishedPopup::RefreshOpponent(const MatchResultPlayer& entry) {
    SetText(opponentName, entry.name);
    if (engine::Image* image = opponentAvatar.Get()) {
        const DuelFacts facts = DuelSource() ? DuelSource()() : DuelFacts{};
        // The duel's sprite comes first, then the placeholder from namedAvatars. If both are
        // empty, the image keeps what it showed.
        SpriteName sprite = facts.opponentAvatar;
        if (sprite.empty() && namedAvatars) sprite = namedAvatars->GetEmptyAvatarSprite();
        if (!sprite.empty()) image->SetSprite(sprite);
    }
    // Both marks are compared as text before any parsing and show a zero time. Only the unfinished
    // one keeps the loading sign, as a real time may still follow.
    if (entry.score == kNoTimeScore || entry.score == kUnfinishedScore) {
        SetText(opponentTime, MatchSummaryTexts::TimeText(0.0));
        SetActive(opponentLoading, entry.score == kUnfinishedScore);
        return;
    }
    SetActive(opponentLoading, false);
    // A score that cannot be read as a time is shown as 0.
    SetText(opponentTime, MatchSummaryTexts::TimeText(ScoreTime(entry.score).value_or(0.0f)));
}

void MatchFinishedPopup::RefreshPlayer(const std::vector<MatchResultPlayer>& entries, std::size_t index) {
    const MatchResultPlayer& entry = entries[index];
    // The place in the list alone decides the outcome, so the entries must arrive sorted with the
    // winner first.
    const bool won = index == 0;
    decidedWin_ = won;
    // These counters change on each call, which is why Refresh must not bring the own entry here
    // twice for one match. Three wins and one loss move the balance by +2, and a loss sets the
    // winning streak back to 0.
    SessionInfo::SetGameCounter(SessionInfo::GameCounter() + 1);
    if (won) {
        SessionInfo::SetWonDuels(SessionInfo::WonDuels() + 1);
        SessionInfo::SetGameBalance(SessionInfo::GameBalance() + 1);
        SessionInfo::SetWonInARow(SessionInfo::WonInARow() + 1);
    } else {
        SessionInfo::SetLostDuels(SessionInfo::LostDuels() + 1);
        SessionInfo::SetGameBalance(SessionInfo::GameBalance() - 1);
        SessionInfo::SetWonInARow(0);
    }

    const std::optional<float> time = ScoreTime(entry.score);
    // The pending flag and the wheel are set before the call goes out, so a reply that arrives
    // during the call still finds them and clears them.
    resultCallPending_ = true;
    if (LoadingWheel::instance()) LoadingWheel::ShowInstance();
    // The reply may come after the popup is destroyed. The handle then reads empty and the reply
    // is dropped.
    engine::Handle<MatchFinishedPopup> self(this);
    if (won) {
        AnalyticsManager::set_lose_in_row(0);
        AnalyticsManager::set_win_in_row(AnalyticsManager::win_in_row() + 1);
        AnalyticsManager::set_duel_win_count(AnalyticsManager::duel_win_count() + 1);
        // Only the winner's call carries the entries; the loser's call sends none.
        MatchResultPlayers players;
        players.players = entries;
        FbFunctions::FinishMatch(
            players,
            [self](const MatchReward& r) {
                if (auto* p = self.Get()) p->OnMatchFinishSuccess(r);
            },
            [self](const std::string& e) {
                if (auto* p = self.Get()) p->OnFinishMatchFail(e);
            });
    } else {
        AnalyticsManager::set_lose_in_row(AnalyticsManager::lose_in_row() + 1);
        AnalyticsManager::set_win_in_row(0);
        AnalyticsManager::set_duel_lose_count(AnalyticsManager::duel_lose_count() + 1);
        FbFunctions::LostMatch(
            [self](const MatchReward& r) {
                if (auto* p = self.Get()) p->OnLostMatchSuccess(r);
            },
            [self](const std::string& e) {
                if (auto* p = self.Get()) p->OnLostMatchFail(e);
            });
    }
    // Championship ids count from 0 and the event names from 1, so id 0 logs "duels_finish_1". The
    // event is logged without waiting for the reply.
    AnalyticsManager::LogEvent("duels_finish_" + Number(GameController::currentChampionshipId + 1),
                               LogTo::All);

    SetText(playerName, entry.name);
    // Without an own picture the image keeps the sprite it had.
    if (engine::Image* image = playerAvatar.Get())
        if (auto sprite = OwnAvatarSprite()) image->SetSprite(std::move(sprite));
    SetText(playerTime, MatchSummaryTexts::TimeText(time.value_or(0.0f)));
    // A time that is not one is neither compared with the best nor kept as one.
    if (time) RefreshPersonalBest(*time);
}

void MatchFinishedPopup::RefreshPersonalBest(float time) {
    const auto& profile = Prefs::data;
    // Before tutorial step 6, or without a profile, the best time is neither shown nor stored.
    if (!profile || profile->currentTutorialStep < 6) return;
    const int mapId = GameController::currentMapId;
    // The best is read before the new time is saved. With a best of 42 and a ride of 41, the
    // difference is still taken against 42, and only then does 41 become the best.
    const float best = Prefs::GetPersonalBest(mapId, time);
    SetText(playerBestTime, MatchSummaryTexts::TimeText(best));
    const MatchSummaryTexts::Difference difference = MatchSummaryTexts::DifferenceText(time, best);
    SetText(playerTimeDifference, difference.text);
    SetColor(playerTimeDifference, difference.color);
    if (time <= best) Prefs::SetPersonalBest(mapId, time);
}

// ---- the replies

void MatchFinishedPopup::ReplyArrived() {
    // All four reply handlers pass through here, so the wheel goes away after a failure as well.
    resultCallPending_ = false;
    if (LoadingWheel::instance()) LoadingWheel::HideInstance();
}

void MatchFinishedPopup::OnMatchFinishSuccess(const MatchReward& matchReward) {
    ReplyArrived();
    // The bot data is offered only after the backend accepted the result, with true for an own
    // win. The failure handlers do not raise it.
    OnSendBotData.Raise(true);
    // The reply's reward takes the place of a provisional one, and the labels are drawn again from
    // it.
    RefreshRankPoints(true, matchReward);
}

void MatchFinishedPopup::OnLostMatchSuccess(const MatchReward& matchReward) {
    ReplyArrived();
    OnSendBotData.Raise(false);
    RefreshRankPoints(false, matchReward);
}

// No message, no retry and no upload. A provisional reward (a single ride's) was never
// granted, so it goes too: the coins count nothing and no crate shows.
void MatchFinishedPopup::OnFinishMatchFail(const std::string&) {
    ReplyArrived();
    reward.reset();
}

void MatchFinishedPopup::OnLostMatchFail(const std::string&) {
    ReplyArrived();
    reward.reset();
}

void MatchFinishedPopup::RefreshRankPoints(bool won, const MatchReward& matchReward) {
    const int c = GameController::currentChampionshipId;
    const ChampionshipData* table = Content::data ? Content::data->championshipData.get() : nullptr;
    // Reads the championship's entry of one column. A missing table, a negative id or a short
    // column gives 0 and a warning, logged once for each column name.
    auto row = [&](const std::vector<std::int32_t>* values, const char* name) {
        if (values && c >= 0 && static_cast<std::size_t>(c) < values->size())
            return (*values)[static_cast<std::size_t>(c)];
        LogOnce(name, std::string("[MatchFinishedPopup] the content has no ") + name + " for championship " +
                          Number(c) + "; 0 is shown");
        return 0;
    };
    const int win = row(table ? &table->rankPointsWin : nullptr, "rankPointsWin");
    const int lose = row(table ? &table->rankPointsLose : nullptr, "rankPointsLose");

    // The opponent's side shows only when its name label holds text.
    if (engine::GameObject* group = groupOpponent.Get()) {
        const engine::Text* name = opponentName.Get();
        group->SetActive(name && !name->text().empty());
    }
    // The league label counts from 1, so championship 0 shows as 1.
    if (auto* label = leagueId.Get()) label->RefreshParams({Number(c + 1)});
    wonMatch = won;
    reward = matchReward;
    SetText(playerRankPoints, Number(matchReward.currentRankPoints));
    const DuelFacts facts = DuelSource() ? DuelSource()() : DuelFacts{};
    if (won) {
        // The own gain comes from the reply, while the opponent's loss comes from the content
        // table.
        SetText(rankPoinsResultPlayer, "+" + Number(matchReward.rankPointsAdded));
        SetColor(rankPoinsResultPlayer, MatchSummaryTexts::kGain);
        SetText(rankPointsResultOpponent, "-" + Number(lose));
        SetColor(rankPointsResultOpponent, MatchSummaryTexts::kLoss);
        // The opponent's points stop at 0: with 10 points and a loss of 15 the label shows 0 and
        // not -5.
        if (facts.opponentInfoFirebase)
            SetText(opponentRankPoints, Number(std::max(0, facts.opponentInfoFirebase->rankPoints - lose)));
    } else {
        // The loss shown is the table's, not the reply's.
        SetText(rankPoinsResultPlayer, "-" + Number(lose));
        SetColor(rankPoinsResultPlayer, MatchSummaryTexts::kLoss);
        SetText(rankPointsResultOpponent, "+" + Number(win));
        SetColor(rankPointsResultOpponent, MatchSummaryTexts::kGain);
        if (facts.opponentInfoFirebase)
            SetText(opponentRankPoints, Number(facts.opponentInfoFirebase->rankPoints + win));
    }
    SetColor(playerTime, won ? MatchSummaryTexts::kGain : MatchSummaryTexts::kLoss);
    SetColor(opponentTime, won ? MatchSummaryTexts::kLoss : MatchSummaryTexts::kGain);
    SetText(coinsToWin, Number(matchReward.softAdded));
    // The total is the profile's own balance and not a sum made with the reward; without a profile
    // it shows 0.
    SetText(coinsOverall, Number(Prefs::data ? static_cast<int>(Prefs::data->soft) : 0));
}

// ---- leaving

void MatchFinishedPopup::OnLeave() {
    // Lets the next match handle the own entry and strengthen the brakes again. Without this, its
    // result would be neither counted nor sent.
    refreshOnlyOpponent = false;
    brakesMultiplied_ = false;
    Hide(true);
    NetworkClientActions::OnLeaveGame();
    // The callback uses no popup instance, so it can run after this popup has gone with the old
    // scene.
    Loader::LoadLevel("MainMenu", &MatchFinishedPopup::OnMainMenuLoaded, engine::LoadSceneMode::Single, true,
                      0.0f);
}

void MatchFinishedPopup::OnMainMenuLoaded() {
    // A player with noAds gets neither the event nor the advert. Without a profile both go ahead.
    if (const auto& p = Prefs::data; p && p->noAds) return;
    const std::string trigger = "trigger_interstitial";
    // The event is raised even when there is no ad manager to show anything.
    OnInterstitialOffered.Raise(trigger);
    if (MyAdManager* ads = MyAdManager::Instance()) ads->ShowInGameInterstitial(trigger);
}

void MatchFinishedPopup::LogOnce(const std::string& kind, const std::string& message) {
    // insert reports true only for a kind not seen before, so repeated refreshes do not flood the
    // log. The set belongs to the popup, so a new popup warns again.
    if (logged_.insert(kind).second) engine::Debug::LogWarning(message);
}
