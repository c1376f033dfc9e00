/*
 * Builds three booster screens in code, creating their objects and filling in the references that
 * the game's components work with. The shared helpers make a canvas or nested panel with its menu
 * component, then place images, texts and buttons and hand them over as handles. The booster data
 * is loaded once and passed to all three screens. Objects that are needed in varying numbers are
 * left as prefabs, whose builder functions set up an instance later. Within the offer screen the
 * info panel has to exist before the icon prefab, because the prefab keeps a handle to it.
 */
#include "content/scenes/BoosterScreens.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/format/NumberFormat.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiFactory.h"
#include "game/ads/game/BoosterAd.h"
#include "game/core/config/AssetLoader.h"
#include "game/core/config/PresentationAssets.h"
#include "game/core/util/TextIds.h"
#include "game/duel/boosters/BoosterAdPopup.h"
#include "game/duel/boosters/BoosterEffectRows.h"
#include "game/duel/boosters/BoosterShopItem.h"
#include "game/duel/boosters/BuyBoosterPopup.h"
#include "game/duel/boosters/ChooseBoosterMenu.h"
#include "game/menus/framework/MenuBase.h"
#include "game/services/localization/LocalizedLabels.h"
#include "game/services/sound/ButtonClickFx.h"

namespace content {

namespace {

// The offer over the main screen and the summary; the pre-race menu over the matchmaking
// popup; the purchase popup over the pre-race menu; all under the race countdown and the wheel.
constexpr int kBoosterAdOrder = 25;
constexpr int kChooseBoosterOrder = 45;
constexpr int kBuyBoosterOrder = 55;
// Rows and buttons the layouts hold; the designer's numbers.
constexpr int kEffectRows = 3;
constexpr int kPackButtons = 3;

using engine::ui::RectOf;
using LabelHandle = engine::Handle<QEL::Localization::TMProLocalizedLabel>;

// Moves the piece and returns the same reference, so a piece can be created, placed and stored in
// one expression. It takes whatever RectOf accepts, which here covers graphics, buttons, labels
// and bare rects.
template <class T>
T& At(T& piece, float x, float y) {
    RectOf(piece).SetAnchoredPosition({x, y});
    return piece;
}

std::shared_ptr<BoostersDataSO> Icons() { return AssetLoader::Load<BoostersDataSO>("Tuning/BoostersData"); }

// A menu on its own canvas, with the canvas group that shows and hides it and its panel.
template <class T = MenuBase>
T& MenuCanvas(const std::string& name, int sortingOrder) {
    // The menu component and the canvas group share the canvas object, while the panel is a
    // stretched child. Screen contents therefore go under menu->panel, not directly under the
    // canvas.
    engine::Canvas& canvas = engine::ui::CreateCanvas(name, sortingOrder);
    canvas.gameObject().AddComponent<engine::CanvasGroup>();
    auto* menu = canvas.gameObject().AddComponent<T>();
    menu->panel = engine::Handle<engine::GameObject>(
        &engine::ui::CreateStretched("Panel", canvas.transform()).gameObject());
    return *menu;
}

// A panel that shows and hides over its canvas.
MenuBase& SubPanel(const std::string& name, engine::Transform& parent) {
    engine::RectTransform& rect = engine::ui::CreateStretched(name, parent);
    // A canvas of its own: while hidden its raycaster is off, so it covers nothing below it.
    rect.gameObject().AddComponent<engine::Canvas>();
    rect.gameObject().AddComponent<engine::CanvasGroup>();
    rect.gameObject().AddComponent<engine::GraphicRaycaster>();
    rect.gameObject().AddComponent<engine::Image>();
    auto* menu = rect.gameObject().AddComponent<MenuBase>();
    // Unlike in MenuCanvas, the panel is the menu's own object, so contents are parented to the
    // menu's own transform. The stretched Image gives this panel's raycaster a target over its
    // whole area.
    menu->panel = engine::Handle<engine::GameObject>(&rect.gameObject());
    return *menu;
}

// The label component sits on the text object it writes to, and SetDisplay makes that link. The
// text is created at the parent's origin in a fixed 240 by 40 box, so callers that want it
// elsewhere pass the result through At.
LabelHandle Label(const std::string& name, engine::Transform& parent, std::string_view id) {
    engine::Text& text = engine::ui::CreateText(name, parent, {}, {240.0f, 40.0f});
    text.SetKind(engine::Text::Kind::TextKit);
    auto* label = text.gameObject().AddComponent<QEL::Localization::TMProLocalizedLabel>();
    label->SetDisplay(&text);
    label->localizationId = id;
    return LabelHandle(label);
}

// Every button made here is 220 by 80 and carries the click effect component. The click action
// itself is left to the caller or to the component that receives the button.
engine::Button& ClickButton(const std::string& name, engine::Transform& parent, float x, float y) {
    engine::Button& button = At(engine::ui::CreateButton(name, parent, {220.0f, 80.0f}), x, y);
    button.gameObject().AddComponent<ButtonClickFx>();
    return button;
}

// Makes kEffectRows rows downwards from (x, y), 48 units apart, which leaves 8 between rows 40
// high. Starting at y 80 they land at 80, 32 and -16. The returned handles keep that top-to-bottom
// order. Row can be any component with icon and level members.
template <class Row>
std::vector<engine::Handle<Row>> EffectRows(engine::Transform& parent, float x, float y) {
    std::vector<engine::Handle<Row>> rows;
    for (int i = 0; i < kEffectRows; ++i) {
        auto& rect =
            At(engine::ui::CreateRect("Effect" + engine::NumberFormat::ToString(i), parent, {240.0f, 40.0f}),
               x, y - 48.0f * static_cast<float>(i));
        auto* row = rect.gameObject().AddComponent<Row>();
        row->icon = &At(engine::ui::CreateImage("Icon", rect, {36.0f, 36.0f}), -100.0f, 0.0f);
        row->level = &At(engine::ui::CreateText("Level", rect, {}, {60.0f, 36.0f}), -40.0f, 0.0f);
        // This has to be a compile-time branch: for another row type the assignment is discarded,
        // so that type needs no boosterEffectName member.
        if constexpr (std::is_same_v<Row, BuyBoosterEffect>)
            row->boosterEffectName = Label("Name", rect, TextId("booster_effect_Acceleration"));
        rows.emplace_back(row);
    }
    return rows;
}

// One booster of the pre-race menu: the item is its own button.
engine::Prefab MenuItemTemplate(std::shared_ptr<BoostersDataSO> icons) {
    // The builder captures the shared pointer by value because it can run after this function has
    // returned. The prefab thus keeps the booster data alive for as long as it holds the builder.
    return engine::Prefab{
        "Booster", [icons](engine::GameObject& root) {
            // The root gets its size through the Image just added to it. The same root also
            // carries the button, the click effect and the shop item, so the whole 260 by 360 card
            // is the click target.
            RectOf(*root.AddComponent<engine::Image>()).SetSizeDelta({260.0f, 360.0f});
            auto* button = root.AddComponent<engine::Button>();
            root.AddComponent<ButtonClickFx>();
            auto* item = root.AddComponent<BoosterShopItem>();
            engine::Transform& at = root.transform();
            item->boostersDataSO = icons;
            item->isInGameMenu = true;
            item->button = button;
            item->icon = &At(engine::ui::CreateImage("Icon", at, {120.0f, 120.0f}), 0.0f, 100.0f);
            item->ownedCount = &At(engine::ui::CreateText("Owned", at, {}, {80.0f, 40.0f}), 90.0f, 150.0f);
            item->boosterName = Label("Name", at, TextId("booster_nitro"));
            At(*item->boosterName, 0.0f, 20.0f);
            item->effects = EffectRows<BoosterEffectItem>(at, 0.0f, -30.0f);
            // The selection image is as large as the card itself, whereas the equipped mark is a
            // 48-unit badge near the top left corner.
            item->selected = &engine::ui::CreateImage("Selected", at, {260.0f, 360.0f});
            item->equipped = &At(engine::ui::CreateImage("Equipped", at, {48.0f, 48.0f}), -100.0f, 150.0f);
        }};
}

void ChooseBoosterScreen(const std::shared_ptr<BoostersDataSO>& icons) {
    auto& screen = MenuCanvas("ChooseBoosterMenu", kChooseBoosterOrder);
    auto* menu = screen.gameObject().AddComponent<ChooseBoosterMenu>();
    engine::Transform& panel = screen.panel->transform();
    menu->menuBase = &screen;
    menu->leagueIconsSO = AssetLoader::Load<LeagueIconsSO>("Tuning/LeagueIcons");
    // The row is 900 wide: three cards of 260 with two gaps of 20 take 820, while a fourth would
    // need 1100.
    auto& items = At(engine::ui::CreateRect("Items", panel, {900.0f, 360.0f}), 0.0f, 120.0f);
    items.gameObject().AddComponent<engine::HorizontalLayoutGroup>()->spacing = 20.0f;
    menu->boosterMenuItemParent = engine::Handle<engine::Transform>(&items);
    menu->boosterMenuItemTemplate = MenuItemTemplate(icons);
    menu->buttonReady = &ClickButton("ReadyButton", panel, 0.0f, -300.0f);
    menu->buyButton = &ClickButton("BuyButton", panel, -250.0f, -180.0f);
    // Equip and unequip share one position, so the two are alternatives: with both visible, one
    // would cover the other.
    menu->equipButton = &ClickButton("EquipButton", panel, 250.0f, -180.0f);
    menu->unequipButton = &ClickButton("UnequipButton", panel, 250.0f, -180.0f);
    auto& countdown = At(engine::ui::CreateRect("Countdown", panel, {200.0f, 80.0f}), 0.0f, 380.0f);
    // The menu gets the box as well as the text inside it, so switching the box off takes the time
    // text with it.
    menu->groupCountdown = &countdown.gameObject();
    menu->textCountdown = &engine::ui::CreateText("Time", countdown, {}, {200.0f, 80.0f});
}

void BuyBoosterScreen(const std::shared_ptr<BoostersDataSO>& icons) {
    auto& screen = MenuCanvas("BuyBoosterPopup", kBuyBoosterOrder);
    auto* popup = screen.gameObject().AddComponent<BuyBoosterPopup>();
    engine::Transform& panel = screen.panel->transform();
    popup->boostersDataSO = icons;
    popup->menuBase = &screen;
    // The popup's root is the whole canvas object, which also holds the menu and this component,
    // and not just the panel that carries the contents.
    popup->popupRoot = &screen.gameObject();
    popup->imageIcon = &At(engine::ui::CreateImage("Icon", panel, {160.0f, 160.0f}), 0.0f, 250.0f);
    popup->textBoosterName = Label("Name", panel, TextId("booster_nitro"));
    At(*popup->textBoosterName, 0.0f, 140.0f);
    popup->textOwned = Label("Owned", panel, TextId("booster_nitro"));
    At(*popup->textOwned, 200.0f, 250.0f);
    popup->effects = EffectRows<BuyBoosterEffect>(panel, 0.0f, 80.0f);
    // The pack buttons are centred at x -260, 0 and 260, which leaves 40 between buttons 220 wide.
    // The list is filled from left to right, so an index into it matches the position on screen.
    // Changing kPackButtons alone would put the group off centre.
    for (int i = 0; i < kPackButtons; ++i) {
        engine::Button& b = ClickButton("Pack" + engine::NumberFormat::ToString(i), panel,
                                        -260.0f + 260.0f * static_cast<float>(i), -150.0f);
        auto* pack = b.gameObject().AddComponent<BuyBoosterButton>();
        pack->button = &b;
        pack->imageIcon = &At(engine::ui::CreateImage("Icon", b.transform(), {60.0f, 60.0f}), -60.0f, 0.0f);
        pack->textPackSize =
            &At(engine::ui::CreateText("Size", b.transform(), {}, {80.0f, 36.0f}), 40.0f, 20.0f);
        pack->textPrice =
            &At(engine::ui::CreateText("Price", b.transform(), {}, {120.0f, 36.0f}), 40.0f, -20.0f);
        popup->buttons.emplace_back(pack);
    }
    auto& countdown = At(engine::ui::CreateRect("Countdown", panel, {200.0f, 80.0f}), 0.0f, 380.0f);
    popup->groupCountdown = &countdown.gameObject();
    popup->textCountdown = &engine::ui::CreateText("Time", countdown, {}, {200.0f, 80.0f});
    engine::Button& close = ClickButton("CloseButton", panel, 0.0f, -320.0f);
    // The listener holds a handle instead of a reference to the local variable and checks it on
    // each click, so a click does nothing once the handle no longer yields a menu.
    engine::Handle<MenuBase> shown(&screen);
    close.onClick.AddPersistentListener(screen, "Hide", [shown] {
        if (auto* s = shown.Get()) s->Hide();
    });
}

// Each icon made from this prefab gets the same info handle, so they all share one info panel. The
// handle is copied into the builder when the prefab is made and must already point at the panel by
// then.
engine::Prefab AdIconTemplate(engine::Handle<BoosterAdInfo> info) {
    return engine::Prefab{"Booster", [info](engine::GameObject& root) {
                              auto* image = root.AddComponent<engine::Image>();
                              RectOf(*image).SetSizeDelta({120.0f, 120.0f});
                              auto* icon = root.AddComponent<BoosterAdBoosterIcon>();
                              icon->button = root.AddComponent<engine::Button>();
                              icon->icon = image;
                              icon->boosterAdInfo = info;
                          }};
}

// Four menus are nested here: the canvas, which the popup knows as mainCanvas, and the offer, info
// and reward panels. The three panels are siblings under the canvas panel, so each can be shown or
// hidden without the others, but none is visible unless the canvas is.
void BoosterAdScreen(const std::shared_ptr<BoostersDataSO>& icons) {
    auto& canvas = MenuCanvas("BoosterAdPopup", kBoosterAdOrder);
    auto* popup = canvas.gameObject().AddComponent<BoosterAdPopup>();
    engine::Transform& root = canvas.panel->transform();
    popup->boostersDataSO = icons;
    popup->mainCanvas = &canvas;

    MenuBase& offer = SubPanel("Offer", root);
    popup->menuBase = &offer;
    engine::Transform& at = offer.transform();
    auto& row = At(engine::ui::CreateRect("Boosters", at, {700.0f, 140.0f}), 0.0f, 150.0f);
    row.gameObject().AddComponent<engine::HorizontalLayoutGroup>()->spacing = 20.0f;
    popup->boosterInfoParent = engine::Handle<engine::Transform>(&row);

    // The video button's components sit on its holder, which stays active while the
    // button hides for want of a video.
    auto& holder = At(engine::ui::CreateRect("Watch", at, {220.0f, 80.0f}), 0.0f, -150.0f);
    engine::Button& watch = ClickButton("WatchButton", holder, 0.0f, 0.0f);
    auto* left = holder.gameObject().AddComponent<BoosterAdPopupButton>();
    // The badge is a child of the holder and not of the button, so hiding the button alone leaves
    // the badge in place. At (100, 30) it straddles the button's upper right edge.
    engine::Image& badge = At(engine::ui::CreateImage("AdsLeft", holder, {48.0f, 48.0f}), 100.0f, 30.0f);
    left->imageAdsLeft = &badge;
    left->textAdsLeft = &engine::ui::CreateText("Count", badge.transform(), {}, {48.0f, 48.0f});
    holder.gameObject().AddComponent<BoosterAd>()->buttonRewardedVideo = &watch;
    engine::Button& close = ClickButton("CloseButton", at, 0.0f, -300.0f);
    engine::Handle<MenuBase> shownOffer(&offer);
    engine::Handle<MenuBase> shownCanvas(&canvas);
    // Closing the offer hides two menus, the offer panel and then the canvas around it. Hiding
    // only the panel would leave the canvas menu shown with nothing on it. The listener is
    // registered on the offer, but each handle is checked separately.
    close.onClick.AddPersistentListener(offer, "Hide", [shownOffer, shownCanvas] {
        if (auto* o = shownOffer.Get()) o->Hide();
        if (auto* c = shownCanvas.Get()) c->Hide(false);
    });

    MenuBase& infoPanel = SubPanel("Info", root);
    auto* info = infoPanel.gameObject().AddComponent<BoosterAdInfo>();
    info->boostersDataSO = icons;
    info->menuBase = &infoPanel;
    info->imageIcon =
        &At(engine::ui::CreateImage("Icon", infoPanel.transform(), {140.0f, 140.0f}), 0.0f, 250.0f);
    info->textName = Label("Name", infoPanel.transform(), TextId("booster_nitro"));
    At(*info->textName, 0.0f, 150.0f);
    info->textOwned = Label("Owned", infoPanel.transform(), TextId("booster_nitro"));
    At(*info->textOwned, 200.0f, 250.0f);
    info->effects = EffectRows<BuyBoosterEffect>(infoPanel.transform(), 0.0f, 80.0f);
    // This close button hides the info panel alone, so the canvas and the offer keep their state
    // and the player returns to the offer.
    engine::Handle<MenuBase> shownInfo(&infoPanel);
    ClickButton("CloseButton", infoPanel.transform(), 0.0f, -300.0f)
        .onClick.AddPersistentListener(infoPanel, "Hide", [shownInfo] {
            if (auto* i = shownInfo.Get()) i->Hide();
        });
    // The prefab can only be made now that the info component exists. Moving this line above the
    // info panel would leave the icons without a panel to open.
    popup->boosterInfoButton = AdIconTemplate(engine::Handle<BoosterAdInfo>(info));

    MenuBase& rewardPanel = SubPanel("Reward", root);
    auto* reward = rewardPanel.gameObject().AddComponent<BoosterAdReward>();
    reward->boostersDataSO = icons;
    reward->menuBase = &rewardPanel;
    reward->imageIcon =
        &At(engine::ui::CreateImage("Icon", rewardPanel.transform(), {140.0f, 140.0f}), 0.0f, 150.0f);
    reward->textReward = Label("Text", rewardPanel.transform(), TextId("booster_nitro"));
    // As with the info panel, closing the reward leaves the canvas menu as it is.
    engine::Handle<MenuBase> shownReward(&rewardPanel);
    ClickButton("CloseButton", rewardPanel.transform(), 0.0f, -300.0f)
        .onClick.AddPersistentListener(rewardPanel, "Hide", [shownReward] {
            if (auto* r = shownReward.Get()) r->Hide();
        });
}

}  // namespace

void BuildBoosterScreens() {
    auto icons = Icons();
    ChooseBoosterScreen(icons);
    BuyBoosterScreen(icons);
    BoosterAdScreen(icons);
}

}  // namespace content
