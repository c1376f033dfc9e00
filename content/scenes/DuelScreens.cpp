/*
 * Creates the screens of an online duel and wires each to its controller component.
 * CreateDuelScreens builds the popups that outlive a scene change and gives the matchmaking and
 * nickname ones to OnlineGameUIController, while the other three stand on their own.
 * CreateCountdownOverlay and CreateMainMenuOnline make parts that belong to the scene they are
 * called in. The popup builders and these two open a Built scope before they add components, so
 * that the fields can be filled in any order before the hooks run.
 */
#include "content/scenes/DuelScreens.h"

#include <memory>
#include <string>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiFactory.h"
#include "game/core/config/AssetLoader.h"
#include "game/core/config/PresentationAssets.h"
#include "game/duel/BeforeMatchCountdownPopup.h"
#include "game/duel/DisconnectPopup.h"
#include "game/duel/LostConnectionPopup.h"
#include "game/duel/MainMenuOnlineController.h"
#include "game/duel/OnlineGameUIController.h"
#include "game/duel/SearchingOpponentAnim.h"
#include "game/duel/SearchingOpponentImageSet.h"
#include "game/duel/SearchingOpponentPlayerInfo.h"
#include "game/duel/SearchingOpponentPopup.h"
#include "game/duel/SetNicknameButton.h"
#include "game/duel/WaitForAllLoadGamePopup.h"
#include "game/menus/framework/SetNamePopup.h"
#include "game/services/sound/ButtonClickFx.h"

