#pragma once

// The tables the division rules draw from: the names bots and global riders go by, and
// how much soft a bot wins in a whole week of each division. The bands are chosen so that
// a player who rides a few duels a day meets the promotion zone in the lowest division and
// has to ride more in each one above.

#include <array>
#include <cstdint>
#include <string_view>

namespace server::divisions {

inline constexpr std::array<std::string_view, 40> kRiderNames = {
    "Axel",    "Brina", "Corvin", "Dalia", "Emmet",  "Fenna", "Gideon", "Halla", "Ivo",    "Jorun",
    "Kasimir", "Liss",  "Marek",  "Nadja", "Oskar",  "Perla", "Quill",  "Runa",  "Sander", "Tilde",
    "Ulric",   "Vesna", "Wendel", "Xenia", "Yorick", "Zora",  "Anselm", "Britt", "Cato",   "Dagny",
    "Elio",    "Frida", "Goran",  "Hedda", "Isak",   "Jana",  "Kjell",  "Lotta", "Milo",   "Nora",
};

// A whole week's soft of a bot, drawn evenly in min..max.
struct ScoreBand {
    std::int32_t min;
    std::int32_t max;
};

// By division, lowest first; a division past the table uses its last band.
inline constexpr std::array<ScoreBand, 4> kBotWeekBands = {{
    {0, 1500},
    {500, 3000},
    {1500, 6000},
    {3000, 12000},
}};

}  // namespace server::divisions
