/*
 * Builds the leaderboard window on a canvas of its own and adds the entry that belongs to it on
 * the main menu. BuildDivisionsScreens makes the window's controllers first, because both tabs
 * keep pointers to the window and the divisions tab also to the downloader; it then builds the
 * tabs and finally hands each of them its tab button. The row and card templates are prefabs whose
 * lambdas create and wire one item, while ScrollList supplies the content object that the items'
 * controllers are given as parent. The window starts on the divisions tab, with the league view
 * showing.
 */
#include "content/scenes/DivisionsScreens.h"

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiFactory.h"
#include "game/core/config/AssetLoader.h"
#include "game/core/config/PresentationAssets.h"
#include "game/core/util/TextIds.h"
#include "game/menus/divisions/AllDivisionsMenuController.h"
#include "game/menus/divisions/DivisionDataDownloader.h"
#include "game/menus/divisions/DivisionPlayerUI.h"
#include "game/menus/divisions/DivisionsButton.h"
#include "game/menus/divisions/DivisionsMenuController.h"
#include "game/menus/divisions/GlobalRanksMenuController.h"
#include "game/menus/divisions/LeaderboardsMenuController.h"
#include "game/menus/framework/MenuBase.h"
#include "game/services/localization/LocalizedLabels.h"
#include "game/services/sound/ButtonClickFx.h"

