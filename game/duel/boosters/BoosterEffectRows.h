#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "game/services/localization/LocalizedLabels.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

struct Booster;
struct BoosterEffectLevel;
struct BoostersDataSO;

// "I", "II", "III" for the effect levels 0, 1, 2; empty for any other level, which leaves
// a row's text as it was.
std::string BoosterLevelNumeral(int level);

// One effect of a booster in a list item: its icon and its level.
class BoosterEffectItem : public engine::Behaviour {
public:
    engine::Handle<engine::Image> icon;
    engine::Handle<engine::Text> level;

    void Refresh(const BoostersDataSO& asset, const BoosterEffectLevel& effect);
    void SetActive(bool value);
};

// One effect in the purchase and info panels: also the effect's name with its level.
class BuyBoosterEffect : public engine::Behaviour {
public:
    engine::Handle<engine::Image> icon;
    engine::Handle<engine::Text> level;
    engine::Handle<QEL::Localization::TMProLocalizedLabel> boosterEffectName;

    void Refresh(const BoostersDataSO& asset, const BoosterEffectLevel& effect);
    void SetActive(bool value);
};

// Fills the first rows from the booster's effects in order and hides the rest.
template <class Row>
void FillEffectRows(const std::vector<engine::Handle<Row>>& rows, const BoostersDataSO* asset,
                    const Booster& booster);
