/*
 * Runs one table of texts through both the URL and the form escaper, which in these cases differ
 * only in the space: %20 in a URL, + in a form.
 */
#include <gtest/gtest.h>

#include "engine/net/UrlEscape.h"
#include "tests/support/CaseNames.h"

namespace {

struct Case {
    const char* name;
    std::string text;
    std::string url;
    std::string form;
};
// Googletest finds this by argument type and prints the name in place of the raw bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class UrlEscapeTest : public ::testing::TestWithParam<Case> {};

TEST_P(UrlEscapeTest, EscapesAllButTheUnreserved) {
    EXPECT_EQ(engine::EscapeUrl(GetParam().text), GetParam().url);
    EXPECT_EQ(engine::EscapeFormValue(GetParam().text), GetParam().form);
}

// Escaping works on bytes, so one two-byte UTF-8 letter becomes two escapes.
INSTANTIATE_TEST_SUITE_P(
    Texts, UrlEscapeTest,
    ::testing::Values(Case{"empty", "", "", ""}, Case{"unreserved", "Az09-._~", "Az09-._~", "Az09-._~"},
                      Case{"query breakers", "a&b=c d", "a%26b%3Dc%20d", "a%26b%3Dc+d"},
                      Case{"path breakers", "../x/?#", "..%2Fx%2F%3F%23", "..%2Fx%2F%3F%23"},
                      Case{"plus and percent", "+%", "%2B%25", "%2B%25"},
                      Case{"utf8 and controls", "\xC3\xBC\n", "%C3%BC%0A", "%C3%BC%0A"}),
    testing_support::CaseName());

}  // namespace
