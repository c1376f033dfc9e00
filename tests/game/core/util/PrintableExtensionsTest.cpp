/*
 * Checks two copies of a collection printer, the game's and the localization library's, against
 * the same expected texts. They differ in how they treat white space at the end of the printed
 * items.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/core/util/PrintableExtensions.h"

namespace {

using Game = Extensions::Printables::PrintableExtensions;
using Library = QEL::Localization::Extensions::Printables::PrintableExtensions;

TEST(PrintableExtensionsTest, BothCopiesAgreeExceptOnTrailingWhiteSpace) {
    const std::vector<int> three{1, 2, 3};
    const std::vector<int> one{7};
    const std::vector<int> none;
    const std::vector<int>* missing = nullptr;
    // The unary plus turns each lambda into a plain function pointer, giving both the one type
    // that the list needs.
    for (auto print :
         {+[](const std::vector<int>*c, PrintDir d) { return Game::ToPrintableString(c, d); },
          +[](const std::vector<int>*c, PrintDir d) { return Library::ToPrintableString(c, d); }}) {
        EXPECT_EQ(print(&three, PrintDir::Horizontal), "{ 1, 2, 3 }");
        EXPECT_EQ(print(&three, PrintDir::Vertical), "{\n  1,\n  2,\n  3\n}");
        EXPECT_EQ(print(&one, PrintDir::Horizontal), "{ 7 }");
        EXPECT_EQ(print(&none, PrintDir::Horizontal), "{}");
        EXPECT_EQ(print(missing, PrintDir::Horizontal), "<nullCollection>");
    }

    // The library copy keeps the two blanks of the last item, so three stand before its closing
    // brace.
    const std::vector<std::string> padded{"a", "b  "};
    EXPECT_EQ(Game::ToPrintableString(&padded), "{ a, b }");
    EXPECT_EQ(Library::ToPrintableString(&padded), "{ a, b   }");
}

TEST(PrintableExtensionsTest, ItemsWithAFunctionAndMissingItems) {
    const std::vector<int> values{1, 2};
    EXPECT_EQ(Game::ToPrintableString(&values, [](int v) { return std::to_string(v * 10); }), "{ 10, 20 }");
    // Pointer items print the value they point to, and an empty pointer prints as null.
    const std::vector<std::shared_ptr<int>> pointers{std::make_shared<int>(4), nullptr};
    EXPECT_EQ(Library::ToPrintableString(&pointers), "{ 4, null }");
    EXPECT_EQ(Game::ToString(2.5f), "2.5");
}

}  // namespace
