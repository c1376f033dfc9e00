/*
 * Writes numbers as text, reads them back, and fills "{0}"-style templates. To write a number, its
 * value is first turned into decimal digits plus a point position. Rounding, grouping and scaling
 * then work on those digits, so binary error does not creep in between steps. A short standard
 * format picks a fixed or general layout; other formats are parsed into sections, and the last one
 * parsed is kept per thread. Reading tries the text as it stands and falls back to a cleaned copy.
 * Templates take each argument's own rendering and only pad it.
 */
#include "engine/format/NumberFormat.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/format/AsciiText.h"

namespace engine {

namespace {

// A finite number as decimal digits: value = 0.digits x 10^point, with `digits` free of
// leading and trailing zeros (empty for zero).
struct Decimal {
    // Also set for negative zero, so code that writes a sign checks that digits is not empty as
    // well.
    bool negative = false;
    std::string digits;
    // 123.45 is "12345" with point 3, 1200 is "12" with point 4, and 0.00123 is "123" with point
    // -2.
    int point = 0;
};

// Without a precision, to_chars gives the fewest digits that read back to the same T. A float must
// therefore come in as a float: 0.1f gives "1", while widened to double it would give a long tail.
// The value must be finite, since the code relies on finding an 'e'.
template <class T>
Decimal Shortest(T value) {
    Decimal d;
    d.negative = std::signbit(value);
    if (value == 0) return d;
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific);
    std::string_view s(buf, static_cast<std::size_t>(r.ptr - buf));  // "d.ddde+XX"
    auto e = s.find('e');
    for (char c : s.substr(0, e))
        if (c != '.') d.digits += c;
    int exponent = 0;
    auto expText = s.substr(e + 1);
    // from_chars does not take a leading plus, and would leave the exponent at 0.
    if (!expText.empty() && expText[0] == '+') expText.remove_prefix(1);
    std::from_chars(expText.data(), expText.data() + expText.size(), exponent);
    // Scientific form has one digit before its point, this one has none: 1.2345e+02 becomes
    // 0.12345 x 10^3.
    d.point = exponent + 1;
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
    return d;
}

Decimal FromInteger(std::int64_t v) {
    Decimal d;
    d.negative = v < 0;
    if (v == 0) return d;
    // Negated as unsigned, because the magnitude of the smallest int64 does not fit in an int64.
    std::uint64_t u = v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
    d.digits = std::to_string(u);
    // Taken before the trailing zeros go, so that 1200 still knows it has four integer digits.
    d.point = static_cast<int>(d.digits.size());
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
    return d;
}

// Keeps `decimals` places, rounding half away from zero on the digit text.
void RoundTo(Decimal& d, int decimals) {
    if (d.digits.empty()) return;
    // The number of leading digits that survive. 1.005 to 2 places is "1005" with point 1, so keep
    // is 3; the dropped '5' rounds it up to "101", which is 1.01.
    int keep = d.point + decimals;
    if (keep >= static_cast<int>(d.digits.size())) return;
    // The first dropped place lies before the first digit, so it is a zero and the value rounds to
    // zero: 0.004 to 1 place has keep -1. With keep 0 the first digit still decides, and 0.05
    // becomes 0.1.
    if (keep < 0) {
        d.digits.clear();
        return;
    }
    bool up = d.digits[static_cast<std::size_t>(keep)] >= '5';
    d.digits.resize(static_cast<std::size_t>(keep));
    if (up) {
        int i = keep - 1;
        while (i >= 0 && d.digits[static_cast<std::size_t>(i)] == '9') {
            d.digits[static_cast<std::size_t>(i)] = '0';
            --i;
        }
        // The carry ran off the front, or no digit was kept. 9.99 to 1 place goes from "99" to
        // "00", then "100" with point 2, and is stripped to "1", which is 10.
        if (i < 0) {
            d.digits.insert(d.digits.begin(), '1');
            ++d.point;
        } else {
            ++d.digits[static_cast<std::size_t>(i)];
        }
    }
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
}

// Empty when the value is below 1; each caller decides whether a "0" is shown.
std::string IntegerPart(const Decimal& d) {
    if (d.digits.empty() || d.point <= 0) return "";
    std::string s = d.digits.substr(0, static_cast<std::size_t>(std::min<int>(d.point, static_cast<int>(d.digits.size()))));
    // Puts back the integer zeros that were stripped from digits: "12" with point 4 gives "1200".
    if (d.point > static_cast<int>(d.digits.size())) s.append(static_cast<std::size_t>(d.point) - d.digits.size(), '0');
    return s;
}

// The first `count` fraction digits.
std::string FractionPart(const Decimal& d, int count) {
    std::string s;
    for (int i = 0; i < count; ++i) {
        // Negative for the zeros between the point and the first digit: 0.05 is "5" with point -1,
        // so the places read '0', '5'. Places past the last digit are '0' too. Nothing is rounded
        // here, so callers round beforehand or ask for the full count.
        int index = d.point + i;
        s += index >= 0 && index < static_cast<int>(d.digits.size()) ? d.digits[static_cast<std::size_t>(index)] : '0';
    }
    return s;
}

// Expects digits without a sign. A comma goes in wherever the digits left are a multiple of three:
// "1234567" gets one with 6 left and one with 3 left, giving "1,234,567".
std::string Group(const std::string& integer) {
    std::string out;
    int n = static_cast<int>(integer.size());
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) out += ',';
        out += integer[static_cast<std::size_t>(i)];
    }
    return out;
}

