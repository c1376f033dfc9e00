/*
 * Checks turning numbers into text and back, rounding, and filling placeholders in a composite
 * text. Most tests are tables of input and expected result, and each row is traced so that a
 * failure names it. Two rounding rules are kept apart on purpose: formatting rounds halves away
 * from zero on the decimal digits, while RoundHalfEven works on the binary value and sends ties to
 * the even digit. Parsing and composite formatting answer bad input with an empty optional, except
 * the OrZero variants, which answer zero.
 */
#include "engine/format/NumberFormat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using engine::FormatComposite;
using engine::NumberFormat;
using engine::NumberParse;
using engine::RoundHalfEven;

// NaN is unequal to itself, so it is checked through its text or with isnan and never with
// EXPECT_EQ on the number.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(NumberFormat, FixedAndCustomFormatsOfDoubles) {
    struct Case {
        double value;
        const char* format;
        const char* expected;
    };
    // With literals between placeholders, digits are dealt out from the right and any surplus goes
    // to the first place: 1234567 in "[##-##-##]" is [123-45-67]. A literal stays even when the
    // places before it are empty, so 1234 gives [-12-34]. The minus sign goes before the whole
    // pattern, ahead of the bracket. Up to three sections, split by semicolons, serve positive,
    // negative and zero values; the negative section supplies its own sign, so -1.5 becomes
    // (1.50).
    const Case cases[] = {
        // "0.##": at most two decimals, no trailing zeros, no groups.
        {0, "0.##", "0"},
        {0.9, "0.##", "0.9"},
        {-0.35, "0.##", "-0.35"},
        {12.3456, "0.##", "12.35"},
        {61.0, "0.##", "61"},
        {0.125, "0.##", "0.13"},
        {0.005, "0.##", "0.01"},
        {-0.005, "0.##", "-0.01"},
        {2.675, "0.##", "2.68"},
        {1e7, "0.##", "10000000"},
        {-0.001, "0.##", "0"},
        {-0.0, "0.##", "0"},
        {kNaN, "0.##", "NaN"},
        {-kInf, "0.##", "-Infinity"},
        {0.995, "0.##", "1"},
        // Fixed decimals, half away from zero on the decimal text.
        {12.6, "F0", "13"},
        {12.5, "F0", "13"},
        {-12.5, "F0", "-13"},
        {13.5, "F0", "14"},
        {0.4, "F0", "0"},
        {-0.4, "F0", "0"},
        {-0.0, "F0", "0"},
        {12.55, "F1", "12.6"},
        {0.05, "F1", "0.1"},
        {2.675, "F2", "2.68"},
        {0.005, "F2", "0.01"},
        {-0.005, "F2", "-0.01"},
        {1.005, "F2", "1.01"},
        {1e7, "F2", "10000000.00"},
        {1e21, "F0", "1000000000000000000000"},
        {kNaN, "F2", "NaN"},
        {1234.5, "N2", "1,234.50"},
        {-1234567.891, "N0", "-1,234,568"},
        // Other custom shapes.
        {1234567.891, "#,##0.00", "1,234,567.89"},
        {0.256, "0%", "26%"},
        {3.14159, "00.0", "03.1"},
        {0.5, "#.##", ".5"},
        {-1.5, "0.00;(0.00)", "(1.50)"},
        {0.0, "0.0;-0.0;zero", "zero"},
        {5, "'$'0", "$5"},
        {5, "0 \\#", "5 #"},
        // Literals between placeholders: integer digits fill from the right.
        {123456, "[##-##-##]", "[12-34-56]"},
        {1234, "[##-##-##]", "[-12-34]"},
        {1234567, "[##-##-##]", "[123-45-67]"},
        {-123456, "[##-##-##]", "-[12-34-56]"},
        {5551234, "###-####", "555-1234"},
        {42, "000-00", "000-42"},
        {0, "##-##", "-"},
        {1234567, "#,##0' m'", "1,234,567 m"},
        {1234567, "#,#-##0", "1,234,-567"},
        // ...and fraction digits from the left.
        {1.25, "0.0 0", "1.2 5"},
        {12.345, "0-0.0-0", "1-2.3-5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.format) + " of " + std::to_string(c.value));
        EXPECT_EQ(NumberFormat::ToString(c.value, c.format), c.expected);
    }
}