namespace content {

namespace {

// Over the main screen and its popups, under the tooltip and the wheel.
constexpr int kLeaderboardOrder = 30;
constexpr float kRowHeight = 64.0f;

using engine::ui::RectOf;
using Label = QEL::Localization::TMProLocalizedLabel;

// Hands the same piece back, so that a widget can be created, placed and stored in one expression.
template <class T>
T& At(T& piece, float x, float y) {
    RectOf(piece).SetAnchoredPosition({x, y});
    return piece;
}

// The text is created empty and gets its words through the localization id, so no display string
// is written here. The handle returned is to the label component, and the Text is reached through
// its object.
engine::Handle<Label> MakeLabel(const std::string& name, engine::Transform& parent, std::string_view id,
                                engine::Vector2 size = {320.0f, 40.0f}) {
    engine::Text& text = engine::ui::CreateText(name, parent, {}, size);
    text.SetKind(engine::Text::Kind::TextKit);
    auto* label = text.gameObject().AddComponent<Label>();
    label->SetDisplay(&text);
    label->localizationId = id;
    return engine::Handle<Label>(label);
}

engine::Button& ClickButton(const std::string& name, engine::Transform& parent, float x, float y) {
    engine::Button& button = At(engine::ui::CreateButton(name, parent, {200.0f, 70.0f}), x, y);
    button.gameObject().AddComponent<ButtonClickFx>();
    return button;
}

std::shared_ptr<NamedAvatarsSO> Avatars() { return AssetLoader::Load<NamedAvatarsSO>("Tuning/NamedAvatars"); }
std::shared_ptr<DivisionsDataSO> DivisionIcons() {
    return AssetLoader::Load<DivisionsDataSO>("Tuning/DivisionsData");
}

// The texts, avatar and border every ranked row has.
void RowPieces(RankRowUI& row, engine::Transform& at) {
    // Shared by the division and the global rows, so a change here moves both. The columns end
    // with the score at x 150, which leaves x 270 free for the crate that only the division row
    // adds.
    row.avatarsSO = Avatars();
    row.playerBorder = &engine::ui::CreateImage("Border", at, {640.0f, kRowHeight});
    row.textRank = &At(engine::ui::CreateText("Rank", at, {}, {60.0f, 40.0f}), -280.0f, 0.0f);
    row.imageAvatar = &At(engine::ui::CreateImage("Avatar", at, {52.0f, 52.0f}), -210.0f, 0.0f);
    row.textName = &At(engine::ui::CreateText("Name", at, {}, {240.0f, 40.0f}), -40.0f, 0.0f);
    row.textScore = &At(engine::ui::CreateText("Score", at, {}, {140.0f, 40.0f}), 150.0f, 0.0f);
}

// The lambda captures nothing and works only on the root it is given, so it can run long after
// this function has returned. All the row's pointers lead to children of that same root, which
// keeps the copies independent of each other.
engine::Prefab DivisionRowTemplate() {
    return engine::Prefab{
        "DivisionPlayer", [](engine::GameObject& root) {
            auto* row = root.AddComponent<DivisionPlayerUI>();
            RectOf(*row).SetSizeDelta({640.0f, kRowHeight});
            RowPieces(*row, root.transform());
            // The crate's text and its button share the centre x 270 and overlap, the text being
            // 80 by 40 and the button 70 by 56.
            row->textLootbox =
                &At(engine::ui::CreateText("Crate", root.transform(), {}, {80.0f, 40.0f}), 270.0f, 0.0f);
            row->lootboxButton =
                &At(engine::ui::CreateButton("CrateButton", root.transform(), {70.0f, 56.0f}), 270.0f, 0.0f);
        }};
}

engine::Prefab GlobalRowTemplate() {
    return engine::Prefab{"GlobalRankPlayer", [](engine::GameObject& root) {
                              auto* row = root.AddComponent<GlobalRankPlayerUI>();
                              RectOf(*row).SetSizeDelta({640.0f, kRowHeight});
                              RowPieces(*row, root.transform());
                          }};
}

engine::Prefab DivisionCardTemplate() {
    return engine::Prefab{
        "DivisionInfo", [](engine::GameObject& root) {
            auto* card = root.AddComponent<DivisionInfoUI>();
            RectOf(*card).SetSizeDelta({640.0f, 110.0f});
            card->divisionsDataSO = DivisionIcons();
            card->playerFrame = &engine::ui::CreateImage("PlayerFrame", root.transform(), {640.0f, 110.0f});
            card->divisionIcon =
                &At(engine::ui::CreateImage("Icon", root.transform(), {90.0f, 90.0f}), -250.0f, 0.0f);
            // A card starts with this one division's name whatever it will stand for, so the code
            // that fills the card has to set the id as well as the icon.
            card->divisionName = MakeLabel("Name", root.transform(), TextId("division_bronze"));
            card->divisionBonus = MakeLabel("Bonus", root.transform(), TextId("divisions_card_bonus"));
            // Both labels are created at the same spot; this moves the bonus 34 units down, clear
            // of the name.
            At(*card->divisionBonus, 0.0f, -34.0f);
            card->avatarIcon =
                &At(engine::ui::CreateImage("Avatar", root.transform(), {60.0f, 60.0f}), 250.0f, 0.0f);
        }};
}

// A scroll view whose content lays its children out top-down: the hidden row template first.
engine::RectTransform& ScrollList(const std::string& name, engine::Transform& parent) {
    // The view is both the ScrollRect's own object and its viewport, and the content is its direct
    // child. Callers rely on that: what is returned is the content, and DivisionsTab finds the
    // view again as its parent.
    engine::RectTransform& view = At(engine::ui::CreateRect(name, parent, {680.0f, 760.0f}), 0.0f, -40.0f);
    auto* scroll = view.gameObject().AddComponent<engine::ScrollRect>();
    engine::RectTransform& content = engine::ui::CreateRect("Content", view, {660.0f, 760.0f});
    content.gameObject().AddComponent<engine::VerticalLayoutGroup>();
    scroll->SetContent(&content);
    scroll->SetViewport(&view);
    engine::ui::CreateRect("RowTemplate", content, {640.0f, kRowHeight}).gameObject().SetActive(false);
    return content;
}

// One panel holds two sibling views, the league table and the overview of all divisions, and the
// controller gets the object of each so that it can swap them. Everything placed under `league`
// goes away with the league view; the overview has its own back button for that reason.
DivisionsMenuController& DivisionsTab(LeaderboardsMenuController& window, engine::Transform& panelParent,
                                      DivisionDataDownloader& downloader) {
    engine::RectTransform& panel = engine::ui::CreateStretched("DivisionsPanel", panelParent);
    auto* tab = panel.gameObject().AddComponent<DivisionsMenuController>();
    tab->divisionDataSO = DivisionIcons();
    tab->panel = &panel.gameObject();
    tab->menuController = &window;
    tab->divisionDataDownloader = &downloader;

    engine::RectTransform& league = engine::ui::CreateStretched("League", panel);
    tab->league = &league.gameObject();
    tab->imageDivisionIcon =
        &At(engine::ui::CreateImage("DivisionIcon", league, {90.0f, 90.0f}), -260.0f, 420.0f);
    tab->textDivisionName = MakeLabel("DivisionName", league, TextId("division_bronze"));
    At(*tab->textDivisionName, 0.0f, 420.0f);
    tab->textTimeToReset =
        &At(engine::ui::CreateText("TimeToReset", league, {}, {260.0f, 40.0f}), 220.0f, 420.0f);
    tab->refreshDivisionsButton = &ClickButton("RefreshButton", league, 260.0f, -470.0f);
    tab->viewAllDivisionsButton = &ClickButton("ViewAllButton", league, -260.0f, -470.0f);
    // The downloading notice is left active while the reset notice below is hidden, so an unfilled
    // table first shows that data is on its way. Both stand at the same place and would cover each
    // other if shown together.
    auto& loading = At(engine::ui::CreateRect("DownloadingData", league, {400.0f, 60.0f}), 0.0f, 0.0f);
    MakeLabel("Text", loading, TextId("downloading_data"));
    tab->table.downloadingDataText = &loading.gameObject();
    auto& reseting = At(engine::ui::CreateRect("DivisionsReseting", league, {500.0f, 80.0f}), 0.0f, 0.0f);
    MakeLabel("Text", reseting, TextId("divisions_reseting"));
    tab->divisionsReseting = &reseting.gameObject();
    reseting.gameObject().SetActive(false);

    engine::RectTransform& rows = ScrollList("PlayersScrollView", league);
    // `rows` is the content, so its parent is the scroll view itself; hiding that hides the rows
    // and the separators in one go.
    tab->playersScrollView = &rows.parent()->gameObject();
    tab->table.leaderboardUserPrefab = DivisionRowTemplate();
    tab->table.contentPanel = &rows;
    // The separators are children of the content, next to the rows, so the vertical layout places
    // them by their order among the siblings. They start hidden, as there are no rows to separate
    // yet.
    tab->table.separatorRankUp =
        &engine::ui::CreateImage("SeparatorRankUp", rows, {640.0f, 8.0f}).transform();
    tab->table.separatorRankDown =
        &engine::ui::CreateImage("SeparatorRankDown", rows, {640.0f, 8.0f}).transform();
    tab->table.separatorRankUp->gameObject().SetActive(false);
    tab->table.separatorRankDown->gameObject().SetActive(false);

    engine::RectTransform& overview = engine::ui::CreateStretched("AllDivisions", panel);
    tab->divisions = &overview.gameObject();
    // The component is on the view that is switched off at the end, not on the tab's panel, so it
    // is inactive whenever the overview is hidden.
    auto* all = overview.gameObject().AddComponent<AllDivisionsMenuController>();
    engine::RectTransform& cards = ScrollList("DivisionsScrollView", overview);
    all->divisionInfoPrefab = DivisionCardTemplate();
    all->cardsParent = &cards;
    tab->allDivisionsMenuController = all;
    tab->backButton = &ClickButton("BackButton", overview, -260.0f, -470.0f);
    // Hidden only after its cards, controller and back button are in place. This leaves the league
    // as the view that shows when the tab is first opened.
    overview.gameObject().SetActive(false);
    return *tab;
}

// Built like the divisions tab but with a single view and no downloader of its own to hold; it
// reaches shared things through the window it is given.
GlobalRanksMenuController& GlobalRanksTab(LeaderboardsMenuController& window,
                                          engine::Transform& panelParent) {
    engine::RectTransform& panel = engine::ui::CreateStretched("GlobalRanksPanel", panelParent);
    auto* tab = panel.gameObject().AddComponent<GlobalRanksMenuController>();
    tab->panel = &panel.gameObject();
    tab->menuController = &window;
    engine::RectTransform& rows = ScrollList("RanksScrollView", panel);
    tab->leaderboardUserPrefab = GlobalRowTemplate();
    tab->contentPanel = &rows;
    // The divider goes among the rows and carries a label of its own, so the text about skipped
    // places moves and hides together with it. Like the separators of the other tab it waits
    // hidden.
    engine::RectTransform& divider = engine::ui::CreateRect("Divider", rows, {640.0f, 48.0f});
    tab->divider = &divider.transform();
    tab->dividerPositions = MakeLabel("Positions", divider, TextId("divisions_skipped_places"));
    divider.gameObject().SetActive(false);
    auto& loading = At(engine::ui::CreateRect("DownloadingData", panel, {400.0f, 60.0f}), 0.0f, 0.0f);
    MakeLabel("Text", loading, TextId("downloading_data"));
    tab->downladingDataText = &loading.gameObject();
    // The whole tab is switched off here, whereas DivisionsTab leaves its panel on; that
    // difference decides which tab the window starts with.
    panel.gameObject().SetActive(false);
    return *tab;
}

// The main menu's entry, with its padlock and the tooltip that tells the unlocking league.
void Entry(engine::Transform& mainPanel) {
    // The component sits on the group and the button is a child of it, so the padlock, the tooltip
    // and the "Unlocked" object are the button's siblings and can be shown or hidden apart from
    // it. Moving the group moves them all.
    engine::RectTransform& group =
        At(engine::ui::CreateRect("DivisionsButton", mainPanel, {220.0f, 90.0f}), -340.0f, -70.0f);
    auto* entry = group.gameObject().AddComponent<DivisionsButton>();
    entry->group = &group.gameObject();
    entry->button = &engine::ui::CreateButton("Button", group, {220.0f, 90.0f});
    entry->button->gameObject().AddComponent<ButtonClickFx>();
    MakeLabel("Text", group, TextId("divisions_tab"), {200.0f, 40.0f});
    entry->imageLocked = &At(engine::ui::CreateImage("Padlock", group, {40.0f, 40.0f}), 90.0f, 30.0f);
    entry->unlocked = &engine::ui::CreateRect("Unlocked", group, {220.0f, 90.0f}).gameObject();
    engine::RectTransform& tooltip =
        At(engine::ui::CreateRect("Tooltip", group, {360.0f, 80.0f}), 0.0f, 90.0f);
    entry->tooltip = &tooltip.gameObject();
    entry->tooltipText = MakeLabel("Text", tooltip, TextId("divisions_locked_tooltip"));
}

}  // namespace

void BuildDivisionsScreens(engine::Transform& mainPanel) {
    engine::Canvas& canvas = engine::ui::CreateCanvas("LeaderboardsMenu", kLeaderboardOrder);
    canvas.gameObject().AddComponent<engine::CanvasGroup>();
    auto* menu = canvas.gameObject().AddComponent<MenuBase>();
    engine::RectTransform& panel = engine::ui::CreateStretched("Panel", canvas.transform());
    menu->panel = &panel.gameObject();
    panel.gameObject().AddComponent<engine::Image>();

    auto* window = canvas.gameObject().AddComponent<LeaderboardsMenuController>();
    // One downloader for every view of the window: one cache and one refresh interval.
    auto* downloader = canvas.gameObject().AddComponent<DivisionDataDownloader>();
    // These fields are set before the tabs are built, so a tab that is given the window gets it
    // with its avatars, base menu and downloader in place.
    window->namedAvatarsSO = Avatars();
    window->baseMenu = menu;
    window->divisionDataDownloader = downloader;

    // The tabs come before their buttons, because each button is stored in the controller that
    // these calls return.
    DivisionsMenuController& divisions = DivisionsTab(*window, panel, *downloader);
    GlobalRanksMenuController& ranks = GlobalRanksTab(*window, panel);
    window->divisionsMenu = &divisions;
    window->globalRanksMenu = &ranks;
    engine::Button& divisionsTab = ClickButton("DivisionsTabButton", panel, -160.0f, 520.0f);
    MakeLabel("Text", divisionsTab.transform(), TextId("divisions_tab"), {180.0f, 40.0f});
    divisions.divisionsButton = &divisionsTab;
    engine::Button& ranksTab = ClickButton("GlobalRanksTabButton", panel, 160.0f, 520.0f);
    MakeLabel("Text", ranksTab.transform(), TextId("global_ranks_tab"), {180.0f, 40.0f});
    ranks.globalRanksButton = &ranksTab;
    engine::Button& close = ClickButton("CloseButton", panel, 300.0f, 600.0f);
    // The handle is looked up at each click, so a click after the window is gone does nothing
    // instead of using a stale pointer.
    engine::Handle<LeaderboardsMenuController> shown(window);
    close.onClick.AddPersistentListener(*window, "Hide", [shown] {
        if (auto* w = shown.Get()) w->Hide();
    });

    // The window has its own canvas; the entry is the one thing here that goes under `mainPanel`.
    Entry(mainPanel);
}

}  // namespace content
