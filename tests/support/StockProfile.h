#pragma once

#include <memory>

#include "game/core/data/PartType.h"
#include "game/core/data/Prefs.h"

// Shared by the tests and the benchmarks that ride the template bike.
namespace testing_support {

// A profile riding the stock part (level 1) of every part type.
inline std::shared_ptr<PrefsData> StockProfile() {
    auto profile = std::make_shared<PrefsData>();
    for (int type = 0; type <= static_cast<int>(PartType::crankset); ++type) {
        BikeParts entry;
        entry.partType = static_cast<PartType>(type);
        entry.partLevels = {1};
        profile->bikeParts.push_back(entry);
    }
    return profile;
}

}  // namespace testing_support
