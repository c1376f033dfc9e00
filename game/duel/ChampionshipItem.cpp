/*
 * Drives one championship row from its first texts to the press that enters a duel. Init must come
 * first, since the later steps look up tables by the id it takes. Refresh then settles the hard
 * lock and draws a map before it shows the map's icon and colours the button by CanEnter. The map
 * drawn there is the one handed to the controller on entry. Player data may be null and table
 * entries may be absent, so both are checked wherever they are used.
 */
#include "game/duel/ChampionshipItem.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/format/NumberFormat.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiFactory.h"
#include "game/core/data/FbClientActions.h"
#include "game/core/data/Prefs.h"
#include "game/core/data/PrefsData.h"
#include "game/duel/ChampionshipMenuController.h"
#include "game/duel/ChampionshipPossibleTrack.h"
#include "game/duel/ChampionshipTables.h"
#include "game/duel/SpriteByName.h"
#include "game/menus/framework/MenuBase.h"

namespace {

constexpr const char* kLog = "[ChampionshipItem] ";
// The first rides of a player all race the first map.
constexpr int kRidesOnFirstMap = 4;
// Used by a row without a controller; equals the default of the controller's lockedChampionships.
constexpr int kLockedByDefault = 2;

using QEL::Firebase::Prefs;

std::string Number(int value) { return engine::NumberFormat::ToString(value); }
// An absent table entry becomes an empty text, so it cannot be mistaken for a real 0.
std::string Number(const std::optional<int>& value) { return value ? Number(*value) : std::string(); }

void SetText(const engine::Handle<engine::Text>& field, std::string text) {
    if (engine::Text* t = field.Get()) t->SetText(std::move(text));
}

void SetParam(const engine::Handle<QEL::Localization::TMProLocalizedLabel>& field,
              const std::optional<int>& value) {
    auto* label = field.Get();
    if (!label) return;
    // A missing value goes through the explicit refresh with an empty argument, so no number is
    // made up for the label.
    if (value) {
        label->RefreshParams({Number(*value)});
    } else {
        label->RefreshExplicit({});
    }
}

}  // namespace

void ChampionshipItem::Start() {
    engine::Handle<ChampionshipItem> self(this);
    currencyChanged_ = FbClientActions::OnUpdateCurrencySuccess.Subscribe([self](const Currency&) {
        ChampionshipItem* item = self.Get();
        if (!item) return;
        const MenuBase* screen = item->menu.Get();
        // New currency can change whether the fee is affordable. A row on an inactive screen is
        // skipped, because showing the screen refreshes the rows anyway. Note that this refresh
        // also draws a new map.
        if (screen && screen->isActive()) item->Refresh();
    });
}

void ChampionshipItem::Init(int newId) {
    // The base takes the id first; the lookups below depend on it.
    TutorialIdObject::Init(newId);
    if (sprites) ShowSprite(leagueIcon, ChampionshipTables::SpriteAt(sprites->championshipIcons, id));
    // Ids count from 0 but the name counts from 1: id 0 is shown as 1.
    if (auto* label = leagueName.Get()) label->RefreshParams({Number(id + 1)});
    const std::optional<int> softWin = ChampionshipTables::SoftWin(id);
    const std::optional<int> fee = ChampionshipTables::Fee(id);
    SetParam(raceRewardSoft, softWin);
    SetParam(raceEntrySoft, fee);
    const std::optional<int> win = ChampionshipTables::RankPointsWin(id);
    const std::optional<int> lose = ChampionshipTables::RankPointsLose(id);
    const std::optional<int> unlock = ChampionshipTables::RankPointsUnlock(id);
    SetText(raceRankWin, Number(win));
    SetText(raceRankLose, Number(lose));
    const int rankPoints = Prefs::data ? Prefs::data->rankPoints : 0;
    SetText(pointsToUnlock, unlock ? Number(*unlock - rankPoints) : std::string());
    // A gap is reported but the row stays. A missing fee or track list also blocks entry through
    // CanEnter; the other gaps affect just the texts.
    if (!fee || !softWin || !win || !lose || !unlock || !ChampionshipTables::RankPointsLimit(id) ||
        ChampionshipTables::Tracks(id).empty()) {
        engine::Debug::LogWarning(std::string(kLog) + "championship " + Number(id) +
                                  " misses entries of the content's tables");
    }
}

bool ChampionshipItem::IsUnlocked() const {
    // The progress bound is inclusive: a maxChampionship of 1 opens rows 0 and 1, unless they are
    // hard-locked. Without player data no row is unlocked.
    return !isHardLocked && Prefs::data && Prefs::data->maxChampionship >= id;
}

bool ChampionshipItem::CanEnter() const {
    if (!IsUnlocked()) return false;
    const std::optional<int> fee = ChampionshipTables::Fee(id);
    if (!fee || ChampionshipTables::Tracks(id).empty()) return false;
    // Player data cannot be null here, since IsUnlocked has already required it. Having exactly
    // the fee is enough: 100 pays a fee of 100.
    return Prefs::data->soft >= static_cast<float>(*fee);
}

