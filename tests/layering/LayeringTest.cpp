/*
 * Holds the real tree to its rule table, then tests the checker on input with known answers. The
 * first test reads the table from disk and lists what CheckTree finds from the current directory.
 * The fixture writes small source trees into a temporary folder and checks them with rules given
 * as text, while the last test needs only the parser.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/layering/IncludeRules.h"

namespace {

// A file that cannot be opened gives empty text and no error; the caller notices it by the empty
// rule list.
std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

std::string Describe(const std::vector<layering::Violation>& violations) {
    std::string out;
    for (const auto& v : violations)
        out += v.file + ":" + std::to_string(v.line) + ": includes \"" + v.included + "\": " + v.rule + "\n";
    return out;
}

// The tests run from the top of the tree.
TEST(LayeringTest, TheTreeKeepsItsIncludeDirections) {
    std::vector<std::string> errors;
    const auto rules = layering::ReadRules(ReadFile("tests/layering/rules.txt"), errors);
    // The message is evaluated only on failure, so front() is not called on an empty list.
    ASSERT_TRUE(errors.empty()) << errors.front();
    ASSERT_FALSE(rules.empty()) << "tests/layering/rules.txt is missing or empty";
    // CheckTree passes over absent folders, so without this a missing tree would look like one
    // without violations.
    ASSERT_TRUE(std::filesystem::is_directory("engine")) << "not run from the top of the tree";
    const auto violations = layering::CheckTree(".", rules);
    EXPECT_TRUE(violations.empty()) << Describe(violations);
}

// Each test works in a folder named after itself, so two tests of this fixture do not see each
// other's files. SetUp also clears what an aborted run left behind, and Write creates the folder
// on demand.
class CheckerTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = std::filesystem::temp_directory_path() /
               ("layering-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(root);
    }
    void TearDown() override { std::filesystem::remove_all(root); }
    void Write(const std::string& relative, const std::string& text) {
        std::filesystem::create_directories((root / relative).parent_path());
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // CheckTree reads it.
        std::ofstream(root / relative) << text;
    }
    std::vector<layering::Rule> Rules(const std::string& text) {
        std::vector<std::string> errors;
        auto rules = layering::ReadRules(text, errors);
        // An ASSERT would not compile here, since it returns without a value.
        EXPECT_TRUE(errors.empty());
        return rules;
    }
    std::filesystem::path root;
};

TEST_F(CheckerTest, APlantedUpwardIncludeIsNamedWithFileLineAndRule) {
    Write("engine/core/Object.h", "#pragma once\n#include <vector>\n#include \"engine/core/Handle.h\"\n");
    Write("engine/core/Object.cpp",
          "#include \"engine/core/Object.h\"\n\n#include \"game/core/data/Prefs.h\"\n");
    // This include points downwards, and no rule starts at game, so the file is not even opened.
    Write("game/core/data/Prefs.h", "#include \"engine/core/Object.h\"\n");
    const auto violations =
        layering::CheckTree(root, Rules("engine !> game sdk : the engine knows nothing above it\n"));
    ASSERT_EQ(violations.size(), 1u) << Describe(violations);
    EXPECT_EQ(violations[0].file, "engine/core/Object.cpp");
    EXPECT_EQ(violations[0].line, 3);
    EXPECT_EQ(violations[0].included, "game/core/data/Prefs.h");
    EXPECT_EQ(violations[0].rule, "the engine knows nothing above it (rules.txt:1)");
}

TEST_F(CheckerTest, ExceptionsNestedFoldersAndLookAlikeNames) {
    Write("game/ride/Bike.cpp",
          "#include \"game/duel/match/NetworkClient.h\"\n"   // allowed: the match client
          "#include \"game/duel/OnlineGameController.h\"\n"  // denied
          "#include \"game/rides/Other.h\"\n"                // not below game/ride's rule
          "  #  include \"game/menus/framework/MenuBase.h\"\n");
    // It includes a menu header, but "game/rides" only shares its first letters with "game/ride";
    // a plain prefix match would report a third violation.
    Write("game/rides/Other.h", "#include \"game/menus/Screen.h\"\n");
    const auto violations = layering::CheckTree(
        root, Rules("game/ride !> game/duel except game/duel/match : only the match client\n"
                    "game/ride !> game/menus : no menus\n"));
    ASSERT_EQ(violations.size(), 2u) << Describe(violations);
    EXPECT_EQ(violations[0].line, 2);
    EXPECT_EQ(violations[1].line, 4);
    EXPECT_EQ(violations[1].rule, "no menus (rules.txt:2)");
}

TEST(RuleTableTest, MalformedLinesAreErrors) {
    for (const char* line :
         {"engine game : no arrow", "engine !> : nothing denied", "engine !> game",
          "game !> game except : empty exception", "game !> except game/x : nothing denied"}) {
        SCOPED_TRACE(line);
        std::vector<std::string> errors;
        EXPECT_TRUE(layering::ReadRules(std::string(line) + "\n", errors).empty());
        EXPECT_EQ(errors.size(), 1u);
    }
    std::vector<std::string> errors;
    // Comment and blank lines give neither a rule nor an error, and a trailing comment does not
    // spoil its rule.
    EXPECT_EQ(layering::ReadRules("# a comment\n\nengine !> game : fine # trailing\n", errors).size(), 1u);
    EXPECT_TRUE(errors.empty());
}

}  // namespace
