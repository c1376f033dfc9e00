#pragma once

#include <string>

namespace kordavin {

// A balance as shown to the player: no decimals, rounded half away from zero, written with
// no grouping whatever the device's locale ("12.6" -> "13", "12.5" -> "13", "-0.4" -> "0").
std::string CurrencyText(float amount);

}  // namespace kordavin