// A float must not be widened to double and formatted from those digits: 2.675f widened is about
// 2.67499995, which would give 2.67 instead of 2.68.
TEST(NumberFormat, FloatsFormatFromTheirOwnDigits) {
    struct Case {
        float value;
        const char* format;
        const char* expected;
    };
    // Without a format, 1e7f turns to "1E+07", while 12345678 stays plain because it has eight
    // digits of its own. On the small side the switch falls between 0.0001 and 0.00001.
    const Case cases[] = {
        {12.6f, "F0", "13"},      {2.675f, "F2", "2.68"},   {-0.35f, "0.##", "-0.35"}, {12.3456f, "0.##", "12.35"},
        {0.71f, "0.##", "0.71"},  {-40.1f, "0.##", "-40.1"}, {0.02f, "0.##", "0.02"},  {1e7f, "F0", "10000000"},
        {62.5f, "F2", "62.50"},   {0.12f, "0.##", "0.12"},
        // The default text: shortest round trip, exponent past 7 digits (or the number's own).
        {12.6f, "", "12.6"},      {0.1f + 0.2f, "", "0.3"}, {1e7f, "", "1E+07"},       {12345678.f, "", "12345678"},
        {0.0001f, "", "0.0001"},  {0.00001f, "", "1E-05"},  {1.5e-5f, "", "1.5E-05"},  {-0.0f, "", "0"},
        {1.0f / 3.0f, "", "0.33333334"}, {123.456f, "G", "123.456"}, {-62.5f, "", "-62.5"},
        {3.4028235e38f, "", "3.4028235E+38"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.format) + " of " + std::to_string(c.value));
        EXPECT_EQ(NumberFormat::ToString(c.value, c.format), c.expected);
    }
    EXPECT_EQ(NumberFormat::ToString(std::numeric_limits<float>::quiet_NaN()), "NaN");
    EXPECT_EQ(NumberFormat::ToString(std::numeric_limits<float>::infinity()), "Infinity");
    // The same sum gives "0.3" as a float but needs 17 digits as a double to read back unchanged.
    EXPECT_EQ(NumberFormat::ToString(0.1 + 0.2), "0.30000000000000004");
    // For doubles the switch to an exponent falls between 1e14 and 1e15.
    EXPECT_EQ(NumberFormat::ToString(1e15), "1E+15");
    EXPECT_EQ(NumberFormat::ToString(1e14), "100000000000000");
    // Every default text reads back to the same float.
    for (float f : {12.6f, 1.0f / 3.0f, 1e-30f, 3.4028235e38f, 1.17549435e-38f, 7.0e-45f, 16777217.f, 0.1f}) {
        EXPECT_EQ(NumberParse::Float(NumberFormat::ToString(f)), f) << NumberFormat::ToString(f);
    }
}

