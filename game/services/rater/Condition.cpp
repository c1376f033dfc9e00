/*
 * Turns compared values and operators into the short texts that the conditions' debug lines are
 * made of.
 */
#include "game/services/rater/Condition.h"

#include <charconv>

namespace QEL::Rater {

std::string ConditionValueText(bool value) { return value ? "True" : "False"; }

std::string ConditionValueText(int value) {
    char buffer[16];
    // The longest int, -2147483648, takes 11 characters, so 16 are enough and the conversion
    // cannot fail.
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    (void)ec;
    return std::string(buffer, end);
}

std::string NameOf(ConditionOperator op) {
    switch (op) {
        case ConditionOperator::Equal:
            return "Equal";
        case ConditionOperator::NotEqual:
            return "NotEqual";
        case ConditionOperator::LessThan:
            return "LessThan";
        case ConditionOperator::LEqualThan:
            return "LEqualThan";
        case ConditionOperator::GreaterThan:
            return "GreaterThan";
        case ConditionOperator::GEqualThan:
            return "GEqualThan";
    }
    // Reached only by a number cast to the enum from outside the six, such as 9, which reads "9".
    return ConditionValueText(static_cast<int>(op));
}

}  // namespace QEL::Rater
