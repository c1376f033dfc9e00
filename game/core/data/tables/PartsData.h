#pragma once

#include <vector>

#include "game/core/data/tables/ContentDataSO.h"
#include "game/core/data/tables/TableEnums.h"

struct PartStat {
    StatisticsTypes statisticType{};
    float value{};
};

// One part type, part id and level.
struct PartData {
    int id{};
    int level{};
    int championshipUnlock{};
    Rarity rarity{};
    PartType partType{};
    // Seven entries each, in the order acceleration, maxSpeed, brakes, turnAngle, steering,
    // suspension, weight: the values the ride uses and the values the garage shows.
    std::vector<PartStat> statistics;
    std::vector<PartStat> displayStatistics;
};

// The part statistics (resource "Data/PartsData").
class PartsData : public ContentDataSO {
public:
    std::vector<PartData> parts;

    // Rows of 19 cells: id, level, championship, rarity name, part type name, then a value
    // and a display value for each of the seven statistics. A row with fewer cells or a
    // cell that is not a number is left out, with a logged error.
    void Init(const std::vector<std::string>& contentLines) override;

    // The first row of that part type, id and level (level 0 reads as level 1); null when
    // there is none.
    const PartData* GetPartData(PartType partType, int partId, int partLevel) const;
};
