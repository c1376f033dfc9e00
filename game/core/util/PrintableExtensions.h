/*
 * Renders collections and single values as text for diagnostics. ItemText picks a branch at
 * compile time from the value's type; PrintTrimmed and PrintJoined wrap the item texts in the
 * brackets and separators that OptionsFor selects. Two structs of the same name in different
 * namespaces offer the same calls over these shared helpers and differ in the loop they use: one
 * trims white space before the ending, the other keeps it.
 */
#pragma once

#include <charconv>
#include <concepts>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

// Collection-to-text helpers for diagnostics.
enum class PrintDir { Horizontal = 0, Vertical = 1 };

namespace printables_detail {

struct Options {
    std::string_view opening;
    std::string_view separator;
    std::string_view ending;
};

inline constexpr Options horizontalOptions{"{ ", ", ", " }"};
// Items 1 and 2 print as "{\n  1,\n  2\n}": the separator carries the indent of the next line.
inline constexpr Options verticalOptions{"{\n  ", ",\n  ", "\n}"};

inline const Options& OptionsFor(PrintDir dir) {
    return dir == PrintDir::Vertical ? verticalOptions : horizontalOptions;
}

// The call is tested on a const object, so a non-const ToString does not count.
template <class T>
concept HasToString = requires(const T& t) {
    { t.ToString() } -> std::convertible_to<std::string>;
};

template <class T>
std::string NumberText(T value) {
    // to_chars ignores the locale, so the decimal mark is a point on every device; a value that
    // did not fit would read "?".
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (ec != std::errc()) return "?";
    return std::string(buffer, end);
}

// An item's own text; "null" for a missing one.
template <class T>
std::string ItemText(const T& item) {
    using U = std::remove_cvref_t<T>;
    // Must come before the arithmetic test: bool is arithmetic too, and to_chars does not accept
    // it.
    if constexpr (std::is_same_v<U, bool>) {
        return item ? "True" : "False";
    } else if constexpr (std::is_arithmetic_v<U>) {
        // A plain char lands here and prints as its code: 'A' gives 65.
        return NumberText(item);
    } else if constexpr (std::is_enum_v<U>) {
        // An enum has no name at run time, so PrintDir::Vertical prints as 1.
        return NumberText(static_cast<std::underlying_type_t<U>>(item));
    } else if constexpr (std::is_convertible_v<const U&, std::string_view>) {
        if constexpr (std::is_pointer_v<U>) {
            // Building a string_view from a null character pointer is undefined behaviour, so null
            // is caught first.
            if (item == nullptr) return "null";
        }
        return std::string(std::string_view(item));
    } else if constexpr (HasToString<U>) {
        return item.ToString();
    } else if constexpr (std::is_pointer_v<U>) {
        // Prints the target, not the address; a pointer to a pointer is followed further by the
        // recursion.
        return item ? ItemText(*item) : "null";
    } else if constexpr (requires {
                             item.has_value();
                             *item;
                         }) {
        return item.has_value() ? ItemText(*item) : "null";
    } else {
        // Whatever type is left must convert to bool and dereference, or the build fails.
        return item ? ItemText(*item) : "null";  // smart pointers
    }
}

inline bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// Writes opening, each item followed by the separator, drops the last separator, trims
// trailing white space and appends the ending.
template <class Collection, class Func>
std::string PrintTrimmed(const Collection* collection, Func&& func, PrintDir dir) {
    if (collection == nullptr) return "<nullCollection>";
    // Leaves before the loop, so the removal of the last separator below has one to remove.
    if (std::begin(*collection) == std::end(*collection)) return "{}";
    const Options& o = OptionsFor(dir);
    std::string out(o.opening);
    for (const auto& item : *collection) {
        out += func(item);
        out += o.separator;
    }
    // Must precede the trim, which would stop at the separator's comma and leave it in the text.
    out.resize(out.size() - o.separator.size());
    while (!out.empty() && IsSpace(out.back())) out.pop_back();
    // The last item's own trailing white space is gone as well: a single item "a " gives "{ a }",
    // where PrintJoined gives "{ a  }".
    out += o.ending;
    return out;
}

// Writes opening, the items joined by the separator, and the ending; nothing trimmed.
template <class Collection, class Func>
std::string PrintJoined(const Collection* collection, Func&& func, PrintDir dir) {
    if (collection == nullptr) return "<nullCollection>";
    if (std::begin(*collection) == std::end(*collection)) return "{}";
    const Options& o = OptionsFor(dir);
    std::string out(o.opening);
    bool first = true;
    for (const auto& item : *collection) {
        if (!first) out += o.separator;
        out += func(item);
        first = false;
    }
    out += o.ending;
    return out;
}

}  // namespace printables_detail

// The game's copy: trailing white space before the ending is trimmed.
namespace Extensions::Printables {

using Options = printables_detail::Options;

struct PrintableExtensions {
    static constexpr const Options& horizontalOptions = printables_detail::horizontalOptions;
    static constexpr const Options& verticalOptions = printables_detail::verticalOptions;

    template <class T>
    static std::string ToString(const T& item) {
        return printables_detail::ItemText(item);
    }
    // A null collection prints as "<nullCollection>".
    template <class Collection>
    static std::string ToPrintableString(const Collection* collection, PrintDir dir = PrintDir::Horizontal) {
        return printables_detail::PrintTrimmed(
            collection, [](const auto& item) { return printables_detail::ItemText(item); }, dir);
    }
    // The constraint keeps a PrintDir given as second argument from being taken for a function, so
    // such a call reaches the overload above.
    template <class Collection, class Func>
    requires std::invocable<Func, decltype(*std::begin(std::declval<const Collection&>()))>
    static std::string ToPrintableString(const Collection* collection, Func&& func,
                                         PrintDir dir = PrintDir::Horizontal) {
        return printables_detail::PrintTrimmed(collection, std::forward<Func>(func), dir);
    }
};

}  // namespace Extensions::Printables

// The localization library's copy: nothing is trimmed.
namespace QEL::Localization::Extensions::Printables {

using Options = printables_detail::Options;

// A change to ItemText or to the options reaches this copy and the trimming one alike; only the
// loop is separate.
struct PrintableExtensions {
    static constexpr const Options& horizontalOptions = printables_detail::horizontalOptions;
    static constexpr const Options& verticalOptions = printables_detail::verticalOptions;

    template <class T>
    static std::string ToString(const T& item) {
        return printables_detail::ItemText(item);
    }
    template <class Collection>
    static std::string ToPrintableString(const Collection* collection, PrintDir dir = PrintDir::Horizontal) {
        return printables_detail::PrintJoined(
            collection, [](const auto& item) { return printables_detail::ItemText(item); }, dir);
    }
    template <class Collection, class Func>
    requires std::invocable<Func, decltype(*std::begin(std::declval<const Collection&>()))>
    static std::string ToPrintableString(const Collection* collection, Func&& func,
                                         PrintDir dir = PrintDir::Horizontal) {
        return printables_detail::PrintJoined(collection, std::forward<Func>(func), dir);
    }
};

}  // namespace QEL::Localization::Extensions::Printables
