/*
 * Fills the effect rows of booster items and panels. FillEffectRows walks the row handles and
 * calls each row's Refresh with the effect at the same index, or hides the row when there is none.
 * Refresh writes the icon, the level numeral and, in the larger row type, a localized name, then
 * activates the row's object.
 */
#include "game/duel/boosters/BoosterEffectRows.h"

#include <array>

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "game/core/config/PresentationAssets.h"
#include "game/core/remote/RemoteConfigRecords.h"
#include "game/core/util/TextIds.h"

namespace {

void ShowIcon(const engine::Handle<engine::Image>& image, const SpriteName& name) {
    // An empty name is "no picture": the image keeps what it shows.
    if (engine::Image* i = image.Get(); i && !name.empty()) i->SetSprite(std::string_view(name));
}

// Writes the numeral of the level; a level without one leaves the text as it was.
std::string ShowLevel(const engine::Handle<engine::Text>& text, int level) {
    std::string numeral = BoosterLevelNumeral(level);
    if (engine::Text* t = text.Get(); t && !numeral.empty()) t->SetText(numeral);
    return numeral;
}

void ShowRow(engine::Component& row, bool value) { row.gameObject().SetActive(value); }

}  // namespace

// The range check precedes the array access: level 2 gives "III", while 3 or -1 gives an empty
// string.
std::string BoosterLevelNumeral(int level) {
    static constexpr std::array<const char*, 3> kNumerals{"I", "II", "III"};
    if (level < 0 || level >= static_cast<int>(kNumerals.size())) return {};
    return kNumerals[static_cast<std::size_t>(level)];
}

void BoosterEffectItem::Refresh(const BoostersDataSO& asset, const BoosterEffectLevel& effect) {
    ShowIcon(icon, asset.GetEffectIcon(effect.effectEnum(), effect.level));
    ShowLevel(level, effect.level);
    SetActive(true);
}

void BoosterEffectItem::SetActive(bool value) { ShowRow(*this, value); }

void BuyBoosterEffect::Refresh(const BoostersDataSO& asset, const BoosterEffectLevel& effect) {
    ShowIcon(icon, asset.GetEffectIcon(effect.effectEnum(), effect.level));
    const std::string numeral = ShowLevel(level, effect.level);
    // The numeral is passed as an argument of the localized text; for a level out of range it is
    // empty.
    if (auto* name = boosterEffectName.Get()) name->Refresh(BoosterEffectTextId(effect.effect), {numeral});
    SetActive(true);
}

void BuyBoosterEffect::SetActive(bool value) { ShowRow(*this, value); }

template <class Row>
void FillEffectRows(const std::vector<engine::Handle<Row>>& rows, const BoostersDataSO* asset,
                    const Booster& booster) {
    // An empty asset stands in for a null one, so rows still get their level and name when no icon
    // data is set.
    static const BoostersDataSO kNoIcons;
    const BoostersDataSO& icons = asset ? *asset : kNoIcons;
    // With 4 rows and 2 effects, rows 0 and 1 are filled and rows 2 and 3 hidden. Effects beyond
    // the last row are not shown, and an unset row still uses up its index.
    for (std::size_t i = 0; i < rows.size(); ++i) {
        Row* row = rows[i].Get();
        if (!row) continue;
        if (i < booster.effects.size()) {
            row->Refresh(icons, booster.effects[i]);
        } else {
            row->SetActive(false);
        }
    }
}

// The template body lives in this source file, so each row type used elsewhere needs an explicit
// instantiation here; without one, its callers fail to link.
template void FillEffectRows<BoosterEffectItem>(const std::vector<engine::Handle<BoosterEffectItem>>&,
                                                const BoostersDataSO*, const Booster&);
template void FillEffectRows<BuyBoosterEffect>(const std::vector<engine::Handle<BuyBoosterEffect>>&,
                                               const BoostersDataSO*, const Booster&);
