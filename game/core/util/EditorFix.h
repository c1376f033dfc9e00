#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/format/DateTime.h"

// The countdown texts of every timer in the game, with localized unit texts (ids
// "time_days", "time_hours", "time_minutes", "time_seconds"), and the editor's dirty
// marks, which do nothing at run time.
class EditorFix {
public:
    using TextSource = std::function<std::string(const std::string& id)>;

    // Short waits: "2h 5m", "3h ", "59m", "45s" (units as localized).
    static std::string ToTimeString(const engine::TimeSpan& span);
    // Week-long periods: "2d 5h" from one day on, "23h59m" below.
    static std::string ToDaysTimeString(const engine::TimeSpan& span);

    // The localization service installs its lookup here when it starts; until then (and
    // after every engine start and stop) a unit reads as its id.
    static void SetTextSource(TextSource source);

    template <class T>
    static void SetDirty(const T& /*object*/) {}

private:
    static std::string Unit(std::string_view id);
};
