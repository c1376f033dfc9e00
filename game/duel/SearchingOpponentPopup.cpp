/*
 * Runs the matchmaking popup from the search to the accepted match. A found opponent leads to a
 * backend request, whose reply or failure ends in RefreshOpponent; the completed card then starts
 * the stake animation through OnCardComplete. Acceptance needs two things that may come in either
 * order: the match state asking for it and animationFinished, set at the animation's end. Each
 * Show raises duel_, and backend replies are bound to that number so that an old one cannot touch
 * a newer duel.
 */
#include "game/duel/SearchingOpponentPopup.h"

#include <algorithm>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/format/NumberFormat.h"
#include "engine/render/Texture.h"
#include "game/backend/FbFunctions.h"
#include "game/core/data/Prefs.h"
#include "game/core/data/PrefsData.h"
#include "game/core/data/RideRecords.h"
#include "game/duel/ChampionshipMenuController.h"
#include "game/duel/ChampionshipTables.h"
#include "game/duel/DuelFlowLink.h"
#include "game/duel/OnlineGameController.h"
#include "game/duel/SearchingOpponentPlayerInfo.h"
#include "game/duel/match/NetworkClient.h"
#include "game/duel/match/NetworkClientActions.h"
#include "game/menus/framework/UiManager.h"
#include "game/menus/tutorial/MainTutorialController.h"
#include "game/services/social/FacebookManager.h"
#include "game/services/sound/SoundsController.h"

namespace {

constexpr const char* kLog = "[SearchingOpponentPopup] ";
// An opponent with this id is fetched as a recorded ride through GetBotInfo, any other through
// GetOpponentInfo.
constexpr const char* kBotId = "bot";
constexpr int kHideTick = 4;
// Together these two pauses hold acceptance back for another 1.25 s after the pot is full.
constexpr float kAfterPotWait = 0.7f;
constexpr float kAfterLoaderWait = 0.55f;
constexpr int kCoinSounds = 10;
constexpr float kCoinSoundDelay = 0.5f;

std::string F0(float value) { return engine::NumberFormat::ToString(value, "F0"); }

void Trigger(const engine::Handle<engine::Animator>& animator, const char* trigger) {
    if (engine::Animator* a = animator.Get()) a->SetTrigger(trigger);
}

bool TutorialActive() {
    const MainTutorialController* tutorial = MainTutorialController::instance.Get();
    return tutorial && tutorial->tutorialActive;
}

// The own picture the providers gave, as a sprite; none without one.
std::shared_ptr<engine::Sprite> OwnPicture() {
    const std::optional<sdk::Picture>& picture = OnlineGameController::PlayerAvatar();
    // No picture, an empty size or pixels the texture refuses all give a null sprite, and Show
    // then keeps the avatar the card has already drawn.
    if (!picture || picture->width <= 0 || picture->height <= 0) return nullptr;
    auto texture = engine::Texture2D::Create(picture->width, picture->height, "PlayerAvatar");
    if (!texture->SetPixels(picture->rgba)) return nullptr;
    return engine::Sprite::Create(
        texture, engine::Rect(0, 0, static_cast<float>(picture->width), static_cast<float>(picture->height)),
        engine::Vector2(0.5f, 0.5f));
}

}  // namespace

// Wraps a callback so that it runs only for the showing that created it, passing the popup first
// and then the reply's own arguments. A callback made while duel_ is 3 does nothing once duel_ is
// 4, and likewise when the popup is destroyed or hidden.
template <class F>
auto SearchingOpponentPopup::ForThisDuel(F f) {
    engine::Handle<SearchingOpponentPopup> self(this);
    const int duel = duel_;
    return [self, duel, f = std::move(f)](auto&&... args) {
        SearchingOpponentPopup* popup = self.Get();
        if (!popup || popup->duel_ != duel || !popup->isActive()) return;
        f(*popup, std::forward<decltype(args)>(args)...);
    };
}

