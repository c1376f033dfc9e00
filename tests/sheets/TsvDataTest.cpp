/*
 * Feeds tab-separated texts to the table reader and compares the rows it gives, as pairs of column
 * name and value. One table of cases fixes how lines, names and cells are read; the single tests
 * cover odd descriptor numbers, look-ups on a row and the raw matrix. Apart from a log capture the
 * tests share no state, as each parses its own text.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/services/sheets/tsv/TSVData.h"
#include "tests/support/CaseNames.h"
#include "tests/support/EngineTest.h"

namespace {

using QEL::GoogleDriveAccess::Row;
using QEL::GoogleDriveAccess::TSVData;
using Entries = std::vector<std::vector<std::pair<std::string, std::string>>>;

struct TsvCase {
    const char* name;
    std::string text;
    // The number, counted from 1, of the line that holds the column names; rows start on the line
    // after it. With -1 the names come from the second line.
    int descriptor;
    // One inner list for each row, in column order, so the comparison covers the order of the
    // columns too.
    Entries rows;
};
void PrintTo(const TsvCase& c, std::ostream* os) { *os << c.name; }

class TsvDataTest : public ::testing::TestWithParam<TsvCase> {};

TEST_P(TsvDataTest, ReadsRowsByColumnName) {
    const TSVData data = TSVData::GetDataFromTSVText(GetParam().text, GetParam().descriptor);
    Entries rows;
    for (const Row& row : data) rows.push_back(row.Entries());
    EXPECT_EQ(rows, GetParam().rows);
}

// The first line sets the width: with "a\tb" on top, a third column is dropped even if it has a
// name. Names are trimmed, the first of two equal names wins, and a column without a name is left
// out. A line starting with #IGNORE is skipped and #EOF ends the reading, so "q" in the sample is
// never a row. When the descriptor is the last line or beyond it, no rows remain.
INSTANTIATE_TEST_SUITE_P(
    Texts, TsvDataTest,
    ::testing::Values(
        TsvCase{
            "seven line sample",
            "a\tb\tc\nName\tValue\tNote\nx\t1\t\n#IGNORE\t2\t\ny\t3\tz\n#EOF\t\t\nq\t4\t",
            -1,
            {{{"Name", "x"}, {"Value", "1"}, {"Note", ""}}, {{"Name", "y"}, {"Value", "3"}, {"Note", "z"}}}},
        TsvCase{"narrow first line",
                "a\tb\nName\tValue\tNote\nx\t1\textra",
                -1,
                {{{"Name", "x"}, {"Value", "1"}}}},
        TsvCase{"duplicate header",
                "a\tb\tc\n Name\tValue\tName\nx\t1\ty",
                -1,
                {{{"Name", "x"}, {"Value", "1"}}}},
        TsvCase{"empty column name", "a\tb\tc\nName\t\tNote\nx\t1\t2", -1, {{{"Name", "x"}, {"Note", "2"}}}},
        TsvCase{"descriptor is the line count", "a\tb\nName\tValue\nx\t1", 3, {}},
        TsvCase{"descriptor beyond the text", "a\tb\nName\tValue\nx\t1", 9, {}},
        TsvCase{"descriptor one", "Name\tValue\nx\t1", 1, {{{"Name", "x"}, {"Value", "1"}}}},
        TsvCase{"trailing line break", "a\tb\nName\tValue\nx\t1\n", -1, {{{"Name", "x"}, {"Value", "1"}}}},
        TsvCase{"crlf", "a\tb\r\nName\tValue\r\nx\t1\r\n", -1, {{{"Name", "x"}, {"Value", "1"}}}},
        TsvCase{"lone cr stays in its cell",
                "a\tb\nName\tValue\nx\r\t1\r",
                -1,
                {{{"Name", "x\r"}, {"Value", "1\r"}}}},
        TsvCase{"short lines read empty",
                "a\tb\tc\nName\tValue\tNote\nx\n\ty",
                -1,
                {{{"Name", "x"}, {"Value", ""}, {"Note", ""}}, {{"Name", ""}, {"Value", "y"}, {"Note", ""}}}},
        TsvCase{
            "an empty line is no row", "a\tb\nName\tValue\n\n\nx\t1", -1, {{{"Name", "x"}, {"Value", "1"}}}},
        TsvCase{"no quoting", "a\tb\nName\tValue\n\"x\ty\"\t1", -1, {{{"Name", "\"x"}, {"Value", "y\""}}}},
        TsvCase{"empty text", "", -1, {}}),
    testing_support::CaseName());

TEST(TsvDataDescriptor, ZeroAndBelowReadAsTwoWithAWarning) {
    testing_support::TempDir unused;
    engine::LogCapture log;
    for (int descriptor : {0, -2, -100}) {
        const auto data = TSVData::GetDataFromTSVText("a\tb\nName\tValue\nx\t1\n", descriptor);
        ASSERT_EQ(data.Count(), 1);
        EXPECT_EQ(data[0]["Value"], "1");
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 3u);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "descriptor row 0 reads as 2"));
}

TEST(TsvDataRows, LookUpsAndTexts) {
    const auto data = TSVData::GetDataFromTSVText("a\tb\nName\tValue\nx\t1\ny\t2\n");
    const Row& row = data[0];
    EXPECT_EQ(row["Name"], "x");
    // The index operator throws for an unknown name, while TryGetValue gives an empty optional.
    // Use the latter where a column may be absent.
    EXPECT_THROW((void)row["Missing"], std::out_of_range);
    EXPECT_EQ(row.TryGetValue("Missing"), std::nullopt);
    EXPECT_TRUE(row.ContainsKey("Value"));
    EXPECT_EQ(row.DebugKeysString(), "[Name, Value]");
    EXPECT_EQ(row.DebugValsString(), "[x, 1]");
    EXPECT_EQ(row.ToDebugString(), "{\n\tName: x\n\tValue: 1\n}");
    const Row* found = data.FindRow([](const Row& r) { return r["Name"] == "y"; });
    ASSERT_NE(found, nullptr);
    EXPECT_EQ((*found)["Value"], "2");
    EXPECT_EQ(data.FindRow([](const Row&) { return false; }), nullptr);

    // A copy of the row. Adding a column to it must leave the table's first row at two columns,
    // and a name already present is refused rather than overwritten.
    Row added = data[1];
    EXPECT_TRUE(added.Add("Extra", "e"));
    EXPECT_FALSE(added.Add("Name", "again"));
    EXPECT_EQ(added.Count(), 3);
    EXPECT_EQ(data[0].Count(), 2);

    // The matrix takes its width from the first line, here 2: "c" is filled up with an empty cell
    // and the third cell "f" is cut off.
    EXPECT_EQ(TSVData::GetMatrixFromTSVText("a\tb\nc\nd\te\tf\n"),
              (std::vector<std::vector<std::string>>{{"a", "b"}, {"c", ""}, {"d", "e"}}));
}

}  // namespace
