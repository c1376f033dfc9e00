/*
 * Converts between enumeration values and their sheet names through one array per enumeration. A
 * name's index in its array is the enumeration number, so reading a name casts the index found,
 * and naming a value indexes the array.
 */
#include "game/core/data/tables/TableEnums.h"

#include <array>

#include "engine/format/AsciiText.h"
#include "game/core/data/tables/TableText.h"

namespace {

// The order must follow the numbers of the enumerators; a name inserted in the middle would shift
// the meaning of the later ones.
constexpr std::array<std::string_view, 8> kPartTypeNames{"frame",  "wheels",    "fork",   "suspension",
                                                         "brakes", "handlebar", "cogset", "crankset"};
constexpr std::array<std::string_view, 4> kRarityNames{"stock", "common", "rare", "epic"};
constexpr std::array<std::string_view, 7> kStatisticNames{"acceleration", "maxSpeed",   "brakes", "turnAngle",
                                                          "steering",     "suspension", "weight"};

template <std::size_t N>
int IndexOfName(const std::array<std::string_view, N>& names, std::string_view text) {
    const std::string_view trimmed = engine::ascii::Trim(text);
    for (std::size_t i = 0; i < N; ++i)
        if (engine::ascii::EqualsIgnoreCase(names[i], trimmed)) return static_cast<int>(i);
    // An unknown or empty text ends here, so a misspelt rarity reads as "stock".
    return 0;
}

// A number outside the array, such as 4 for a Rarity, gives an empty view instead of reading past
// the end.
template <std::size_t N>
std::string_view NameOf(const std::array<std::string_view, N>& names, int value) {
    return value >= 0 && static_cast<std::size_t>(value) < N ? names[static_cast<std::size_t>(value)]
                                                             : std::string_view{};
}

}  // namespace

PartType PartTypeFromName(std::string_view text) {
    return static_cast<PartType>(IndexOfName(kPartTypeNames, text));
}
Rarity RarityFromName(std::string_view text) { return static_cast<Rarity>(IndexOfName(kRarityNames, text)); }
std::string_view PartTypeName(PartType type) { return NameOf(kPartTypeNames, static_cast<int>(type)); }
std::string_view RarityName(Rarity rarity) { return NameOf(kRarityNames, static_cast<int>(rarity)); }
std::string_view StatisticsTypeName(StatisticsTypes type) {
    return NameOf(kStatisticNames, static_cast<int>(type));
}
