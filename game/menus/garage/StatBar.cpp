/*
 * Turns one statistic of a parts preset into a number text and a bar fill. ManualRefresh finds the
 * value, writes the text, then hands the value and its display range to FillProgressBar, which
 * picks between a pair of side bars and a single bar.
 */
#include "game/menus/garage/StatBar.h"

#include "engine/format/NumberFormat.h"
#include "game/core/config/JumpAssets.h"
#include "game/core/config/PlayerParameters.h"
#include "game/core/config/RideTuningAssets.h"
#include "game/core/data/content/Content.h"

namespace {

// A side bar's fraction of the distance from the neutral point to its end; an end at the
// neutral point leaves the bar empty.
float SideFill(float distance, float span) { return span != 0.0f ? distance / span : 0.0f; }

}  // namespace

void StatBar::ManualRefresh(const PartsPresetSO& preset) {
    float value = 0.0f;
    for (const StatisticUiValue& entry : preset.statistics) {
        if (entry.type == statisticsType) {
            value = entry.value;
            break;
        }
    }
    // Added before both the text and the bar, so the two show the same total.
    if (statisticsType == StatisticsTypes::weight)
        value += static_cast<float>(PlayerParameters::GetGlobalConfig()->playerBaseMass);
    if (engine::Text* text = valueText.Get()) text->SetText(ValueText(value));
    FillProgressBar(RangeOf(statisticsType), value, progressBar.Get(), progressBarL.Get(),
                    progressBarR.Get());
}

void StatBar::FillProgressBar(const StatsMinMax& m, float value, engine::Image* single, engine::Image* left,
                              engine::Image* right) {
    // A neutral of 0 counts as no neutral point. With min 20, neutral 50 and max 100, a value of
    // 35 fills the left bar to 15 / 30 = 0.5 and empties the right one.
    if (m.neutral != 0.0f && left && right) {
        const float d = value - m.neutral;
        left->SetFillAmount(d < 0.0f ? SideFill(-d, m.neutral - m.min) : 0.0f);
        right->SetFillAmount(d > 0.0f ? SideFill(d, m.max - m.neutral) : 0.0f);
        return;
    }
    if (single) single->SetFillAmount(SingleFill(m, value));
}

float StatBar::SingleFill(const StatsMinMax& m, float value) {
    if (m.max > m.min) return (value - m.min) / (m.max - m.min);
    // Reversed range: with min 10 and max 0, a value of 2.5 gives 1 - 2.5 / 10 = 0.75. Values
    // outside the range are not clamped here.
    if (m.max < m.min) return 1.0f - (value - m.max) / (m.min - m.max);
    return value >= m.max ? 1.0f : 0.0f;
}

std::string StatBar::ValueText(float value) {
    return engine::FormatComposite("{0:0.##}", {value}).value_or(std::string());
}

StatsMinMax StatBar::RangeOf(StatisticsTypes type) {
    if (auto constants = Content::globalVariables()) {
        for (const StatsMinMax& range : constants->statsMinMax)
            if (range.statisticType == type) return range;
    }
    StatsMinMax none;
    none.statisticType = type;
    return none;
}