void ChampionshipItem::Refresh() {
    engine::Button* enter = button.Get();
    if (!enter) return;
    // Turns the button back on after an earlier press switched it off. It goes on even for a row
    // that cannot be entered: the grey colour marks that state, and OnButtonEnterGame ignores the
    // press.
    enter->SetInteractable(true);
    const ChampionshipMenuController* controller = championshipController.Get();
    // Must be set before CanEnter is asked below. With a limit of 2, ids 0 and 1 depend on
    // progress, while 2 and above are locked.
    isHardLocked = id >= (controller ? controller->lockedChampionships : kLockedByDefault);

    const std::vector<std::int32_t> tracks = ChampionshipTables::Tracks(id);
    // Drawn before the big icon is set, so that the picture matches the map that will be raced.
    DrawMap(tracks);
    if (sprites) ShowSprite(bigMapIcon, ChampionshipTables::SpriteAt(sprites->bigMapIcons, currentMap));
    RefreshTrackIcons(tracks);

    if (const std::optional<int> limit = ChampionshipTables::RankPointsLimit(id)) {
        const int rankPoints = Prefs::data ? Prefs::data->rankPoints : 0;
        // Clamped for display: with a limit of 1000, 1250 points show as 1000 and -5 as 0. The
        // inner max keeps the upper bound from falling below 0, which std::clamp does not allow.
        SetText(rankPointsLimit,
                Number(std::clamp(rankPoints, 0, std::max(*limit, 0))) + "/" + Number(*limit));
    } else {
        SetText(rankPointsLimit, {});
    }
    if (engine::GameObject* lock = hardLockedGo.Get()) lock->SetActive(isHardLocked);
    if (engine::Image* image = enterGameButton.Get())
        image->SetColor(CanEnter() ? engine::Color::white() : enterGameInactiveColor);
}

void ChampionshipItem::DrawMap(const std::vector<std::int32_t>& tracks) {
    if (tracks.empty()) {
        // Nothing to draw from: the row cannot be entered (CanEnter), and the map stays.
        if (!missingLogged_)
            engine::Debug::LogWarning(std::string(kLog) + "championship " + Number(id) +
                                      " lists no map and cannot be entered");
        // Refresh can run many times; the flag limits this warning to one per row.
        missingLogged_ = true;
        return;
    }
    const int k = engine::Random::Range(0, static_cast<int>(tracks.size()));
    const int rides = Prefs::data ? Prefs::data->currentRide : 0;
    // The draw is overridden for early rides: with currentRide at 3 the map is 0, from 4 on it is
    // the drawn one. Missing player data counts as ride 0 and so also gives map 0.
    currentMap = rides < kRidesOnFirstMap ? 0 : tracks[static_cast<std::size_t>(k)];
}

SpriteName ChampionshipItem::SmallMapIcon(int mapId) const {
    return sprites ? ChampionshipTables::SpriteAt(sprites->smallMapIcons, mapId) : SpriteName{};
}

// Creates the icons while the row has none; later refreshes keep those objects and change their
// sprites alone.
void ChampionshipItem::RefreshTrackIcons(const std::vector<std::int32_t>& tracks) {
    if (possibleTracks.empty()) {
        if (!possibleTrackTemplate) return;
        for (std::int32_t mapId : tracks) {
            engine::Transform* parent = possibleTrackParent.Get();
            // The prefab is placed under the parent when there is one, otherwise it is created
            // without.
            engine::GameObject& icon = parent ? engine::ui::InstantiateRect(*possibleTrackTemplate, *parent)
                                              : engine::Instantiate(*possibleTrackTemplate);
            auto* track = icon.GetComponent<ChampionshipPossibleTrack>();
            if (!track) continue;
            ShowSprite(track->mapIcon, SmallMapIcon(mapId));
            icon.SetActive(true);
            possibleTracks.emplace_back(track);
        }
        return;
    }
    // Icons and tracks pair up by index, and the shorter list ends the loop, so neither is read
    // past its end.
    for (std::size_t i = 0; i < possibleTracks.size() && i < tracks.size(); ++i)
        if (auto* track = possibleTracks[i].Get()) ShowSprite(track->mapIcon, SmallMapIcon(tracks[i]));
}

void ChampionshipItem::OnButtonEnterGame() {
    // Needed because the button stays pressable on a row that cannot be entered.
    if (!CanEnter()) return;
    // Off before the animation starts, so a second press cannot begin another entry while it
    // plays.
    if (engine::Button* enter = button.Get()) enter->SetInteractable(false);
    engine::Handle<ChampionshipItem> self(this);
    const int championshipId = id;
    // May run after the hide animation, when the row could be gone, so it works through the handle
    // and stops if that is empty. The id is copied at the moment of the press.
    auto enterChampionship = [self, championshipId] {
        ChampionshipItem* item = self.Get();
        if (!item) return;
        if (MenuBase* screen = item->menu.Get()) screen->HideMenu(false);
        if (auto* controller = item->championshipController.Get())
            controller->OnEnterChampionship(championshipId, item->currentMap);
    };
    if (MenuBase* screen = menu.Get()) {
        screen->PlayHideAnimation(std::move(enterChampionship));
    } else {
        // Without a screen there is no animation to wait for, so entry starts at once.
        enterChampionship();
    }
}
