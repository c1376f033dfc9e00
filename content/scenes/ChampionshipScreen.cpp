/*
 * Builds the championship list on its own canvas, plus the main panel button that opens it. The
 * list's controller receives a row prefab and the parent to put rows under, so no row is created
 * here. The row prefab's builder lays out one row, connects its enter button and adds the unlock
 * animation, and it carries a second prefab for the track icons. Handles to the screen are copied
 * into the row builder and the open button's listener, so the screen has to exist before either is
 * made.
 */
#include "content/scenes/ChampionshipScreen.h"

#include <memory>
#include <string>

#include "content/scenes/UnlockOverlay.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiFactory.h"
#include "game/core/config/AssetLoader.h"
#include "game/core/config/PresentationAssets.h"
#include "game/core/util/TextIds.h"
#include "game/duel/ChampionshipItem.h"
#include "game/duel/ChampionshipMenuController.h"
#include "game/duel/ChampionshipPossibleTrack.h"
#include "game/menus/framework/MenuBase.h"
#include "game/menus/framework/UiManager.h"
#include "game/menus/framework/UnlockChampionshipItem.h"
#include "game/services/localization/LocalizedLabels.h"
#include "game/services/sound/ButtonClickFx.h"

namespace content {

namespace {

// Over the main screen, under the tooltip and the wheel.
constexpr int kChampionshipScreenOrder = 10;
// A row's pieces are placed from its centre, so they have to stay within x -500 to 500 and y -100
// to 100. Changing these sizes does not move the offsets written in RowTemplate.
constexpr float kRowWidth = 1000.0f;
constexpr float kRowHeight = 200.0f;
constexpr float kRowSpacing = 16.0f;

using engine::ui::RectOf;

// Places a row's piece: x and y from the row's centre.
template <class T>
T& At(T& piece, float x, float y) {
    RectOf(piece).SetAnchoredPosition({x, y});
    return piece;
}

// A plain text for values that are set directly. Label starts from the same box and turns it into
// a localized kit text.
engine::Text& RowText(const std::string& name, engine::Transform& parent) {
    return engine::ui::CreateText(name, parent, {}, {160.0f, 40.0f});
}

engine::Handle<QEL::Localization::TMProLocalizedLabel> Label(const std::string& name,
                                                             engine::Transform& parent, std::string_view id) {
    engine::Text& text = RowText(name, parent);
    text.SetKind(engine::Text::Kind::TextKit);
    auto* label = text.gameObject().AddComponent<QEL::Localization::TMProLocalizedLabel>();
    label->SetDisplay(&text);
    label->localizationId = id;
    return engine::Handle<QEL::Localization::TMProLocalizedLabel>(label);
}

engine::Prefab TrackIconTemplate() {
    return engine::Prefab{"PossibleTrack", [](engine::GameObject& root) {
                              auto* track = root.AddComponent<ChampionshipPossibleTrack>();
                              // The size is set only if the root already has a RectTransform; with
                              // a plain transform this step is skipped without an error.
                              if (auto* rect = dynamic_cast<engine::RectTransform*>(&root.transform()))
                                  rect->SetSizeDelta({48.0f, 48.0f});
                              track->mapIcon =
                                  engine::Handle<engine::Image>(root.AddComponent<engine::Image>());
                          }};
}

// The one-time unlock animation of a reached championship, over the row's own lock overlay.
void RowUnlock(engine::GameObject& root, ChampionshipItem& item, const engine::Handle<MenuBase>& screen) {
    // The overlay supplies the animator, clip and lock object used below. This lock is separate
    // from the item's hardLockedGo, which RowTemplate creates.
    const UnlockOverlay overlay = AddUnlockOverlay(root.transform());
    auto* unlock = root.AddComponent<UnlockChampionshipItem>();
    unlock->menu = screen;
    unlock->championshipItem = engine::Handle<ChampionshipItem>(&item);
    unlock->animator = engine::Handle<engine::Animator>(overlay.animator);
    unlock->animationClip = overlay.clip;
    unlock->objectLock = engine::Handle<engine::GameObject>(overlay.lock);
    unlock->isOneTime = true;
    unlock->prefsKey = "championship_unlock";
    unlock->animationTrigger = UnlockOverlay::kTrigger;
}

// One row; the controller gives it its id, its controller and its screen.
engine::Prefab RowTemplate(std::shared_ptr<LeagueIconsSO> icons, engine::Handle<MenuBase> screen) {
    // The builder keeps its own copies of the icon set and the screen handle, as it can run long
    // after this function has returned.
    return engine::Prefab{
        "Championship", [icons, screen](engine::GameObject& root) {
            auto* item = root.AddComponent<ChampionshipItem>();
            engine::Transform& at = root.transform();
            if (auto* rect = dynamic_cast<engine::RectTransform*>(&at))
                rect->SetSizeDelta({kRowWidth, kRowHeight});
            item->sprites = icons;
            // The pieces form columns from left to right. The league icon covers x -480 to -360,
            // the big map -320 to -80, and the enter button at the far end 300 to 480.
            item->leagueIcon =
                &At(engine::ui::CreateImage("LeagueIcon", at, {120.0f, 120.0f}), -420.0f, 20.0f);
            item->bigMapIcon =
                &At(engine::ui::CreateImage("BigMapIcon", at, {240.0f, 140.0f}), -200.0f, 0.0f);
            item->leagueName = Label("LeagueName", at, TextId("championship_name"));
            At(*item->leagueName, -420.0f, -70.0f);
            item->raceRewardSoft = Label("RaceRewardSoft", at, TextId("championship_reward_soft"));
            At(*item->raceRewardSoft, 20.0f, 60.0f);
            item->raceEntrySoft = Label("RaceEntrySoft", at, TextId("championship_entry_soft"));
            At(*item->raceEntrySoft, 20.0f, 15.0f);
            // The four texts of this column are 40 high and 45 apart, at y 60, 15, -30 and -75.
            // The last reaches down to -95, so a fifth would not fit in the row.
            item->raceRankWin = &At(RowText("RaceRankWin", at), 20.0f, -30.0f);
            item->raceRankLose = &At(RowText("RaceRankLose", at), 20.0f, -75.0f);
            item->pointsToUnlock = &At(RowText("PointsToUnlock", at), 200.0f, 60.0f);
            item->rankPointsLimit = &At(RowText("RankPointsLimit", at), 200.0f, 15.0f);
            auto& tracks = At(engine::ui::CreateRect("PossibleTracks", at, {240.0f, 48.0f}), 200.0f, -60.0f);
            auto* trackRow = tracks.gameObject().AddComponent<engine::HorizontalLayoutGroup>();
            trackRow->spacing = 8.0f;
            item->possibleTrackParent = engine::Handle<engine::Transform>(&tracks);
            item->possibleTrackTemplate = TrackIconTemplate();

            engine::Button& enter =
                At(engine::ui::CreateButton("EnterButton", at, {180.0f, 80.0f}), 390.0f, 0.0f);
            enter.gameObject().AddComponent<ButtonClickFx>();
            item->button = engine::Handle<engine::Button>(&enter);
            // No image is added here: the handle takes the one already on the button object, so it
            // relies on CreateButton having put one there.
            item->enterGameButton =
                engine::Handle<engine::Image>(enter.gameObject().GetComponent<engine::Image>());
            // The listener belongs to this row's item and calls it through a checked handle, so a
            // click after the item is gone does nothing.
            engine::Handle<ChampionshipItem> self(item);
            enter.onClick.AddPersistentListener(*item, "OnButtonEnterGame", [self] {
                if (auto* row = self.Get()) row->OnButtonEnterGame();
            });

            engine::RectTransform& lock = engine::ui::CreateStretched("HardLocked", at);
            lock.gameObject().AddComponent<engine::Image>();
            item->hardLockedGo = engine::Handle<engine::GameObject>(&lock.gameObject());
            // This comes last because the unlock animation belongs above the HardLocked cover:
            // created later, it follows that cover among the row's children.
            RowUnlock(root, *item, screen);
        }};
}

}  // namespace

// The returned button sits on the main panel, not on the championship canvas, and the caller can
// go on to decorate it. The registry receives the controller, which gives other code its way to
// the list.
engine::Button& BuildChampionshipScreen(UiManager& registry, engine::Transform& mainPanel) {
    engine::Canvas& canvas = engine::ui::CreateCanvas("ChampionshipMenu", kChampionshipScreenOrder);
    canvas.gameObject().AddComponent<engine::CanvasGroup>();
    auto* screen = canvas.gameObject().AddComponent<MenuBase>();
    engine::RectTransform& panel = engine::ui::CreateStretched("Panel", canvas.transform());
    screen->panel = engine::Handle<engine::GameObject>(&panel.gameObject());
    // The layout group spaces whatever rows the controller puts under this rect, so the row prefab
    // sets a size but no position.
    engine::RectTransform& rows = engine::ui::CreateRect("Rows", panel, {kRowWidth, 3 * kRowHeight});
    auto* column = rows.gameObject().AddComponent<engine::VerticalLayoutGroup>();
    column->spacing = kRowSpacing;

    auto* controller = canvas.gameObject().AddComponent<ChampionshipMenuController>();
    controller->menu = engine::Handle<MenuBase>(screen);
    controller->championshipObjectsParent = engine::Handle<engine::Transform>(&rows);
    controller->championshipObjectTemplate =
        RowTemplate(AssetLoader::Load<LeagueIconsSO>("Tuning/LeagueIcons"), engine::Handle<MenuBase>(screen));
    registry.championshipController = engine::Handle<ChampionshipMenuController>(controller);

    engine::Button& open = engine::ui::CreateButton("ChampionshipsButton", mainPanel, {320.0f, 100.0f});
    RectOf(open).SetAnchoredPosition({0.0f, -140.0f});
    open.gameObject().AddComponent<ButtonClickFx>();
    // The button and the screen live in separate hierarchies, so the listener checks the screen's
    // handle before showing it.
    engine::Handle<MenuBase> shown(screen);
    open.onClick.AddPersistentListener(*screen, "Show", [shown] {
        if (auto* s = shown.Get()) s->Show();
    });
    return open;
}

}  // namespace content
