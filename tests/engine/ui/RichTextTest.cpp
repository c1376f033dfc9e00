/*
 * Checks that stripping rich text leaves just what a reader would see, and that escaping undoes
 * the effect of tags in outside text. Each half is a table of named cases fed to one parameterized
 * test. The first compares StripRichText with a written-out result; the second sends a text
 * through EscapeRichText and then StripRichText and expects the input back, so it relies on the
 * stripping rules the first half pins down.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/RichText.h"
#include "tests/support/CaseNames.h"

namespace {

using engine::ui::EscapeRichText;
using engine::ui::StripRichText;

struct RichCase {
    const char* name;
    const char* text;
    const char* plain;
};

// gtest finds this overload through the namespace of RichCase, so it must stay beside the type; a
// failure then prints the case name instead of raw bytes.
void PrintTo(const RichCase& c, std::ostream* os) { *os << c.name; }

class StripTable : public ::testing::TestWithParam<RichCase> {};

TEST_P(StripTable, ShowsWhatAReaderSees) { EXPECT_EQ(StripRichText(GetParam().text), GetParam().plain); }

// A bracket counts as a tag just when it reads as one: 3<4 > 2, <> and an unclosed <b bold stay as
// they are. Inside a noparse span other tags are plain text, and a span that is never closed runs
// to the end.
INSTANTIATE_TEST_SUITE_P(
    RichText, StripTable,
    ::testing::Values(RichCase{"plain text", "Rider 7", "Rider 7"},
                      RichCase{"colour tags", "<color=#F77903>12m</color> left", "12m left"},
                      RichCase{"sprite tag", "x<sprite=3>", "x"},
                      RichCase{"not a tag", "a < b and 3<4 > 2", "a < b and 3<4 > 2"},
                      RichCase{"empty brackets", "<>", "<>"}, RichCase{"unclosed", "<b bold", "<b bold"},
                      RichCase{"no parse span", "<noparse><b>1</b></noparse>!", "<b>1</b>!"},
                      RichCase{"unclosed no parse span", "<noparse><b>", "<b>"}),
    testing_support::CaseName());

struct EscapeCase {
    const char* name;
    const char* text;
};

void PrintTo(const EscapeCase& c, std::ostream* os) { *os << c.name; }

class EscapeTable : public ::testing::TestWithParam<EscapeCase> {};

// An outside text, escaped, reads exactly as it was given, whatever tags it tries.
TEST_P(EscapeTable, AnEscapedTextReadsAsGiven) {
    const std::string name = GetParam().text;
    EXPECT_EQ(StripRichText(EscapeRichText(name)), name);
    // The colour tag stands for text the game puts around a name. The name must neither end that
    // tag early nor swallow its closing half, as an open noparse would.
    EXPECT_EQ(StripRichText("<color=#fff>" + EscapeRichText(name) + "</color>"), name);
}

INSTANTIATE_TEST_SUITE_P(RichText, EscapeTable,
                         ::testing::Values(EscapeCase{"plain name", "Rider"},
                                           EscapeCase{"bold tags", "<b>bold</b>"},
                                           EscapeCase{"size tag", "<size=500>BIG"},
                                           EscapeCase{"closes a no parse span", "</noparse><b>x"},
                                           EscapeCase{"opens a no parse span", "<noparse>"},
                                           EscapeCase{"sprite tag", "<sprite=1>"},
                                           EscapeCase{"brackets", "<<>>"},
                                           EscapeCase{"trailing bracket", "a<"}, EscapeCase{"empty", ""}),
                         testing_support::CaseName());

}  // namespace
