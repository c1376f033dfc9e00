/*
 * Pins the ASCII-only text helpers: trimming, comparing without regard to case, and lower-casing.
 */
#include <gtest/gtest.h>

#include "engine/format/AsciiText.h"

namespace {

using namespace engine::ascii;

TEST(AsciiTextTest, TrimAndCaseFoldOnlyTouchAscii) {
    EXPECT_EQ(Trim(" \t\r\n\v\fkey \r\n"), "key");
    EXPECT_EQ(Trim("   "), "");
    EXPECT_EQ(Trim("a b"), "a b");
    // Bytes of other scripts are neither blanks nor letters to fold.
    EXPECT_EQ(Trim("\xC2\xA0x\xC2\xA0"), "\xC2\xA0x\xC2\xA0");
    EXPECT_TRUE(EqualsIgnoreCase("Content-Length", "content-LENGTH"));
    // These are the UTF-8 bytes of É and é, which differ only in case but are not folded.
    EXPECT_FALSE(EqualsIgnoreCase("\xC3\x89", "\xC3\xA9"));
    EXPECT_FALSE(EqualsIgnoreCase("abc", "abcd"));
    EXPECT_TRUE(StartsWithIgnoreCase("HTTPS://host", "https://"));
    // A text shorter than the prefix is simply no match.
    EXPECT_FALSE(StartsWithIgnoreCase("http", "https://"));
    EXPECT_EQ(ToLower("Market://ID?X=Y"), "market://id?x=y");
}

}  // namespace