std::string NonFinite(double v) {
    if (std::isnan(v)) return "NaN";
    return v < 0 ? "-Infinity" : "Infinity";
}

// The precision never cuts digits; it only sets where exponent form starts. With 15, 1e14 (point
// 15) is written in full and 1e15 (point 16) as "1E+15". On the small side 0.0001 (point -3) stays
// plain and 0.00001 becomes "1E-05".
std::string General(const Decimal& d, int precision) {
    if (d.digits.empty()) return "0";
    int count = static_cast<int>(d.digits.size());
    // A number with more digits than the precision stays plain as long as its integer part needs
    // no filler zeros.
    int maxDigits = std::max(count, precision);
    std::string out = d.negative ? "-" : "";
    if (d.point > maxDigits || d.point < -3) {
        out += d.digits[0];
        if (count > 1) {
            out += '.';
            out.append(d.digits, 1);
        }
        int exponent = d.point - 1;
        out += exponent < 0 ? "E-" : "E+";
        std::string e = std::to_string(std::abs(exponent));
        if (e.size() < 2) e = "0" + e;
        return out + e;
    }
    std::string integer = IntegerPart(d);
    out += integer.empty() ? "0" : integer;
    // Digits to the right of the point, counting leading zeros: 0.05 has 1 - (-1) = 2.
    int fraction = count - d.point;
    if (fraction > 0) {
        out += '.';
        out += FractionPart(d, fraction);
    }
    return out;
}

// Takes its own copy of the number, since rounding changes it. The sign is chosen after rounding,
// so -0.001 with 2 decimals gives "0.00" and not "-0.00".
std::string FixedText(Decimal d, int decimals, bool grouped) {
    RoundTo(d, decimals);
    std::string integer = IntegerPart(d);
    if (integer.empty()) integer.assign(1, '0');
    std::string out = d.negative && !d.digits.empty() ? "-" : "";
    out += grouped ? Group(integer) : integer;
    if (decimals > 0) {
        out += '.';
        out += FractionPart(d, decimals);
    }
    return out;
}

