#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"
#include "game/core/data/tables/GlobalVariables.h"
#include "game/core/data/tables/TableEnums.h"

struct PartsPresetSO;

// One statistic of a bike as a number and a bar. For now it shows a parts preset (the jump
// event's bike, the bike stats popup); the player's equipped bike comes with the garage.
class StatBar : public engine::Behaviour {
public:
    // ---- set in the scene recipe; the images and the text may be left empty
    StatisticsTypes statisticsType{};
    engine::Handle<engine::Image> progressBar;
    engine::Handle<engine::Image> progressBarL;
    engine::Handle<engine::Image> progressBarR;
    engine::Handle<engine::Text> valueText;

    // The preset's value of the statistic (a missing entry reads 0; weight adds the rider's
    // base mass) as "{0:0.##}", and the bar against the statistic's display range.
    void ManualRefresh(const PartsPresetSO& preset);

    // With a neutral point and both side bars, the side the value lies on fills by its
    // distance from the neutral point; otherwise the single bar fills along the range, from
    // min to max (where max lies below min, smaller is better). A range of no width fills
    // the bar only when the value has reached its better end, so no fraction is a NaN.
    static void FillProgressBar(const StatsMinMax& m, float value, engine::Image* single, engine::Image* left,
                                engine::Image* right);
    // The fraction of the single bar.
    static float SingleFill(const StatsMinMax& m, float value);
    // The number text of a value: at most two decimals, a point, no trailing zeros.
    static std::string ValueText(float value);
    // The display range of a statistic in the shipped constants; none gives a range of 0..0.
    static StatsMinMax RangeOf(StatisticsTypes type);
};