namespace content {

namespace {

// Over the menus (the championship screen is at 10), under the loading canvas (100); the
// connection popups over the loading canvas and the login popup, under the wheel (1000).
constexpr int kWaitingPanelOrder = 30;
constexpr int kMatchmakingOrder = 40;
constexpr int kNicknameOrder = 60;
constexpr int kCountdownOrder = 70;
constexpr int kConnectionOrder = 300;
constexpr float kFoundOpponentClipSeconds = 0.5f;
constexpr float kSearchingLoopSeconds = 1.2f;

// Every builder sets its components' fields before their creation hooks run, also when it
// is called outside a scene recipe.
struct Built {
    // The scope lasts as long as the Built object, so it has to be a named local declared before
    // the first component is added. An unnamed temporary would end on its own line and leave the
    // rest of the builder uncovered.
    engine::Engine::ConstructionScope scope{engine::Engine::Current()};
};

using engine::ui::RectOf;

template <class T>
T& Place(T& piece, float x, float y) {
    RectOf(piece).SetAnchoredPosition({x, y});
    return piece;
}

// Keeping the canvas object keeps everything beneath it, so no child needs its own call. Nothing
// looks for an existing canvas of that name: a second call makes a second one.
engine::Canvas& PersistentCanvas(const std::string& name, int order) {
    engine::Canvas& canvas = engine::ui::CreateCanvas(name, order);
    engine::DontDestroyOnLoad(&canvas.gameObject());
    return canvas;
}

engine::Button& TapButton(const std::string& name, engine::Transform& parent, engine::Vector2 size) {
    engine::Button& button = engine::ui::CreateButton(name, parent, size);
    button.gameObject().AddComponent<ButtonClickFx>();
    return button;
}

// The popup's states: hidden, the looping search (a new face each loop), the found
// opponent's entrance (its clip's length is waited for) and the loader.
std::shared_ptr<engine::AnimatorController> MatchmakingAnimation(
    std::shared_ptr<engine::AnimationClip> found) {
    // The search can be entered from any state through "Show", while "FoundOpponent" is heard only
    // during the search and "ShowLoader" only after the found state. Hidden and Loader have no
    // transitions of their own, so "Show" is the way out of both.
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->name = "SearchingOpponentPopup";
    for (const char* trigger : {"Show", "FoundOpponent", "ShowLoader"})
        controller->parameters.push_back({trigger, engine::AnimatorParameterType::Trigger});
    // Builds a transition to `to` with one condition, the trigger of that name. The names have to
    // match the parameters declared above, letter for letter.
    auto on = [](const char* trigger, const char* to) {
        return engine::AnimatorTransition{to, {{engine::AnimatorCondition::Mode::If, trigger, 0.0f}}};
    };
    controller->states.push_back({"Hidden", nullptr, 1.0f, {}, {}});
    controller->states.push_back(
        {SearchingOpponentAnim::kStateName,
         engine::AnimationClip::Create("searching_loop", kSearchingLoopSeconds, true),
         1.0f,
         {},
         {on("FoundOpponent", "FoundOpponent")}});
    // The clip is the same object that the popup keeps, so a change of its length reaches the
    // animation and the popup's wait together.
    controller->states.push_back({"FoundOpponent", found, 1.0f, {}, {on("ShowLoader", "Loader")}});
    controller->states.push_back(
        {"Loader", engine::AnimationClip::Create("loader_loop", 1.0f, true), 1.0f, {}, {}});
    controller->anyStateTransitions.push_back(on("Show", SearchingOpponentAnim::kStateName));
    return controller;
}

std::shared_ptr<engine::AnimatorController> RibbonAnimation() {
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->name = "MatchmakingRibbon";
    controller->parameters.push_back({"animate", engine::AnimatorParameterType::Trigger});
    // The way back has no condition and waits for exit time, so the ribbon plays its 0.6 second
    // clip and returns to Idle by itself. Each "animate" trigger therefore gives one run.
    engine::AnimatorTransition back{"Idle", {}};
    back.hasExitTime = true;
    controller->states.push_back(
        {"Idle", nullptr, 1.0f, {}, {{"Animate", {{engine::AnimatorCondition::Mode::If, "animate", 0.0f}}}}});
    controller->states.push_back(
        {"Animate", engine::AnimationClip::Create("ribbon_animate", 0.6f, false), 1.0f, {}, {back}});
    return controller;
}

// Used for both players, which differ only in name and x. The avatar set is shared between the
// cards, and this by-value pointer is moved into the card to save a second count.
SearchingOpponentPlayerInfo& Card(const std::string& name, engine::Transform& parent, float x,
                                  std::shared_ptr<NamedAvatarsSO> avatars) {
    engine::RectTransform& root = Place(engine::ui::CreateRect(name, parent, {320.0f, 420.0f}), x, 0.0f);
    auto* card = root.gameObject().AddComponent<SearchingOpponentPlayerInfo>();
    card->namedAvatars = std::move(avatars);
    card->avatar = &Place(engine::ui::CreateImage("Avatar", root, {160.0f, 160.0f}), 0.0f, 100.0f);
    card->playerName = &Place(engine::ui::CreateText("PlayerName", root, {}, {300.0f, 48.0f}), 0.0f, -10.0f);
    card->rankPoints = &Place(engine::ui::CreateText("RankPoints", root, {}, {300.0f, 40.0f}), 0.0f, -60.0f);
    card->clanName = &Place(engine::ui::CreateText("ClanName", root, {}, {300.0f, 40.0f}), 0.0f, -100.0f);
    // The text is a child of this object, so switching `betObject` hides the amount and its frame
    // together when there is no bet to show.
    engine::RectTransform& bet = Place(engine::ui::CreateRect("Bet", root, {200.0f, 56.0f}), 0.0f, -160.0f);
    card->betObject = &bet.gameObject();
    card->betText = &engine::ui::CreateText("BetText", bet, {}, {200.0f, 56.0f});
    return *card;
}

engine::ParticleSystem& Coins(const std::string& name, engine::Transform& parent) {
    engine::GameObject& object = engine::ui::CreateRect(name, parent).gameObject();
    auto* particles = object.AddComponent<engine::ParticleSystem>();
    // The coins loop once started but do not start by themselves; the popup holds the pointers and
    // has to play and stop them.
    particles->SetPlayOnAwake(false);
    particles->SetLoop(true);
    return *particles;
}

void Matchmaking(OnlineGameUIController& ui) {
    const Built built;
    engine::Canvas& canvas = PersistentCanvas("SearchingOpponentPopup", kMatchmakingOrder);
    canvas.gameObject().AddComponent<engine::CanvasGroup>();
    auto avatars = AssetLoader::Load<NamedAvatarsSO>("Tuning/NamedAvatars");
    engine::RectTransform& panel = engine::ui::CreateStretched("Panel", canvas.transform());

    auto* popup = canvas.gameObject().AddComponent<SearchingOpponentPopup>();
    popup->panel = &panel.gameObject();
    popup->namedAvatars = avatars;
    popup->playerInfo = &Card("PlayerInfo", panel, -300.0f, avatars);
    popup->opponentInfo = &Card("OpponentInfo", panel, 300.0f, avatars);

    // Same position and size as the opponent's card, x 300 and 320 by 420, so the searching face
    // fills the place that the card takes once someone is found.
    engine::RectTransform& finding =
        Place(engine::ui::CreateRect("FindingOpponent", panel, {320.0f, 420.0f}), 300.0f, 0.0f);
    popup->findingOpponentObject = &finding.gameObject();
    engine::Image& face = engine::ui::CreateImage("SearchingFace", finding, {160.0f, 160.0f});
    // The clip has to exist before MatchmakingAnimation is called below, as it is read back from
    // this field; in the other order the found state would get a null clip.
    popup->foundOpponentAnimClip = engine::AnimationClip::Create("found_opponent", kFoundOpponentClipSeconds);
    auto* animator = finding.gameObject().AddComponent<engine::Animator>();
    // Unscaled time keeps the search moving even when the game's time scale is zero; the ribbon
    // below is set the same way.
    animator->SetUpdateMode(engine::AnimatorUpdateMode::UnscaledTime);
    animator->SetRuntimeAnimatorController(MatchmakingAnimation(popup->foundOpponentAnimClip));
    // Comes after the controller is assigned, because the behaviour is attached to a state by
    // name. The name is the constant that MatchmakingAnimation used for the state, so the two
    // cannot drift apart.
    animator->AddStateBehaviour<SearchingOpponentAnim>(SearchingOpponentAnim::kStateName);
    auto* faces = finding.gameObject().AddComponent<SearchingOpponentImageSet>();
    faces->avatarsSO = AssetLoader::Load<SpritesSO>("Tuning/SearchingFaces");
    // `face` is the picture inside the searching area, not the avatar on the opponent's card, so
    // changing faces leaves the card untouched.
    faces->avatar = &face;
    popup->animator = animator;

    engine::RectTransform& pot =
        Place(engine::ui::CreateRect("BetTotal", panel, {260.0f, 80.0f}), 0.0f, -220.0f);
    popup->betTotalObject = &pot.gameObject();
    popup->betTotalText = &engine::ui::CreateText("BetTotalText", pot, {}, {260.0f, 80.0f});
    auto* ribbon = engine::ui::CreateRect("Ribbon", panel).gameObject().AddComponent<engine::Animator>();
    ribbon->SetUpdateMode(engine::AnimatorUpdateMode::UnscaledTime);
    ribbon->SetRuntimeAnimatorController(RibbonAnimation());
    popup->ribbonAnimator = ribbon;
    // The player's coins come first and the opponent's second; code that picks one by index
    // depends on this order.
    popup->coinsParticles = {&Coins("CoinsFromPlayer", panel), &Coins("CoinsFromOpponent", panel)};

    engine::Button& back = Place(TapButton("BackButton", panel, {160.0f, 80.0f}), -500.0f, 300.0f);
    popup->backButton = &back.gameObject();
    // A handle is captured because the button's listener may be called when the popup no longer
    // exists; the click is then ignored.
    engine::Handle<SearchingOpponentPopup> self(popup);
    back.onClick.AddPersistentListener(*popup, "OnLeaveGame", [self] {
        if (auto* p = self.Get()) p->OnLeaveGame();
    });
    // Stored as a handle to the base type MenuBase, so the UI controller reaches this popup
    // through the general menu interface.
    ui.searchingOpponentPopup = engine::Handle<MenuBase>(popup);
}

// The popup component is on the canvas and `popup` is the panel below it, so hiding the panel
// leaves the component active. The other popups here are divided in the same way.
void Nickname(OnlineGameUIController& ui) {
    const Built built;
    engine::Canvas& canvas = PersistentCanvas("NicknamePopup", kNicknameOrder);
    engine::RectTransform& panel = engine::ui::CreateStretched("Panel", canvas.transform());
    engine::GameObject& fieldObject =
        engine::ui::CreateRect("NameField", panel, {480.0f, 80.0f}).gameObject();
    fieldObject.AddComponent<engine::Image>();
    auto* field = fieldObject.AddComponent<engine::InputField>();
    auto* popup = canvas.gameObject().AddComponent<SetNamePopup>();
    popup->textField = field;
    popup->popup = &panel.gameObject();
    engine::Handle<SetNamePopup> self(popup);
    // The centres are 240 apart and the buttons 200 wide, which leaves a gap of 40 between OK and
    // Cancel.
    engine::Button& ok = Place(TapButton("SetNameButton", panel, {200.0f, 80.0f}), 120.0f, -120.0f);
    ok.onClick.AddPersistentListener(*popup, "OnSetName", [self] {
        if (auto* p = self.Get()) p->OnSetName();
    });
    engine::Button& cancel = Place(TapButton("CancelButton", panel, {200.0f, 80.0f}), -120.0f, -120.0f);
    cancel.onClick.AddPersistentListener(*popup, "OnCancel", [self] {
        if (auto* p = self.Get()) p->OnCancel();
    });
    ui.nicknamePopup = engine::Handle<SetNamePopup>(popup);
}

// This popup has no button and no handle in OnlineGameUIController: showing and hiding it is left
// to its own component.
void LostConnection() {
    const Built built;
    engine::Canvas& canvas = PersistentCanvas("LostConnectionPopup", kConnectionOrder);
    engine::RectTransform& panel = engine::ui::CreateStretched("Panel", canvas.transform());
    panel.gameObject().AddComponent<engine::Image>();
    engine::ui::CreateText("Message", panel, "No connection", {600.0f, 80.0f});
    canvas.gameObject().AddComponent<LostConnectionPopup>()->popup = &panel.gameObject();
}

void Disconnection() {
    const Built built;
    // One above the lost connection popup, 301 against 300, so this one is on top when both are
    // showing.
    engine::Canvas& canvas = PersistentCanvas("DisconnectPopup", kConnectionOrder + 1);
    engine::RectTransform& panel = engine::ui::CreateStretched("Panel", canvas.transform());
    panel.gameObject().AddComponent<engine::Image>();
    engine::Text& message = engine::ui::CreateText("Message", panel, {}, {700.0f, 240.0f});
    // The button gets its click sound here but no listener; it is handed to the popup along with
    // its caption, which starts empty like the message.
    engine::Button& close = Place(TapButton("CloseButton", panel, {240.0f, 80.0f}), 0.0f, -200.0f);
    engine::Text& caption = engine::ui::CreateText("Caption", close.transform(), {}, {240.0f, 80.0f});
    auto* popup = canvas.gameObject().AddComponent<DisconnectPopup>();
    popup->popup = &panel.gameObject();
    popup->button = &close;
    popup->message = &message;
    popup->buttonText = &caption;
}

void WaitingPanel() {
    const Built built;
    engine::Canvas& canvas = PersistentCanvas("WaitForAllLoadGamePopup", kWaitingPanelOrder);
    engine::RectTransform& panel = engine::ui::CreateStretched("Panel", canvas.transform());
    engine::Text& timer = engine::ui::CreateText("Timer", panel, {}, {200.0f, 60.0f});
    auto* waiting = canvas.gameObject().AddComponent<WaitForAllLoadGamePopup>();
    waiting->popup = &panel.gameObject();
    waiting->timerText = &timer;
}

}  // namespace

void CreateDuelScreens() {
    // Created first, since Matchmaking and Nickname write their handles into it. It is made
    // outside any Built scope of this file, so it must not count on those handles in its creation
    // hooks.
    auto* ui = engine::GameObject::Create("OnlineGameUIController").AddComponent<OnlineGameUIController>();
    Matchmaking(*ui);
    Nickname(*ui);
    LostConnection();
    Disconnection();
    WaitingPanel();
}

void CreateCountdownOverlay() {
    const Built built;
    // A plain canvas and not a persistent one: the countdown goes away with its scene, and each
    // scene that wants it has to call this again.
    engine::Canvas& canvas = engine::ui::CreateCanvas("BeforeMatchCountdownPopup", kCountdownOrder);
    engine::RectTransform& overlay = engine::ui::CreateStretched("Countdown", canvas.transform());
    overlay.gameObject().AddComponent<engine::Animator>();
    canvas.gameObject().AddComponent<BeforeMatchCountdownPopup>()->popup = &overlay.gameObject();
}

void CreateMainMenuOnline(engine::Transform& panel) {
    const Built built;
    // The stretched root groups the online parts under the menu panel, so they show and hide with
    // it and the controller has an object of its own.
    engine::RectTransform& root = engine::ui::CreateStretched("Online", panel);
    engine::Text& name =
        Place(engine::ui::CreateText("PlayerName", root, {}, {400.0f, 60.0f}), -420.0f, 250.0f);
    engine::Text& count =
        Place(engine::ui::CreateText("OnlineCount", root, "Online", {400.0f, 40.0f}), -420.0f, 205.0f);
    auto* online = root.gameObject().AddComponent<MainMenuOnlineController>();
    online->playerName = &name;
    online->onlineCount = &count;
    engine::Button& nickname = Place(TapButton("NicknameButton", root, {240.0f, 70.0f}), -420.0f, 140.0f);
    // The click goes to a component on the button itself and not to the popup, so the menu can be
    // built without a pointer to the nickname popup.
    auto* target = nickname.gameObject().AddComponent<SetNicknameButton>();
    engine::Handle<SetNicknameButton> self(target);
    nickname.onClick.AddPersistentListener(*target, "OnShowNicknamePopup", [self] {
        if (auto* b = self.Get()) b->OnShowNicknamePopup();
    });
}

}  // namespace content