// A standard format "X" or "X<digits>"; false when `format` is not one.
bool ParseStandard(std::string_view format, char& letter, int& digits) {
    // A letter and at most two digits, so the precision stays at 99 or below.
    if (format.empty() || format.size() > 3) return false;
    // Clearing this bit turns a lowercase letter into its capital, so "f2" and "F2" are the same.
    char c = static_cast<char>(format[0] & ~0x20);
    if (c < 'A' || c > 'Z') return false;
    // -1 means no digits were written, which keeps "F" (the caller's default) apart from "F0".
    digits = -1;
    if (format.size() > 1) {
        digits = 0;
        for (char ch : format.substr(1)) {
            if (ch < '0' || ch > '9') return false;
            digits = digits * 10 + (ch - '0');
        }
    }
    letter = c;
    return true;
}

// One piece of a custom section, in the order written.
struct CustomItem {
    // '0' and '#' give the same kind of item; the difference lives in the section's minimum
    // counts.
    enum Kind { Literal, IntegerDigit, Point, FractionDigit };
    Kind kind;
    std::string text;  // for Literal
};

// Holds copies of the literal text and no views into the format, so it can outlive the string it
// was parsed from.
struct CustomSection {
    std::vector<CustomItem> items;
    int integerDigits = 0;  // placeholders before the point
    // Placeholders from the first '0' up to the point, since a '#' after a '0' must show a digit
    // too: "#0##" gives 3.
    int integerMin = 0;
    // The position of the last '0' after the point: "0.0#0#" gives a minimum of 3 and a maximum of
    // 4.
    int decimalMin = 0;
    int decimalMax = 0;
    bool grouped = false;
    int scale = 0;  // powers of ten added by '%'
    bool hasDigits = false;
};

// Cuts at each ';' that is neither quoted nor escaped. There is at least one section even for an
// empty format, which Custom relies on when it takes the first. The views point into the caller's
// format.
std::vector<std::string_view> SplitSections(std::string_view format) {
    std::vector<std::string_view> sections;
    std::size_t start = 0;
    char quote = 0;
    for (std::size_t i = 0; i < format.size(); ++i) {
        char c = format[i];
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '\\') {
            // Skips the escaped character, so that "\;" does not cut and an escaped quote does not
            // open a literal.
            ++i;
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == ';') {
            sections.push_back(format.substr(start, i - start));
            start = i + 1;
        }
    }
    sections.push_back(format.substr(start));
    return sections;
}

CustomSection ParseSection(std::string_view f) {
    CustomSection s;
    bool afterPoint = false;
    bool seenDigit = false;
    bool pendingComma = false;
    // Joins neighbouring literal characters into one item.
    auto literal = [&s](std::string_view text) {
        if (s.items.empty() || s.items.back().kind != CustomItem::Literal)
            s.items.push_back({CustomItem::Literal, ""});
        s.items.back().text.append(text);
    };
    for (std::size_t i = 0; i < f.size(); ++i) {
        char c = f[i];
        switch (c) {
            case '0':
            case '#':
                // A comma groups only when an integer placeholder stands on both sides of it, as
                // in "#,##0". In "0,.0" it has no effect, and in neither case is it shown as text.
                if (pendingComma && !afterPoint) s.grouped = true;
                pendingComma = false;
                seenDigit = true;
                s.hasDigits = true;
                if (afterPoint) {
                    s.items.push_back({CustomItem::FractionDigit, ""});
                    ++s.decimalMax;
                    if (c == '0') s.decimalMin = s.decimalMax;
                } else {
                    s.items.push_back({CustomItem::IntegerDigit, ""});
                    ++s.integerDigits;
                    if (c == '0' || s.integerMin > 0) ++s.integerMin;
                }
                break;
            case '.':
                if (!afterPoint) {
                    afterPoint = true;
                    s.items.push_back({CustomItem::Point, ""});
                } else {
                    // Only the first point separates the fraction; later ones are plain text.
                    literal(".");
                }
                break;
            case ',':
                if (seenDigit && !afterPoint) pendingComma = true;
                break;
            case '%':
                // Each '%' multiplies by 100 by moving the point, which is exact: 0.5 in "0%"
                // gives "50%".
                s.scale += 2;
                literal("%");
                break;
            case '\\':
                if (i + 1 < f.size()) literal(f.substr(++i, 1));
                break;
            case '\'':
            case '"': {
                auto end = f.find(c, i + 1);
                // An unclosed quote takes the rest of the section as its text.
                if (end == std::string_view::npos) end = f.size();
                literal(f.substr(i + 1, end - i - 1));
                i = end;
                break;
            }
            default: literal(f.substr(i, 1));
        }
    }
    return s;
}

