/*
 * Turns the rows of the parts sheet into PartData records and finds them again by part type, id
 * and level. Init reads the number cells strictly through table_text and keeps a row whole or
 * leaves it out, so a row it adds has all seven statistics in both lists. GetPartData then scans
 * the list in sheet order.
 */
#include "game/core/data/tables/PartsData.h"

#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "game/core/data/tables/TableText.h"

namespace {
// Five leading cells plus a value and a display value for seven statistics: 5 + 2 * 7 = 19.
constexpr std::size_t kPartsColumns = 19;
}

void PartsData::Init(const std::vector<std::string>& contentLines) {
    parts.clear();
    int lineNumber = 0;
    for (const std::string& line : contentLines) {
        ++lineNumber;
        const auto cells = table_text::SplitCells(line);
        auto reject = [&](const char* why) {
            engine::Debug::LogWarning("[PartsData] row " + std::to_string(lineNumber) + " left out: " + why);
        };
        if (cells.size() < kPartsColumns) {
            reject("too few cells");
            continue;
        }
        const auto id = table_text::ParseInt(cells[0]);
        const auto level = table_text::ParseInt(cells[1]);
        const auto championship = table_text::ParseInt(cells[2]);
        if (!id || !level || !championship) {
            reject("a number cell is not a whole number");
            continue;
        }
        PartData row;
        row.id = *id;
        row.level = *level;
        row.championshipUnlock = *championship;
        // An unknown rarity or part type name does not reject the row; it reads as the value 0.
        row.rarity = RarityFromName(cells[3]);
        row.partType = PartTypeFromName(cells[4]);
        bool ok = true;
        for (int s = 0; s < kStatisticsCount && ok; ++s) {
            // Statistic s takes cells 5 + 2s and 6 + 2s: s = 0 reads 5 and 6, s = 6 reads 17 and
            // 18.
            const auto value = table_text::ParseFloat(cells[5 + 2 * s]);
            const auto display = table_text::ParseFloat(cells[6 + 2 * s]);
            if (!value || !display) {
                ok = false;
                break;
            }
            const auto type = static_cast<StatisticsTypes>(s);
            row.statistics.push_back({type, *value});
            row.displayStatistics.push_back({type, *display});
        }
        if (!ok) {
            reject("a statistic cell is not a number");
            continue;
        }
        parts.push_back(std::move(row));
    }
}

// The pointer goes into parts, so a later Init can leave it dangling.
const PartData* PartsData::GetPartData(PartType partType, int partId, int partLevel) const {
    if (partLevel == 0) partLevel = 1;
    for (const PartData& p : parts)
        if (p.partType == partType && p.id == partId && p.level == partLevel) return &p;
    return nullptr;
}
