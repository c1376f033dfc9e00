// Number texts from outside (remote values, table cells, preferences): the strict parses
// and the lenient ones, and the default text of what they read parsing back to it.
#include <cmath>
#include <string>

#include "engine/format/NumberFormat.h"
#include "fuzz/support/FuzzSupport.h"

namespace {

// Writes a value that was read and parses it again with the parser of its own type. A text that
// was refused has nothing to check.
template <class T>
void CheckFloating(std::string_view text, std::optional<T> value) {
    if (!value) return;
    const std::string written = engine::NumberFormat::ToString(*value);
    // This is an ordinary conditional, so both branches must compile for either type, hence the
    // wrapping in optional<T>. Only the matching parser runs.
    const std::optional<T> back = std::is_same_v<T, float>
                                      ? std::optional<T>(engine::NumberParse::Float(written))
                                      : std::optional<T>(engine::NumberParse::Double(written));
    FUZZ_CHECK(back.has_value(), "the default text of a number does not parse: " + written);
    // NaN equals nothing, itself included, so a pair of NaNs is accepted separately.
    FUZZ_CHECK((std::isnan(*value) && std::isnan(*back)) || *back == *value,
               "the default text of a number parses to another: " + std::string(text) + " -> " + written);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz_support::BeginInput();
    const std::string_view text = fuzz_support::Text(data, size);
    using engine::NumberParse;

    const auto f = NumberParse::Float(text);
    const auto d = NumberParse::Double(text);
    const auto i = NumberParse::Int(text);
    const auto l = NumberParse::Int64(text);
    (void)NumberParse::Bool(text);
    // The lenient parse must give the strict value, or zero where the strict one refused. A NaN
    // would fail the comparison even when both agree, so it is let through.
    FUZZ_CHECK(NumberParse::FloatOrZero(text) == f.value_or(0.0f) || (f && std::isnan(*f)), "lenient float");
    FUZZ_CHECK(NumberParse::IntOrZero(text) == i.value_or(0), "lenient int");

    CheckFloating(text, f);
    CheckFloating(text, d);
    if (i) {
        FUZZ_CHECK(l && *l == *i, "an int that is no 64-bit int");
        // The comparison is with an optional, so a refused text fails as surely as a different
        // number.
        FUZZ_CHECK(NumberParse::Int(engine::NumberFormat::ToString(*i)) == i, "an int's text reads another");
    }
    if (l) {
        // This holds both ways for a text the 64-bit parse reads: 2147483647 must be read as an
        // int too, and 2147483648 must not.
        FUZZ_CHECK(i.has_value() == (*l >= INT32_MIN && *l <= INT32_MAX), "an int in range was refused");
        FUZZ_CHECK(NumberParse::Int64(engine::NumberFormat::ToString(*l)) == l,
                   "a long's text reads another");
    }
    return 0;
}