// The integer digits fill the placeholders from the right, across any literals between
// them; digits beyond the placeholders all go to the leftmost one, and a '#' with no digit
// left shows nothing. Fraction digits fill from the left. With no integer placeholder the
// integer digits stand just before the point.
std::string RenderSection(const CustomSection& s, const Decimal& d) {
    // The number must already be scaled and rounded to decimalMax. The integer part is padded only
    // up to integerMin, so 0.5 in "#.##" gives ".5" while 5 in "00" gives "05".
    std::string integer = IntegerPart(d);
    if (static_cast<int>(integer.size()) < s.integerMin)
        integer.insert(0, static_cast<std::size_t>(s.integerMin) - integer.size(), '0');
    // Zeros beyond the required places are then dropped: 1.5 in "0.0##" starts as "500" and ends
    // as "5".
    std::string fraction = FractionPart(d, s.decimalMax);
    while (static_cast<int>(fraction.size()) > s.decimalMin && fraction.back() == '0') fraction.pop_back();

    const int digitCount = static_cast<int>(integer.size());
    int next = 0;  // the next integer digit to show
    // A group comma follows its digit, before any literal after it.
    auto emitIntegerDigits = [&](std::string& out, int upTo) {
        for (; next < upTo; ++next) {
            out += integer[static_cast<std::size_t>(next)];
            // Integer digits still to come after this one; a comma belongs here when they make
            // whole groups of three.
            int after = digitCount - 1 - next;
            if (s.grouped && after > 0 && after % 3 == 0) out += ',';
        }
    };
    std::string out;
    int placeholder = 0;  // integer placeholders met so far
    int fractionIndex = 0;
    for (const auto& item : s.items) {
        switch (item.kind) {
            case CustomItem::Literal: out += item.text; break;
            case CustomItem::IntegerDigit:
                // With "0-0" and 1234, the first placeholder shows digits up to index 3 ("123")
                // and the second up to 4, giving "123-4".
                ++placeholder;
                // Placeholder k from the right (k = integerDigits - placeholder) takes digit
                // digitCount - 1 - k; the leftmost takes everything before it too.
                emitIntegerDigits(out, std::max(0, digitCount - (s.integerDigits - placeholder)));
                break;
            case CustomItem::Point:
                // A section without digit placeholders shows no point: "a.b" gives "ab".
                if (!s.hasDigits) break;
                // Adds digits only when no integer placeholder came first: 12.5 in ".00" gives
                // "12.50".
                emitIntegerDigits(out, digitCount);
                // No point is left hanging when the fraction is empty: 3 in "0.##" gives "3".
                if (!fraction.empty()) out += '.';
                break;
            case CustomItem::FractionDigit:
                if (fractionIndex < static_cast<int>(fraction.size()))
                    out += fraction[static_cast<std::size_t>(fractionIndex)];
                ++fractionIndex;
                break;
        }
    }
    return out;
}

// The sections of a custom format, parsed. The last format parsed is kept per thread:
// texts are written many times over in one format (every pose of a recorded ride).
struct ParsedSection {
    // Marks a section with no text at all, so that Custom can pass over an empty negative section.
    bool empty;
    CustomSection section;
};

// The reference holds until the next call on the same thread with a different format, so it must
// not be kept.
const std::vector<ParsedSection>& ParsedSections(std::string_view format) {
    thread_local std::string lastFormat;
    thread_local std::vector<ParsedSection> last;
    // The emptiness test matters on a thread's first call: an empty format would equal the initial
    // lastFormat, and the caller would get no section to take.
    if (last.empty() || lastFormat != format) {
        last.clear();
        for (std::string_view text : SplitSections(format)) last.push_back({text.empty(), ParseSection(text)});
        lastFormat.assign(format);
    }
    return last;
}