void SearchingOpponentPopup::Awake() {
    MenuBase::Awake();
    // The subscriptions capture a handle and resolve it on each event, so none of them relies on a
    // raw pointer to the popup.
    engine::Handle<SearchingOpponentPopup> self(this);
    auto leave = [self] {
        if (auto* p = self.Get()) p->OnLeaveGame();
    };
    subscriptions_.push_back(
        NetworkClientActions::OnFoundOpponent().Subscribe([self](const OpponentInfo& found) {
            if (auto* p = self.Get()) p->OnFoundOpponent(found);
        }));
    subscriptions_.push_back(NetworkClientActions::OnGameStateChanged().Subscribe([self](GameState state) {
        if (auto* p = self.Get()) p->OnGameStateChanged(state);
    }));
    subscriptions_.push_back(NetworkClientActions::OnUpdateGameStartTimer().Subscribe([self](int time) {
        if (auto* p = self.Get()) p->OnUpdateGameStartTimer(time);
    }));
    subscriptions_.push_back(
        NetworkClientActions::OnDisconnectedFromServer().Subscribe([leave](const std::string&) { leave(); }));
    subscriptions_.push_back(NetworkClientActions::OnLostConnection().Subscribe(leave));
    // Only hides the popup: unlike the two disconnection events above, it does not go through
    // OnLeaveGame, so it neither raises the leave event nor refreshes the championships.
    subscriptions_.push_back(NetworkClientActions::OnPlayerLeftGame().Subscribe([self](const std::string&) {
        if (auto* p = self.Get(); p && p->isActive()) p->Hide(true);
    }));
}

void SearchingOpponentPopup::Show() {
    // Must come before the first ForThisDuel below, which copies the number; a callback bound to
    // the old value would be ignored for the whole showing.
    ++duel_;
    // The social look of the opponent found replaces the drawn one, for this duel only.
    if (SearchingOpponentPlayerInfo* card = opponentInfo.Get()) {
        card->onLookFound = ForThisDuel(
            [](SearchingOpponentPopup&, const std::string& name, std::shared_ptr<engine::Sprite> sprite) {
                if (DuelFlowLink* flow = DuelFlowLink::Current())
                    flow->SetOpponentLook(name, std::move(sprite));
            });
    }
    // AcceptWhenAnimated polls this flag, so a true left over from the last duel would accept the
    // new match before its animation had played.
    animationFinished = false;
    animationTriggered = false;
    SetParticles(false);
    if (engine::GameObject* pot = betTotalObject.Get()) pot->SetActive(false);
    if (engine::GameObject* back = backButton.Get()) back->SetActive(!TutorialActive());
    if (SearchingOpponentPlayerInfo* card = playerInfo.Get()) {
        OpponentInfo self(NetworkClient::PlayerName());
        OpponentInfoFirebase profile;
        profile.rankPoints = QEL::Firebase::Prefs::data ? QEL::Firebase::Prefs::data->rankPoints : 0;
        // Refresh draws the avatar itself, so the player's own picture has to be set after it or
        // it would be overwritten.
        card->Refresh(self, profile, false, {});
        if (auto picture = OwnPicture())
            if (engine::Image* image = card->avatar.Get()) image->SetSprite(std::move(picture));
    }
    // The opponent's card stays hidden until OnCardComplete, while the searching face takes its
    // place.
    if (SearchingOpponentPlayerInfo* card = opponentInfo.Get()) card->SetActive(false);
    if (engine::GameObject* finding = findingOpponentObject.Get()) finding->SetActive(true);
    Trigger(animator, "Show");
    MenuBase::Show();
}

void SearchingOpponentPopup::Hide(bool invokeAction) {
    // A popup that goes (the match left) no longer accepts for the player.
    accept_.Stop();
    MenuBase::Hide(invokeAction);
    if (engine::GameObject* finding = findingOpponentObject.Get()) finding->SetActive(false);
}

void SearchingOpponentPopup::OnLeaveGame() {
    if (!isActive()) return;
    // Ends the stake animation and any pending acceptance, so a match being left is not accepted
    // afterwards.
    StopAllCoroutines();
    animationTriggered = false;
    if (ChampionshipMenuController* championships = UiManager::GetChampionshipController())
        championships->RefreshChampionships();
    // Listeners may hide the popup during this call, so isActive is tested again before hiding it
    // here.
    NetworkClientActions::OnLeaveGame();
    if (isActive()) Hide(true);
}

