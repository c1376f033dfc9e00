/*
 * Fills a text index with about a thousand entries and checks its lookups: plain hits, a repeated
 * id, an empty and a long one, near misses, and an index that was cleared or not filled at all.
 */
#include <gtest/gtest.h>

#include "game/services/localization/TextIndex.h"

namespace {

using QEL::Localization::LocalizedText;
using QEL::Localization::TextIndex;

TEST(TextIndexTest, FindsEveryIdOfAFullTableAndNothingElse) {
    std::vector<LocalizedText> entries;
    for (int i = 0; i < 1000; ++i)
        entries.push_back({"id_" + std::to_string(i), "text " + std::to_string(i), 1.0f});
    entries.push_back({"id_7", "replaced", 0.5f});
    entries.push_back({"", "empty id", 1.0f});
    entries.push_back({"a much longer id than eight bytes, twice over", "long", 1.0f});
    TextIndex index;
    index.Fill(entries);
    // 1003 entries went in, but "id_7" came twice and the later one replaced the first.
    EXPECT_EQ(index.size(), 1002u);
    for (int i = 0; i < 1000; ++i) {
        const LocalizedText* found = index.Find("id_" + std::to_string(i));
        ASSERT_NE(found, nullptr) << i;
        EXPECT_EQ(found->text, i == 7 ? "replaced" : "text " + std::to_string(i));
    }
    EXPECT_EQ(index.Find("")->text, "empty id");
    EXPECT_EQ(index.Find("a much longer id than eight bytes, twice over")->text, "long");
    // One past the last number, a bare prefix, other letter case and a trailing space.
    for (const char* absent : {"id_1000", "id_", "ID_1", "id_1 "})
        EXPECT_EQ(index.Find(absent), nullptr) << absent;
    index.Clear();
    EXPECT_EQ(index.Find("id_1"), nullptr);
    EXPECT_EQ(TextIndex().Find("id_1"), nullptr);
}

}  // namespace