TEST(NumberFormat, Integers) {
    EXPECT_EQ(NumberFormat::ToString(7, "D3"), "007");
    // The width counts digits only, so the minus sign comes on top of the three.
    EXPECT_EQ(NumberFormat::ToString(-7, "D3"), "-007");
    EXPECT_EQ(NumberFormat::ToString(1234567, "N0"), "1,234,567");
    EXPECT_EQ(NumberFormat::ToString(5, "F1"), "5.0");
    // The magnitude of this value does not fit in a signed 64-bit integer, so simply negating it
    // before writing the digits would overflow.
    EXPECT_EQ(NumberFormat::ToString(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808");
    EXPECT_EQ(NumberFormat::ToString(std::numeric_limits<std::int64_t>::min(), "D"), "-9223372036854775808");
    EXPECT_EQ(NumberFormat::ToString(42, "0.##"), "42");
    // Integers follow the same placeholder rules as the doubles above.
    EXPECT_EQ(NumberFormat::ToString(123456, "[##-##-##]"), "[12-34-56]");
    EXPECT_EQ(NumberFormat::ToString(std::int64_t{1234}, "[##-##-##]"), "[-12-34]");
}

// The value is scaled, rounded and scaled back. 0.125 x 100 is exactly 12.5, a tie, and goes to
// the even 12; 0.375 gives 37.5 and goes to 38.
TEST(NumberFormat, RoundHalfEvenOnTheBinaryValue) {
    struct Case {
        double value;
        int decimals;
        double expected;
    };
    const Case cases[] = {
        {0.125, 2, 0.12}, {0.375, 2, 0.38}, {2.5, 0, 2},    {3.5, 0, 4},      {-2.5, 0, -2},
        {2.675, 2, 2.68} /* 2.675 x 100 is 267.5 in doubles */, {0.005, 2, 0},    {125.5, 0, 126}, {124.5, 0, 124}, {1e7, 2, 1e7},
        {1e300, 2, 1e300}, {-0.005, 2, -0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.value));
        EXPECT_EQ(RoundHalfEven(c.value, c.decimals), c.expected);
    }
    // -0.0 and 0.0 compare equal, so the table alone cannot show that the sign survives; signbit
    // can.
    EXPECT_TRUE(std::signbit(RoundHalfEven(-0.005, 2)));
    EXPECT_TRUE(std::isnan(RoundHalfEven(kNaN, 2)));
    EXPECT_EQ(RoundHalfEven(0.125f, 2), 0.12f);
    // Rounding first changes the outcome: the value is already 0.12 when formatted, whereas 0.125
    // formatted directly gives 0.13.
    EXPECT_EQ(NumberFormat::ToString(RoundHalfEven(0.125f, 2), "0.##"), "0.12");
}

// The last custom format read is kept: switching between formats still gives each its own.
TEST(NumberFormat, AlternatingCustomFormatsEachKeepTheirOwnSections) {
    // The three-section format is used twice running, for a negative number and then for zero, so
    // the section must be chosen by value each time even when the format is the kept one. The
    // other calls change format or number type, and the second round starts on the format the
    // first one ended with.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(NumberFormat::ToString(1.234, "0.##"), "1.23");
        EXPECT_EQ(NumberFormat::ToString(-1.5, "0.00;(0.00);zero"), "(1.50)");
        EXPECT_EQ(NumberFormat::ToString(0.0, "0.00;(0.00);zero"), "zero");
        EXPECT_EQ(NumberFormat::ToString(-0.5f, "0.##"), "-0.5");
        EXPECT_EQ(NumberFormat::ToString(std::int64_t{1234567}, "#,##0"), "1,234,567");
        EXPECT_EQ(NumberFormat::ToString(-0.001, "0.##"), "0");
    }
}

// Float parsing is lenient about blanks around the number, a plus sign and commas; integer parsing
// accepts the blanks and the sign but no commas.
TEST(NumberParse, StrictLenientAndIntegers) {
    struct FloatCase {
        const char* text;
        std::optional<float> expected;
    };
    // Commas after the first digit are skipped without checking group sizes, so "-1,5" is -15, but
    // a leading comma is refused. 1e39 is above the largest float and gives no value, while 1e-50
    // is too small and gives zero. Digits of other scripts, hexadecimal and the short form "inf"
    // are refused.
    const FloatCase floats[] = {
        {"1.5", 1.5f},       {" -2.25 ", -2.25f}, {"+3", 3.f},     {"1,234.5", 1234.5f}, {"1e3", 1000.f},
        {".5", 0.5f},        {"5.", 5.f},         {"-0", -0.f},    {"1e-50", 0.f},       {"12.6", 12.6f},
        {"abc", {}},         {"", {}},            {"  ", {}},      {"1.2.3", {}},        {"1e", {}},
        {"0x10", {}},        {"1e39", {}},        {",5", {}},      {"1 2", {}},          {"--1", {}},
        {"١٢", {}},          {"inf", {}},         {"nan(1)", {}},  {"-1,5", -15.f},
    };
    for (const auto& c : floats) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(NumberParse::Float(c.text), c.expected);
    }
    // Kept out of the table because NaN would not equal an expected NaN.
    EXPECT_TRUE(std::isnan(*NumberParse::Float("NaN")));
    EXPECT_EQ(NumberParse::Float("-infinity"), -std::numeric_limits<float>::infinity());
    EXPECT_EQ(NumberParse::FloatOrZero("x"), 0.f);
    EXPECT_EQ(NumberParse::FloatOrZero("0.02"), 0.02f);
    EXPECT_EQ(NumberParse::Double("0.30000000000000004"), 0.1 + 0.2);

    struct IntCase {
        const char* text;
        std::optional<int> expected;
    };
    // Both ends of the 32-bit range are accepted and 2147483648, one past the top, is refused
    // rather than wrapped. "1.0" is refused although its value is whole.
    const IntCase ints[] = {
        {"42", 42},     {" -7 ", -7},         {"+5", 5},     {"2147483647", 2147483647}, {"-2147483648", INT32_MIN},
        {"2147483648", {}}, {"1.0", {}},      {"1,000", {}}, {"", {}},                   {"-", {}},
        {"12a", {}},
    };
    for (const auto& c : ints) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(NumberParse::Int(c.text), c.expected);
    }
    EXPECT_EQ(NumberParse::Int64("638712345678901234"), 638712345678901234);
    EXPECT_EQ(NumberParse::IntOrZero("x"), 0);
}