void SearchingOpponentPopup::OnFoundOpponent(const OpponentInfo& found) {
    if (!isActive()) return;
    // From here on the player can no longer back out with the button.
    if (engine::GameObject* back = backButton.Get()) back->SetActive(false);
    opponent = found;
    if (found.firebaseId != kBotId) {
        QEL::Firebase::Core::FbFunctions::GetOpponentInfo(
            found.firebaseId, ForThisDuel([](SearchingOpponentPopup& p, const OpponentInfoFirebase& profile) {
                p.opponentInfoFirebase = profile;
                p.RefreshOpponent();
            }),
            // Without an answer the card shows the profile held from an earlier duel.
            ForThisDuel([](SearchingOpponentPopup& p, const std::string&) { p.RefreshOpponent(); }));
        return;
    }
    // The request for a recorded ride needs the championship's data, which the flow holds; without
    // a flow the duel continues with a drawn opponent.
    DuelFlowLink* flow = DuelFlowLink::Current();
    if (!flow) {
        engine::Debug::LogError(std::string(kLog) + "no duel flow to name the duel's championship");
        OnBotFailed();
        return;
    }
    ChampionshipEnterData data = flow->GetChampionshipData();
    QEL::Firebase::Core::FbFunctions::GetBotInfo(
        data,
        ForThisDuel([](SearchingOpponentPopup& p, const BotRecordingData& ride) { p.OnBotReply(ride); }),
        ForThisDuel([](SearchingOpponentPopup& p, const std::string&) { p.OnBotFailed(); }));
}

void SearchingOpponentPopup::OnBotReply(const BotRecordingData& ride) {
    // Starts from an empty profile so that nothing of an earlier opponent remains in the fields
    // the ride does not fill. The name and avatar still come from the opponent the match reported.
    opponentInfoFirebase = OpponentInfoFirebase{};
    opponentInfoFirebase.rankPoints = ride.rankPoints;
    opponentInfoFirebase.facebookData = ride.facebookData;
    RefreshOpponent();
}

void SearchingOpponentPopup::OnBotFailed() {
    // No recording to race: a drawn opponent, and the duel goes on without one.
    NamedAvatar avatar = namedAvatars ? namedAvatars->GetRandomAvatar() : NamedAvatar{};
    opponent = OpponentInfo(avatar.name, avatar.sprite);
    opponent.firebaseId = kBotId;
    opponentInfoFirebase = OpponentInfoFirebase{};
    // The drawn opponent is shown with the player's own rank points, or 0 when no profile data is
    // loaded.
    opponentInfoFirebase.rankPoints = QEL::Firebase::Prefs::data ? QEL::Firebase::Prefs::data->rankPoints : 0;
    RefreshOpponent();
}

void SearchingOpponentPopup::RefreshOpponent() {
    SearchingOpponentPlayerInfo* card = opponentInfo.Get();
    // Without a card nothing would report completion, so the next step is called directly and the
    // duel can still reach acceptance.
    if (!card) {
        OnCardComplete();
        return;
    }
    // Completion may come within this call or later, depending on whether the card starts a social
    // lookup.
    card->Refresh(opponent, opponentInfoFirebase, true,
                  ForThisDuel([](SearchingOpponentPopup& p) { p.OnCardComplete(); }));
}

// Brings both cards to the found state with their stakes visible, swaps the searching face for the
// opponent and starts the stake animation.
void SearchingOpponentPopup::OnCardComplete() {
    if (SearchingOpponentPlayerInfo* card = playerInfo.Get()) {
        OpponentInfoFirebase profile;
        profile.rankPoints = QEL::Firebase::Prefs::data ? QEL::Firebase::Prefs::data->rankPoints : 0;
        // A copy is taken because Refresh assigns playerInfo from its parameter, which would
        // otherwise refer to that same field.
        const OpponentInfo self = card->playerInfo;
        std::shared_ptr<engine::Sprite> picture;
        // The picture on display is saved and put back after Refresh, which would replace it with
        // the avatar named in the info.
        if (engine::Image* image = card->avatar.Get()) picture = image->sprite();
        card->Refresh(self, profile, true, {});
        if (picture)
            if (engine::Image* image = card->avatar.Get()) image->SetSprite(std::move(picture));
    }
    Trigger(animator, "FoundOpponent");
    if (SearchingOpponentPlayerInfo* card = opponentInfo.Get()) card->SetActive(true);
    if (engine::GameObject* finding = findingOpponentObject.Get()) finding->SetActive(false);
    ShowPot("0");
    // A second completion during the animation redraws the cards but does not start a second count
    // over the same texts.
    if (animationTriggered) return;
    animationTriggered = true;
    StartCoroutine(StakeAnimation());
}

void SearchingOpponentPopup::ShowPot(const std::string& text) {
    if (engine::GameObject* pot = betTotalObject.Get()) pot->SetActive(true);
    if (engine::Text* t = betTotalText.Get()) t->SetText(text);
}

void SearchingOpponentPopup::SetParticles(bool playing) {
    for (const auto& handle : coinsParticles) {
        engine::ParticleSystem* particles = handle.Get();
        if (!particles) continue;
        if (playing) {
            particles->Play(true);
        } else {
            particles->Stop(true);
        }
    }
}