// Sections read as positive; negative; zero. A missing or empty negative section falls back to the
// first one with a '-' in front.
std::string Custom(Decimal d, std::string_view format) {
    const std::vector<ParsedSection>& sections = ParsedSections(format);
    const bool negative = d.negative && !d.digits.empty();
    const CustomSection* chosen = &sections[0].section;
    bool explicitNegative = false;
    {
        // Which section applies depends on the rounded value under the first section.
        Decimal probe = d;
        // Tried on a copy, as the chosen section may scale and round differently. In
        // "0.0;(0.0);zero", -0.04 rounds to zero and gives "zero"; with only the first two
        // sections it counts as negative and gives "(0.0)".
        probe.point += chosen->scale;
        RoundTo(probe, chosen->decimalMax);
        if (probe.digits.empty() && sections.size() >= 3) {
            chosen = &sections[2].section;
        } else if (negative && sections.size() >= 2 && !sections[1].empty) {
            chosen = &sections[1].section;
            // The negative section brings its own marks, so no '-' is added: -5 in "0;(0)" gives
            // "(5)".
            explicitNegative = true;
        }
    }
    const CustomSection& s = *chosen;
    d.point += s.scale;
    RoundTo(d, s.decimalMax);
    std::string out;
    // Checked after rounding, so -0.04 in "0.0" is written without a sign.
    if (d.negative && !d.digits.empty() && !explicitNegative) out += '-';
    return out + RenderSection(s, d);
}

template <class T>
std::string FormatFloating(T value, std::string_view format, int generalPrecision) {
    // Comes before any use of the format, as Shortest needs a finite value; NaN and the infinities
    // read the same in every format.
    if (!std::isfinite(value)) return NonFinite(static_cast<double>(value));
    char letter;
    int digits;
    if (format.empty()) return General(Shortest(value), generalPrecision);
    if (ParseStandard(format, letter, digits)) {
        switch (letter) {
            case 'F': return FixedText(Shortest(value), digits < 0 ? 2 : digits, false);
            case 'N': return FixedText(Shortest(value), digits < 0 ? 2 : digits, true);
            case 'G':
            // Digits after G or R are accepted but have no effect.
            case 'R': return General(Shortest(value), generalPrecision);
            // Other letters go on to Custom, where they count as literal text.
            default: break;
        }
    }
    return Custom(Shortest(value), format);
}

}  // namespace

std::string NumberFormat::ToString(float value) { return ToString(value, ""); }
std::string NumberFormat::ToString(double value) { return ToString(value, ""); }
std::string NumberFormat::ToString(std::int64_t value) { return std::to_string(value); }

// The last argument is where General may turn to exponent form, so the two types differ: 1e7 is
// "10000000" as a double and "1E+07" as a float.
std::string NumberFormat::ToString(double value, std::string_view format) { return FormatFloating(value, format, 15); }
std::string NumberFormat::ToString(float value, std::string_view format) { return FormatFloating(value, format, 7); }

std::string NumberFormat::ToString(std::int64_t value, std::string_view format) {
    char letter;
    int digits;
    if (format.empty()) return std::to_string(value);
    if (ParseStandard(format, letter, digits)) {
        switch (letter) {
            case 'D': {
                // Works on the magnitude, so padding counts digits only and the sign goes in front
                // afterwards: -5 in "D3" gives "-005".
                std::string s = IntegerPart(FromInteger(value));
                if (s.empty()) s.assign(1, '0');
                if (digits > 0 && static_cast<int>(s.size()) < digits)
                    s.insert(0, static_cast<std::size_t>(digits) - s.size(), '0');
                if (value < 0) s.insert(s.begin(), '-');
                return s;
            }
            case 'F': return FixedText(FromInteger(value), digits < 0 ? 2 : digits, false);
            case 'N': return FixedText(FromInteger(value), digits < 0 ? 2 : digits, true);
            case 'G':
            case 'R': return std::to_string(value);
            default: break;
        }
    }
    return Custom(FromInteger(value), format);
}

