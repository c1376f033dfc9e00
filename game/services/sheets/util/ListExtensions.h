#pragma once

#include <concepts>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Random.h"
#include "game/core/util/PrintableExtensions.h"

namespace QEL::GoogleDriveAccess {

struct ListExtensions {
    // Removes and returns the element at `index`; an index outside the list (at or past its
    // end, or below 0) gives T's default value and leaves the list as it was.
    template <class T>
    static T Pop(std::vector<T>& list, int index) {
        if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return T{};
        T value = std::move(list[static_cast<std::size_t>(index)]);
        list.erase(list.begin() + index);
        return value;
    }

    // Pop at an index drawn from the engine's seeded source; T's default for an empty list.
    template <class T>
    static T PopRandom(std::vector<T>& list) {
        if (list.empty()) return T{};
        return Pop(list, engine::Random::Range(0, static_cast<int>(list.size())));
    }

    // "[]", or "[" + the elements' texts joined by ", " + "]".
    template <class T>
    static std::string ToPrintableString(const std::vector<T>& list) {
        return ToPrintableString(list, [](const T& item) { return printables_detail::ItemText(item); });
    }
    template <class T, class Func>
    requires std::invocable<Func, const T&>
    static std::string ToPrintableString(const std::vector<T>& list, Func&& func) {
        std::string out = "[";
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (i > 0) out += ", ";
            out += printables_detail::ItemText(func(list[i]));
        }
        return out + "]";
    }
};

}  // namespace QEL::GoogleDriveAccess