// Plays the pot's side of the animation while CardsCountDown runs beside it. With the default
// delays, and frame time in step with real time, the cards count from about 0.25 to 1.25 s after
// the clip, the pot from 0.75 to 1.75 s, the loader is triggered at 2.45 s and acceptance opens at
// 3.0 s.
engine::Routine SearchingOpponentPopup::StakeAnimation() {
    // Without a clip the wait is 0 s and the stakes move almost at once.
    co_await engine::WaitForSecondsRealtime{foundOpponentAnimClip ? foundOpponentAnimClip->length() : 0.0f};
    SetParticles(true);
    SoundsController::PlayCoinsRewardSound(kCoinSounds, kCoinSoundDelay);
    const int fee = ChampionshipTables::CurrentFee();
    StartCoroutine(CardsCountDown(fee));

    co_await engine::WaitForSecondsRealtime{betTotalAnimDelay};
    Trigger(ribbonAnimator, "animate");
    const float pot = 2.0f * static_cast<float>(fee);
    float total = 0.0f;
    for (float elapsed = 0.0f; elapsed < betAnimationTime; elapsed += engine::Time::deltaTime()) {
        // Each frame adds its share of the pot: with a fee of 50 the pot is 100, so a 0.1 s frame
        // adds 10 when betAnimationTime is 1. A time of 0 skips the loop, so the division is never
        // reached.
        total += engine::Time::deltaTime() * pot / betAnimationTime;
        if (engine::Text* t = betTotalText.Get()) t->SetText(F0(std::clamp(total, 0.0f, pot)));
        co_await engine::NextFrame{};
    }
    // Frame times seldom add up to exactly betAnimationTime, so the exact total is written once at
    // the end.
    if (engine::Text* t = betTotalText.Get()) t->SetText(F0(pot));
    SetParticles(false);
    co_await engine::WaitForSecondsRealtime{kAfterPotWait};
    Trigger(animator, "ShowLoader");
    co_await engine::WaitForSecondsRealtime{kAfterLoaderWait};
    // Set only after the last pause, since it releases AcceptWhenAnimated.
    animationFinished = true;
    animationTriggered = false;
}

// Counts the stake on both cards down to 0 as the pot fills, by frame time like the pot.
engine::Routine SearchingOpponentPopup::CardsCountDown(int fee) {
    co_await engine::WaitForSecondsRealtime{betFromPlayersAnimDelay};
    const float stake = static_cast<float>(fee);
    float value = stake;
    for (float elapsed = 0.0f; elapsed < betAnimationTime; elapsed += engine::Time::deltaTime()) {
        // With a fee of 50 and 0.1 s frames the value goes 50, 45, 40; the clamp keeps a long last
        // frame from showing a negative stake.
        value = std::clamp(value - engine::Time::deltaTime() * stake / betAnimationTime, 0.0f, stake);
        for (const auto& card : {playerInfo, opponentInfo})
            if (SearchingOpponentPlayerInfo* c = card.Get()) c->SetBetText(F0(value));
        co_await engine::NextFrame{};
    }
    for (const auto& card : {playerInfo, opponentInfo})
        if (SearchingOpponentPlayerInfo* c = card.Get()) c->SetBetText("0");
}

void SearchingOpponentPopup::OnGameStateChanged(GameState state) {
    if (state != GameState::WaitForPlayersToAccept || !isActive()) return;
    // If the state is announced again, the earlier wait is replaced, so two waits cannot both
    // accept the match.
    accept_.Stop();
    accept_ = StartCoroutine(AcceptWhenAnimated());
}

// Checks once per frame until the animation is done; when it already is, the match is accepted
// without waiting a frame.
engine::Routine SearchingOpponentPopup::AcceptWhenAnimated() {
    while (!animationFinished) co_await engine::NextFrame{};
    NetworkClientActions::OnAcceptGame(Player(NetworkClient::ClientID(), NetworkClient::PlayerName(), 0));
}

void SearchingOpponentPopup::OnUpdateGameStartTimer(int time) {
    // Other countdowns (the single ride's, the jump event's) tick too: only a duel's counts here.
    if (time != kHideTick || !isActive()) return;
    FacebookManager::LogGameCountEvent();
    StartCoroutine(HideAfterCountdown());
}

engine::Routine SearchingOpponentPopup::HideAfterCountdown() {
    // The popup may have been left or hidden during the wait, so it is tested again to avoid a
    // second Hide.
    co_await engine::WaitForSecondsRealtime{delayBeforeHide};
    if (isActive()) Hide(true);
}