// Range is decided by the value a text denotes, not by how it is written: too large is no
// value, too small is zero with its sign.
struct RangeCase {
    // Also becomes the last part of the test's name, so it must be unique and hold only letters,
    // digits and underscores.
    const char* name;
    std::string text;
    // Empty means the text must be refused. The two expectations are separate because 1e39 is a
    // valid double but too large for a float.
    std::optional<double> asDouble;
    std::optional<float> asFloat;
};

void PrintTo(const RangeCase& c, std::ostream* os) { *os << c.name; }

// The count must not be negative: the cast would turn it into an enormous length.
std::string Zeros(int count) { return std::string(static_cast<std::size_t>(count), '0'); }

class NumberParseRange : public testing::TestWithParam<RangeCase> {};

TEST_P(NumberParseRange, ReadsByTheValueTheTextDenotes) {
    const RangeCase& c = GetParam();
    auto d = NumberParse::Double(c.text);
    auto f = NumberParse::Float(c.text);
    EXPECT_EQ(d, c.asDouble);
    EXPECT_EQ(f, c.asFloat);
    // The comparison above treats -0.0 and 0.0 as equal, so the sign is checked separately, and
    // only when both hold a value, since an empty optional must not be dereferenced.
    if (d && c.asDouble) {
        EXPECT_EQ(std::signbit(*d), std::signbit(*c.asDouble));
    }
    if (f && c.asFloat) {
        EXPECT_EQ(std::signbit(*f), std::signbit(*c.asFloat));
    }
}

// The long texts show that neither the digits nor the exponent decides alone. A 1 with 310 zeros
// is 1e310, and "e-1" makes it 1e309, still above the largest double of about 1.8e308. A 1 with
// 400 zeros and "e-801" is 1e-401, which reads as zero. "0." with 50 zeros and a 1 is 1e-51: fine
// as a double, zero as a float. A zero stays zero however large its exponent.
INSTANTIATE_TEST_SUITE_P(
    NumberParse, NumberParseRange,
    testing::ValuesIn(std::vector<RangeCase>{
        // 1e309 and 1e39 written with a negative exponent.
        {"TooLargeWithNegativeExponent", "1" + Zeros(310) + "e-1", {}, {}},
        {"TooLargeWithCapitalNegativeExponent", "1" + Zeros(310) + "E-1", {}, {}},
        {"TooLargeWithLeadingBlanks", "  \t1" + Zeros(310) + "e-1", {}, {}},
        {"NegativeTooLargeWithNegativeExponent", "-1" + Zeros(310) + "e-1", {}, {}},
        {"TooLargeForFloatWithNegativeExponent", "1" + Zeros(40) + "e-1", 1e39, {}},
        {"TooLargeWrittenAsFraction", "0.001e312", {}, {}},
        {"TooLargeExponentBeyondAnyInteger", "1e99999999999999999999", {}, {}},
        {"LargestDouble", "1.7976931348623157e308", 1.7976931348623157e308, {}},
        // Underflow reads zero, with or without an exponent.
        {"TooSmallWithoutExponent", "0." + Zeros(400) + "1", 0.0, 0.0f},
        {"NegativeTooSmallWithoutExponent", "-0." + Zeros(400) + "1", -0.0, -0.0f},
        {"TooSmallWithExponent", "1e-401", 0.0, 0.0f},
        {"TooSmallWrittenWithManyDigits", "1" + Zeros(400) + "e-801", 0.0, 0.0f},
        {"TooSmallForFloatWithoutExponent", "0." + Zeros(50) + "1", 1e-51, 0.0f},
        {"TooSmallExponentBeyondAnyInteger", "-1e-99999999999999999999", -0.0, -0.0f},
        {"ZeroWithHugeExponent", "0e99999999999999999999", 0.0, 0.0f},
        {"SmallestDouble", "5e-324", 5e-324, 0.0f},
    }),
    [](const testing::TestParamInfo<RangeCase>& info) { return std::string(info.param.name); });

