#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

namespace engine {

// Number texts, the same on every machine whatever its locale: the point is the decimal
// mark, the comma the group separator.
//
// Rounding. Formats with a fixed number of decimals ("F2", "0.##", "N1") round the
// number's shortest round-trip decimal text half away from zero: 12.5 -> "13" ("F0"),
// 2.675 -> "2.68" ("F2"), 0.125 -> "0.13" ("0.##"). A float is rounded from its own
// shortest text (2.675f -> "2.68"), not from its double widening. A result that rounds to
// zero carries no sign: -0.001 -> "0". RoundHalfEven() rounds the binary value itself,
// ties to even: RoundHalfEven(0.125, 2) == 0.12.
//
// The default text of a float or double is its shortest round-trip text, switching to an
// exponent ("1E+07", "1E-05") when the decimal point would sit more than 7 (float) or 15
// (double) digits -- or the number's own digit count, when larger -- to the right of the
// first digit, or more than 4 places to its left. NaN and the infinities are "NaN",
// "Infinity" and "-Infinity".
class NumberFormat {
public:
    // The default text.
    static std::string ToString(float value);
    static std::string ToString(double value);
    static std::string ToString(std::int64_t value);
    static std::string ToString(int value) { return ToString(static_cast<std::int64_t>(value)); }

    // Standard formats "F<n>" (fixed), "N<n>" (fixed with groups), "D<n>" (integers,
    // zero-padded), "G" / "R" / empty (the default text); anything else is a custom
    // format: '0' (a digit, always shown), '#' (a digit when significant), '.', ',' (groups
    // when between integer digits), '%' (times 100), 'quoted' or "quoted" literals, '\'
    // escapes, and up to three ';'-separated sections (positive; negative; zero). Any other
    // character is a literal, and literals may stand between placeholders: the integer
    // digits fill the placeholders from the right, the leftmost taking any extra digits, so
    // "[##-##-##]" gives "[12-34-56]" for 123456 and "[-12-34]" for 1234; fraction digits
    // fill from the left. Exponents ("0.00E+00") and scaling commas ("0,,") are not
    // supported: an 'E' is shown as written, and a comma with no digit after it is dropped.
    static std::string ToString(double value, std::string_view format);
    static std::string ToString(float value, std::string_view format);
    static std::string ToString(std::int64_t value, std::string_view format);
    static std::string ToString(int value, std::string_view format) {
        return ToString(static_cast<std::int64_t>(value), format);
    }

    // "F<decimals>".
    static std::string Fixed(double value, int decimals) { return ToString(value, FixedFormat(decimals)); }
    static std::string Fixed(float value, int decimals) { return ToString(value, FixedFormat(decimals)); }

private:
    // Appended rather than "F" + text: g++ 12 warns falsely (-Wrestrict) on a literal plus
    // a temporary string.
    static std::string FixedFormat(int decimals) {
        std::string format = "F";
        format += std::to_string(decimals);
        return format;
    }
};

// Rounds to `decimals` places by scaling, ties to even on the binary value (0.125 -> 0.12,
// 2.5 -> 2, 3.5 -> 4, -0.5 -> -0). Values too large to carry decimals come back unchanged.
double RoundHalfEven(double value, int decimals = 0);
float RoundHalfEven(float value, int decimals = 0);

// Parsing, independent of locale. Leading and trailing white space is ignored.
class NumberParse {
public:
    // A decimal number with an optional sign, group commas in the integer part, a point,
    // an exponent; or NaN / Infinity / -Infinity (any case). Range goes by the value the text
    // denotes, however it is spelled: too large for the type is no value ("1e39" as a float,
    // "1000e306" as a double); too small underflows to zero with its sign ("1e-50" and
    // "0.000...0001" alike read 0 as a float).
    static std::optional<float> Float(std::string_view text);
    static std::optional<double> Double(std::string_view text);
    // The lenient read: 0 when the text is not a number.
    static float FloatOrZero(std::string_view text) { return Float(text).value_or(0.0f); }
    // An optional sign and decimal digits only; out of range: no value.
    static std::optional<int> Int(std::string_view text);
    static std::optional<std::int64_t> Int64(std::string_view text);
    static int IntOrZero(std::string_view text) { return Int(text).value_or(0); }
    // "true" / "false" in any letter case.
    static std::optional<bool> Bool(std::string_view text);
};

// One argument of a composite format: a number, a text, a bool ("True" / "False") or any
// value with a `ToString(std::string_view format)` member (dates, spans).
class FormatArg {
public:
    FormatArg(std::string_view text) : render_([s = std::string(text)](std::string_view) { return s; }) {}
    FormatArg(const std::string& text) : FormatArg(std::string_view(text)) {}
    FormatArg(const char* text) : FormatArg(std::string_view(text)) {}
    FormatArg(bool value) : render_([value](std::string_view) { return std::string(value ? "True" : "False"); }) {}
    template <class T>
        requires(std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char>)
    FormatArg(T value)
        : render_([v = static_cast<std::int64_t>(value)](std::string_view f) { return NumberFormat::ToString(v, f); }) {}
    FormatArg(float value) : render_([value](std::string_view f) { return NumberFormat::ToString(value, f); }) {}
    FormatArg(double value) : render_([value](std::string_view f) { return NumberFormat::ToString(value, f); }) {}
    template <class T>
        requires requires(const T& t, std::string_view f) {
            { t.ToString(f) } -> std::convertible_to<std::string>;
        }
    FormatArg(const T& value) : render_([value](std::string_view f) { return value.ToString(f); }) {}

    std::string Render(std::string_view format) const { return render_(format); }

private:
    std::function<std::string(std::string_view)> render_;
};

// Composite formatting: "{0}", "{1:0.##}", "{0,5}" (right-aligned in 5), "{0,-5}",
// "{{" and "}}" for braces. A placeholder beyond the arguments or a malformed brace gives
// no value (the caller decides what to show).
std::optional<std::string> FormatComposite(std::string_view format, std::initializer_list<FormatArg> args);
// The same over a list made at run time (texts from data, as many as the caller has).
std::optional<std::string> FormatComposite(std::string_view format, std::span<const FormatArg> args);

}  // namespace engine
