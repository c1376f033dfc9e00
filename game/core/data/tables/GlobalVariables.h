#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/data/tables/ContentDataSO.h"
#include "game/core/data/tables/TableEnums.h"

// The display range of one statistic for the stat bars; a neutral of 0 means none.
struct StatsMinMax {
    StatisticsTypes statisticType{};
    float min{};
    float max{};
    float neutral{};

    StatsMinMax() = default;
    StatsMinMax(StatisticsTypes type, float minValue, float maxValue, float neutralValue)
        : statisticType(type), min(minValue), max(maxValue), neutral(neutralValue) {}
    // Each text is read as a float; a text that is not a number gives 0.
    StatsMinMax(StatisticsTypes type, std::string_view minText, std::string_view maxText,
                std::string_view neutralText);
};

// The game constants (resource "Data/GlobalVariables").
class GlobalVariables : public ContentDataSO {
public:
    // One entry per statistic, built in the order acceleration, brakes, suspension, maxSpeed,
    // steering, turnAngle, weight: look entries up by statisticType, never by position.
    std::vector<StatsMinMax> statsMinMax;
    // Distance from the road beyond which the off-road speed limit applies. Not in the
    // sheet: set on the asset itself.
    float outOfBoundsSpeedDist{};
    float outOfBoundsSpeed{};
    float outOfBoundsResetDist{};
    std::map<std::string, std::string> dictionary;
    float specialOfferMainMenuDuration{};
    float timeToShowSpecialOfferBanner{};
    int duelFullCountdown{};

    // Rows are key, tab, value. Every row lands in `dictionary` (the first of a repeated
    // key wins); the fields read their keys from it, and a key that is missing or not a
    // number gives 0.
    void Init(const std::vector<std::string>& contentLines) override;
};