TEST(NumberParse, BooleanTextsInAnyCaseTrimmed) {
    struct Case {
        const char* text;
        std::optional<bool> expected;
    };
    // Only the two words count, whatever their case and surrounding blanks; "1" and "yes" are no
    // value, and neither is a word with something after it.
    const Case cases[] = {{"True", true},  {"TRUE", true}, {" false ", false}, {"\ttrue\n", true},
                          {"fAlSe", false}, {"yes", {}},    {"1", {}},          {"", {}},
                          {"truex", {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(NumberParse::Bool(c.text), c.expected);
    }
}

TEST(NumberFormat, CompositeFormatting) {
    EXPECT_EQ(FormatComposite("{0:0.##}", {12.3456}), "12.35");
    EXPECT_EQ(FormatComposite("{0} and {1}", {"a", 2}), "a and 2");
    EXPECT_EQ(FormatComposite("{1}{0}{1}", {"x", "y"}), "yxy");
    // A format after the colon follows the same rounding as ToString: 2.25 is a tie and goes away
    // from zero to 2.3.
    EXPECT_EQ(FormatComposite("{0:F1}", {2.25}), "2.3");
    EXPECT_EQ(FormatComposite("{0:F0}", {12.6f}), "13");
    EXPECT_EQ(FormatComposite("{0}", {true}), "True");
    // Doubled braces stand for one literal brace, so "{{0}}" prints {0} and takes no argument.
    EXPECT_EQ(FormatComposite("{{0}} {0}", {1}), "{0} 1");
    // The number after the comma is a minimum width: 12 in width 5 gets three blanks on the left,
    // and a negative width puts the padding on the right.
    EXPECT_EQ(FormatComposite("[{0,5}]", {12}), "[   12]");
    EXPECT_EQ(FormatComposite("[{0,-4}]", {"ab"}), "[ab  ]");
    EXPECT_EQ(FormatComposite("no placeholders", {}), "no placeholders");
    // With two arguments the highest index is 1, so "{2}" is refused. In the last text a valid
    // placeholder comes before the stray brace, and still the whole result is empty: no
    // half-filled text is returned.
    for (const char* bad : {"{2}", "{0", "}", "{x}", "{}", "{-1}", "{0,abc}", "text {0} }"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(FormatComposite(bad, {1, 2}), std::nullopt);
    }
}

TEST(NumberFormat, CompositeFormattingOverARuntimeList) {
    // Texts from data, as many as the caller has: the same rules as a written list.
    std::vector<engine::FormatArg> args;
    for (std::string word : {"one", "two", "three"}) args.emplace_back(word);
    EXPECT_EQ(FormatComposite("{2} {0} {1}", args), "three one two");
    EXPECT_EQ(FormatComposite("{3}", args), std::nullopt);
    // Braces pair up from the left: the first two make a literal "{", then "{0}" is the
    // placeholder, and the last two make "}". The span covers only the first of the three
    // arguments.
    EXPECT_EQ(FormatComposite("{{{0}}}", std::span<const engine::FormatArg>(args.data(), 1)), "{one}");
    // With an empty list even index 0 is out of range.
    EXPECT_EQ(FormatComposite("{0}", std::span<const engine::FormatArg>()), std::nullopt);
}

}  // namespace
