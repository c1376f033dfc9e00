#include "game/core/data/CurrencyText.h"

#include <charconv>
#include <cmath>

namespace kordavin {

std::string CurrencyText(float amount) {
    if (std::isnan(amount)) return "NaN";
    if (std::isinf(amount)) return amount > 0 ? "Infinity" : "-Infinity";
    // A float widens to a double exactly, so the tie test sees the value itself.
    double rounded = std::round(static_cast<double>(amount));
    if (rounded == 0.0) return "0";  // no "-0"
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, rounded, std::chars_format::fixed, 0);
    return std::string(buffer, result.ptr);
}

}  // namespace kordavin
