#pragma once

#include <cstdint>
#include <string>

namespace QEL::Rater {

// How a condition compares the live game value with its configured target.
enum class ConditionOperator : std::int32_t {
    Equal = 0,
    NotEqual = 1,
    LessThan = 2,
    LEqualThan = 3,
    GreaterThan = 4,
    GEqualThan = 5,
};

// The operator's name ("GEqualThan"); a value outside the six gives its number.
std::string NameOf(ConditionOperator op);

}  // namespace QEL::Rater