// Ties go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. The tie is judged on the binary
// product, unlike RoundTo: 1.005 to 2 places scales to just under 100.5 and gives 1.0.
double RoundHalfEven(double value, int decimals) {
    if (!std::isfinite(value)) return value;
    if (decimals < 0) decimals = 0;
    if (decimals > 15) return value;
    // Doubles this large have no fraction left to round.
    if (std::fabs(value) >= 1e16) return value;
    double scale = 1.0;
    for (int i = 0; i < decimals; ++i) scale *= 10.0;
    double scaled = value * scale;
    double floor = std::floor(scaled);
    // Floor goes down for negatives too, so diff is never negative: -2.5 has floor -3 and diff
    // 0.5, and since -3 is odd the result is -2.
    double diff = scaled - floor;
    double rounded;
    if (diff > 0.5)
        rounded = floor + 1.0;
    else if (diff < 0.5)
        rounded = floor;
    else
        rounded = std::fmod(floor, 2.0) == 0.0 ? floor : floor + 1.0;
    // Keeps the sign of a result that rounds to zero: -0.3 to 0 places is -0.0.
    return std::copysign(rounded / scale, value);
}

float RoundHalfEven(float value, int decimals) {
    return static_cast<float>(RoundHalfEven(static_cast<double>(value), decimals));
}

