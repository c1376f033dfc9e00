#pragma once

#include <cstdint>
#include <string_view>

#include "game/core/data/PartType.h"

// Part rarity, written as its number.
enum class Rarity : std::int32_t {
    stock = 0,
    common = 1,
    rare = 2,
    epic = 3,
};

// The rider statistics that the parts feed, written as their numbers.
enum class StatisticsTypes : std::int32_t {
    acceleration = 0,
    maxSpeed = 1,
    brakes = 2,
    turnAngle = 3,
    steering = 4,
    suspension = 5,
    weight = 6,
};

inline constexpr int kStatisticsCount = 7;

// Enumeration names as the designers' sheets and the content write them, read ignoring
// case (surrounding blanks too). A text that names no value reads as the value 0.
PartType PartTypeFromName(std::string_view text);
Rarity RarityFromName(std::string_view text);
std::string_view PartTypeName(PartType type);
std::string_view RarityName(Rarity rarity);
std::string_view StatisticsTypeName(StatisticsTypes type);
