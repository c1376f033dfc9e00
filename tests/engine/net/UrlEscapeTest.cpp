#include <gtest/gtest.h>

#include "engine/net/UrlEscape.h"
#include "tests/support/CaseNames.h"

namespace {

struct UnescapeCase {
    std::string name;
    std::string text;
    std::string expected;
};
void PrintTo(const UnescapeCase& c, std::ostream* os) { *os << c.name; }

class UrlUnescapeTest : public testing::TestWithParam<UnescapeCase> {};

TEST_P(UrlUnescapeTest, UndoesWhatItCanAndKeepsTheRestAsWritten) {
    EXPECT_EQ(engine::UrlUnescape(GetParam().text), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Texts, UrlUnescapeTest,
                         testing::Values(UnescapeCase{"plain", "Sam", "Sam"},
                                         UnescapeCase{"plus is a blank", "Sam+Rider", "Sam Rider"},
                                         UnescapeCase{"escaped ampersand", "B%26B", "B&B"},
                                         UnescapeCase{"utf8 two bytes", "Ren%C3%A9e",
                                                      "Ren\xC3\xA9"
                                                      "e"},
                                         UnescapeCase{"utf8 four bytes", "%F0%9F%9A%B2", "\xF0\x9F\x9A\xB2"},
                                         UnescapeCase{"lower case hex", "%c3%a9", "\xC3\xA9"},
                                         UnescapeCase{"bad hex digits", "100%zz", "100%zz"},
                                         UnescapeCase{"lone percent", "50%", "50%"},
                                         UnescapeCase{"percent and one digit", "%4", "%4"},
                                         UnescapeCase{"lone continuation byte", "a%A9b", "a%A9b"},
                                         UnescapeCase{"cut sequence", "Ren%C3", "Ren%C3"},
                                         UnescapeCase{"overlong form", "%C0%AF", "%C0%AF"},
                                         UnescapeCase{"surrogate", "%ED%A0%80", "%ED%A0%80"},
                                         UnescapeCase{"good after bad", "%FF%C3%A9", "%FF\xC3\xA9"},
                                         UnescapeCase{"raw bad byte kept", "a\xFFz", "a\xFFz"}),
                         testing_support::CaseName{});

TEST(UrlEscapeTest, OnlyUnreservedBytesStayAsTheyAre) {
    EXPECT_EQ(engine::UrlEscape("1234567890"), "1234567890");
    EXPECT_EQ(engine::UrlEscape("a b/../?x=1&y"), "a%20b%2F..%2F%3Fx%3D1%26y");
    EXPECT_EQ(engine::UrlEscape("a b", true), "a+b");
    EXPECT_EQ(engine::UrlUnescape(engine::UrlEscape("Ren\xC3\xA9"
                                                    "e & co")),
              "Ren\xC3\xA9"
              "e & co");
}

}  // namespace