namespace {

// Blanks around a number; NULs count as blanks too, as the number texts always allowed.
std::string_view Trim(std::string_view s) {
    auto blank = [](char c) { return c == '\0' || ascii::IsSpace(c); };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

// Checks the number's shape and returns it without sign '+' and group commas, ready for
// from_chars; empty when it is not a number. Sets `special` for NaN / infinities.
std::string CleanNumber(std::string_view text, int& special) {
    special = 0;
    text = Trim(text);
    bool negative = false;
    std::string_view body = text;
    if (!body.empty() && (body[0] == '+' || body[0] == '-')) {
        negative = body[0] == '-';
        body.remove_prefix(1);
    }
    // NaN is taken only without a sign; comparing the sizes is what turns away "+nan".
    if (ascii::EqualsIgnoreCase(body, "nan") && !negative && text.size() == body.size()) {
        special = 1;
        return "nan";
    }
    if (ascii::EqualsIgnoreCase(body, "infinity") || body == "\xE2\x88\x9E") {
        special = negative ? 3 : 2;
        return "inf";
    }
    std::string out = negative ? "-" : "";
    std::size_t i = 0;
    int intDigits = 0, fracDigits = 0;
    // Commas are skipped anywhere after the first digit and group sizes are not checked, so
    // "1,2,3" reads as 123.
    while (i < body.size() && ((body[i] >= '0' && body[i] <= '9') || (body[i] == ',' && intDigits > 0))) {
        if (body[i] != ',') {
            out += body[i];
            ++intDigits;
        }
        ++i;
    }
    if (i < body.size() && body[i] == '.') {
        out += '.';
        ++i;
        while (i < body.size() && body[i] >= '0' && body[i] <= '9') {
            out += body[i++];
            ++fracDigits;
        }
    }
    // Digits on one side of the point are enough: ".5" and "5." pass, a lone "." or "-" does not.
    if (intDigits + fracDigits == 0) return "";
    if (i < body.size() && (body[i] == 'e' || body[i] == 'E')) {
        out += 'e';
        ++i;
        if (i < body.size() && (body[i] == '+' || body[i] == '-')) {
            // Only a minus is copied, so MagnitudeAtLeastOne finds nothing but digits after it.
            if (body[i] == '-') out += '-';
            ++i;
        }
        int expDigits = 0;
        while (i < body.size() && body[i] >= '0' && body[i] <= '9') {
            out += body[i++];
            ++expDigits;
        }
        if (expDigits == 0) return "";
    }
    if (i != body.size()) return "";
    return out;
}

// Whether the number a cleaned text denotes is at least 1 in size, judged by where its first
// significant digit sits once the exponent is applied, so that "1000e-1" and "0.001e4" count
// as large whatever their spelling. A number out of a type's range is either far above 1 or
// far below it, and this tells which.
bool MagnitudeAtLeastOne(std::string_view clean) {
    if (!clean.empty() && clean[0] == '-') clean.remove_prefix(1);
    auto e = clean.find('e');
    std::string_view mantissa = clean.substr(0, e);
    // The first significant digit stands for 10^(order - 1).
    auto point = mantissa.find('.');
    if (point == std::string_view::npos) point = mantissa.size();
    auto first = mantissa.find_first_not_of("0.");
    if (first == std::string_view::npos) return false;  // zero
    // Small enough that a value at the limit can still be multiplied by ten within an int64.
    constexpr std::int64_t kLimit = 1'000'000'000'000;
    // "1000e-1" starts at order 4 and ends at 3, so it is large. "0.001e4" has its point at 1 and
    // first digit at 4, so it starts at -2 and ends at 2, also large.
    std::int64_t order = first < point ? static_cast<std::int64_t>(point - first)
                                       : -static_cast<std::int64_t>(first - point - 1);
    if (e != std::string_view::npos) {
        std::string_view exponent = clean.substr(e + 1);
        bool negative = !exponent.empty() && exponent[0] == '-';
        if (negative) exponent.remove_prefix(1);
        // Saturates: any exponent past the limit outweighs every digit count a text can hold.
        std::int64_t value = 0;
        for (char c : exponent) value = std::min(kLimit, value * 10 + (c - '0'));
        order += negative ? -value : value;
    }
    return order > 0;
}

template <class T>
std::optional<T> ParseFloating(std::string_view text) {
    // Most texts are plain numbers that need no cleaning: read at once, and otherwise
    // (blanks, a plus sign, groups, a range or spelling of its own) by the rules below.
    {
        T value{};
        auto r = std::from_chars(text.data(), text.data() + text.size(), value);
        // from_chars also reads spellings such as "inf"; the finite test sends those to
        // CleanNumber, which knows "infinity" but refuses "inf".
        if (r.ec == std::errc() && r.ptr == text.data() + text.size() && !text.empty() && std::isfinite(value))
            return value;
    }
    int special;
    std::string clean = CleanNumber(text, special);
    if (special == 1) return std::numeric_limits<T>::quiet_NaN();
    if (special == 2) return std::numeric_limits<T>::infinity();
    if (special == 3) return -std::numeric_limits<T>::infinity();
    if (clean.empty()) return std::nullopt;
    T value{};
    auto r = std::from_chars(clean.data(), clean.data() + clean.size(), value);
    if (r.ptr != clean.data() + clean.size()) return std::nullopt;
    if (r.ec == std::errc::result_out_of_range) {
        // Too large is no value; too small underflows to zero, keeping its sign.
        if (MagnitudeAtLeastOne(clean)) return std::nullopt;
        // "-1e-999" gives -0.0, while "1e999" has already been turned away above.
        return clean[0] == '-' ? -T(0) : T(0);
    }
    if (r.ec != std::errc()) return std::nullopt;
    return value;
}

template <class T>
std::optional<T> ParseInteger(std::string_view text) {
    {
        T value{};
        auto r = std::from_chars(text.data(), text.data() + text.size(), value);
        if (r.ec == std::errc() && r.ptr == text.data() + text.size() && !text.empty()) return value;
    }
    text = Trim(text);
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) return std::nullopt;
    // Stricter than the floating reader: no commas, point or exponent. It also stops a second
    // sign, as in "+-5", which from_chars would otherwise accept once the plus is gone.
    for (char c : text)
        if (c < '0' || c > '9') return std::nullopt;
    std::string digits;
    // The minus is put back before reading, since the smallest value of T has a magnitude that T
    // cannot hold.
    if (negative) digits += '-';
    digits.append(text);
    T value{};
    auto r = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (r.ec != std::errc() || r.ptr != digits.data() + digits.size()) return std::nullopt;
    return value;
}

}  // namespace

