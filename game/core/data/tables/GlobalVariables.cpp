/*
 * Turns the rows of the constants sheet into a key-to-text dictionary, then reads the typed fields
 * out of it. The dictionary has to be complete first, because the statistic ranges and the single
 * constants are all looked up there by key.
 */
#include "game/core/data/tables/GlobalVariables.h"

#include <array>

#include "engine/core/Log.h"
#include "engine/format/AsciiText.h"
#include "game/core/data/tables/TableText.h"

StatsMinMax::StatsMinMax(StatisticsTypes type, std::string_view minText, std::string_view maxText,
                         std::string_view neutralText)
    : statisticType(type),
      min(table_text::FloatOrZero(minText)),
      max(table_text::FloatOrZero(maxText)),
      neutral(table_text::FloatOrZero(neutralText)) {}

void GlobalVariables::Init(const std::vector<std::string>& contentLines) {
    dictionary.clear();
    for (const std::string& line : contentLines) {
        const auto cells = table_text::SplitCells(line);
        // Taking the first cell relies on SplitCells giving at least one cell, even for an empty
        // row.
        const std::string key(cells[0]);
        // Trimming serves only this blank test. The key is stored untrimmed, so one with stray
        // spaces will not match the lookups below.
        if (engine::ascii::Trim(key).empty()) continue;
        const std::string value = cells.size() > 1 ? std::string(cells[1]) : std::string();
        // emplace leaves an existing entry alone, which is what makes the first of two equal keys
        // win.
        if (!dictionary.emplace(key, value).second)
            engine::Debug::LogWarning("[GlobalVariables] repeated key ignored: " + key);
    }

    // The returned view points into the dictionary's own string, so it stays valid only while that
    // entry is unchanged; nothing below modifies the map.
    auto text = [this](const std::string& key) -> std::string_view {
        auto it = dictionary.find(key);
        return it == dictionary.end() ? std::string_view{} : std::string_view(it->second);
    };

    // A new statistic must be added here as well: if kStatisticsCount grew alone, the unfilled
    // slots would hold the enum's zero value.
    constexpr std::array<StatisticsTypes, kStatisticsCount> kBuildOrder{
        StatisticsTypes::acceleration, StatisticsTypes::brakes,   StatisticsTypes::suspension,
        StatisticsTypes::maxSpeed,     StatisticsTypes::steering, StatisticsTypes::turnAngle,
        StatisticsTypes::weight};
    statsMinMax.clear();
    for (StatisticsTypes type : kBuildOrder) {
        const std::string name(StatisticsTypeName(type));
        const bool hasNeutral = type == StatisticsTypes::suspension || type == StatisticsTypes::weight;
        // For a statistic named weight the keys are weight_stat_min, weight_stat_max and
        // weight_stat_neutral. Statistics other than suspension and weight pass an empty text,
        // which reads as a neutral of 0.
        statsMinMax.emplace_back(type, text(name + "_stat_min"), text(name + "_stat_max"),
                                 hasNeutral ? text(name + "_stat_neutral") : std::string_view{});
    }

    // outOfBoundsSpeedDist is not assigned in Init, so running it again on a table keeps the
    // distance set from the asset.
    outOfBoundsSpeed = table_text::FloatOrZero(text("out_of_bounds_speed_multiplier"));
    // The sheet's key is written with one blank, and that is the key that counts.
    outOfBoundsResetDist = table_text::FloatOrZero(text("out_of bounds_reset_distance"));
    specialOfferMainMenuDuration = table_text::FloatOrZero(text("special_offer_main_menu_button_duration"));
    timeToShowSpecialOfferBanner = table_text::FloatOrZero(text("time_to_show_special_offer_banner"));
    duelFullCountdown = table_text::IntOrZero(text("duel_full_countdown"));
}