std::optional<float> NumberParse::Float(std::string_view text) { return ParseFloating<float>(text); }
std::optional<double> NumberParse::Double(std::string_view text) { return ParseFloating<double>(text); }
std::optional<int> NumberParse::Int(std::string_view text) { return ParseInteger<int>(text); }
std::optional<std::int64_t> NumberParse::Int64(std::string_view text) { return ParseInteger<std::int64_t>(text); }

// Only the two words count, in any case and with blanks around them; "1" and "0" give no value.
std::optional<bool> NumberParse::Bool(std::string_view text) {
    text = Trim(text);
    if (ascii::EqualsIgnoreCase(text, "true")) return true;
    if (ascii::EqualsIgnoreCase(text, "false")) return false;
    return std::nullopt;
}

std::optional<std::string> FormatComposite(std::string_view format, std::initializer_list<FormatArg> args) {
    return FormatComposite(format, std::span<const FormatArg>(args.begin(), args.size()));
}

// An item is {index}, {index,alignment}, {index:format} or {index,alignment:format}, and doubled
// braces stand for one. Any malformed item or index without an argument refuses the whole text, so
// the caller never gets a half-filled result.
std::optional<std::string> FormatComposite(std::string_view format, std::span<const FormatArg> args) {
    std::string out;
    const FormatArg* argv = args.data();
    const std::size_t argc = args.size();
    std::size_t i = 0;
    while (i < format.size()) {
        char c = format[i];
        if (c == '}') {
            if (i + 1 < format.size() && format[i + 1] == '}') {
                out += '}';
                i += 2;
                continue;
            }
            return std::nullopt;
        }
        if (c != '{') {
            out += c;
            ++i;
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == '{') {
            out += '{';
            i += 2;
            continue;
        }
        // The item ends at the first '}', so its format part cannot contain one.
        auto close = format.find('}', i);
        if (close == std::string_view::npos) return std::nullopt;
        std::string_view item = format.substr(i + 1, close - i - 1);
        std::string_view formatText;
        // The format is split off before looking for a comma, so that the one in "{0:#,##0}" is
        // not taken for an alignment.
        if (auto colon = item.find(':'); colon != std::string_view::npos) {
            formatText = item.substr(colon + 1);
            item = item.substr(0, colon);
        }
        int alignment = 0;
        if (auto comma = item.find(','); comma != std::string_view::npos) {
            auto a = NumberParse::Int(item.substr(comma + 1));
            // Bounds the padding that a template can ask for.
            if (!a || *a > 1000 || *a < -1000) return std::nullopt;
            alignment = *a;
            item = item.substr(0, comma);
        }
        while (!item.empty() && item.back() == ' ') item.remove_suffix(1);
        if (item.empty()) return std::nullopt;
        // Int alone would accept signs and leading blanks. Digits only also means the index is not
        // negative when it is cast below.
        for (char d : item)
            if (d < '0' || d > '9') return std::nullopt;
        auto index = NumberParse::Int(item);
        if (!index || static_cast<std::size_t>(*index) >= argc) return std::nullopt;
        std::string text = argv[*index].Render(formatText);
        auto width = static_cast<std::size_t>(std::abs(alignment));
        // Width is counted in bytes and longer text is never cut. "ab" is padded on the left for 4
        // and on the right for -4.
        if (text.size() < width) {
            if (alignment > 0)
                text.insert(0, width - text.size(), ' ');
            else
                text.append(width - text.size(), ' ');
        }
        out += text;
        i = close + 1;
    }
    return out;
}

}  // namespace engine
