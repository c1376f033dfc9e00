/*
 * Checks the game's own data files against each other, where a mismatch would otherwise show only
 * in play. The set-up mounts the default resources and installs the sample content as if it had
 * been downloaded; the tests then walk the content and look up the matching rows in the tables,
 * which Content loads from the mounted resources on first use. Mounting therefore has to come
 * before the first table is asked for.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "game/core/data/content/Content.h"
#include "game/core/data/tables/GlobalVariables.h"
#include "game/core/data/tables/IapData.h"
#include "game/core/data/tables/PartsData.h"
#include "game/core/data/tables/SpecialPacksData.h"
#include "tests/support/EngineTest.h"

namespace {

class ShippedDataTest : public testing_support::EngineTest {
protected:
    // The assertions end the set-up early when the text is missing or the content is not valid,
    // and GoogleTest then skips the test body, so the tests may dereference Content::data.
    void SetUp() override {
        EngineTest::SetUp();
        engine::Resources::Mount(engine::Resources::DefaultRoot());
        auto text = engine::Resources::LoadText("ContentSample/content");
        ASSERT_TRUE(text.has_value());
        Content::InitDownloadableContent(*text);
        ASSERT_TRUE(Content::IsContentValid());
    }
};

TEST_F(ShippedDataTest, TheTablesLoadOnFirstUseAndAreKept) {
    // The capture starts before the first table is asked for, so that the zero count at the end
    // covers the messages written while loading.
    engine::LogCapture log;
    auto parts = Content::partsData();
    // The same pointer twice shows that the table is kept and not built anew for each call.
    EXPECT_EQ(Content::partsData(), parts);
    EXPECT_EQ(parts->parts.size(), 8u * 16u);
    EXPECT_EQ(Content::globalVariables()->statsMinMax.size(), 7u);
    EXPECT_EQ(Content::globalVariables()->outOfBoundsSpeedDist, 8.0f);
    EXPECT_EQ(Content::globalVariables()->outOfBoundsResetDist, 25.0f);
    EXPECT_GT(Content::globalVariables()->duelFullCountdown, 4);
    EXPECT_FALSE(Content::iapsData()->GetStoreIaps().empty());
    EXPECT_EQ(Content::specialPacksData()->specialPacks.size(), 3u);
    EXPECT_EQ(log.Count(engine::LogLevel::Error) + log.Count(engine::LogLevel::Warning), 0u);
}

// The content, the part table and the stat ranges agree, so every screen finds its rows.
TEST_F(ShippedDataTest, ContentAndTablesAgree) {
    const ContentData& c = *Content::data;
    const PartsData& parts = *Content::partsData();
    ASSERT_EQ(c.rarity->partsRarity.size(), 8u);
    // Goes through type, part and level, and wants a table row for each level the content allows
    // and none beyond it. For a rarity with five upgrade entries, levels 1 to 5 must have a row
    // and level 6 must not.
    for (std::size_t t = 0; t < 8; ++t) {
        const PartRarity& r = c.rarity->partsRarity[t];
        EXPECT_EQ(static_cast<std::size_t>(r.partTypeEnum()), t);  // in part-type order, like the profile
        // Fatal on purpose, since one index reads both lists below.
        ASSERT_EQ(r.rarity.size(), r.championshipToUnlock.size());
        for (std::size_t id = 0; id < r.rarity.size(); ++id) {
            const auto rarity = static_cast<Rarity>(r.rarity[id]);
            const int maxLevel = c.cards->GetMaxLevel(rarity);
            for (int level = 1; level <= maxLevel; ++level) {
                const PartData* row = parts.GetPartData(r.partTypeEnum(), static_cast<int>(id), level);
                ASSERT_NE(row, nullptr) << t << "/" << id << "/" << level;
                EXPECT_EQ(row->rarity, rarity);
                EXPECT_EQ(row->championshipUnlock, r.championshipToUnlock[id]);
            }
            EXPECT_EQ(parts.GetPartData(r.partTypeEnum(), static_cast<int>(id), maxLevel + 1), nullptr);
        }
    }
    // Both lists are indexed by level, so each card amount needs its price.
    for (const CardUpgrade& u : c.cards->cardsNeeded) EXPECT_EQ(u.cardsNeeded.size(), u.softNeeded.size());

    const ChampionshipData& ch = *c.championshipData;
    // The championship lists run in parallel, and one index picks a championship in all of them,
    // so they must share this length.
    const std::size_t count = ch.championshipID.size();
    EXPECT_GE(count, 3u);
    for (const auto* list : {&ch.betValue, &ch.softWin, &ch.rankPointsWin, &ch.rankPointsLose,
                             &ch.rankPointsUnlock, &ch.rankPointsLimit})
        EXPECT_EQ(list->size(), count);
    ASSERT_EQ(ch.tracksID.size(), count);
    for (std::size_t i = 0; i < count; ++i) {
        EXPECT_FALSE(ch.tracksID[i].tracksID.empty());
        if (i > 0) {
            // Unlock points must rise strictly; two championships with equal points fail as well.
            EXPECT_GT(ch.rankPointsUnlock[i], ch.rankPointsUnlock[i - 1]);
        }
    }
    EXPECT_EQ(ch.tracksID[0].tracksID[0], 0);  // the first rides use map 0

    std::set<int> crateIds;
    for (const LootboxData& l : c.lootboxes->lootboxes) crateIds.insert(l.Id);
    EXPECT_TRUE(crateIds.count(0));  // the crate a won duel pays
    EXPECT_EQ(c.divisionsData->card_bonuses.size(), c.divisionsData->divisions.size());
    // Ranks start at 0, so a room of 20 asks for ranks 0 to 19, and each must find its rewards in
    // each division.
    for (int d = 0; d < static_cast<int>(c.divisionsData->divisions.size()); ++d)
        for (int rank = 0; rank < c.divisionsData->max_players_in_room; ++rank)
            EXPECT_NE(c.divisionsData->GetRewards(d, rank), nullptr) << d << "/" << rank;
}

TEST_F(ShippedDataTest, StatRangesCoverTheStockAndTheBestBike) {
    const GlobalVariables& g = *Content::globalVariables();
    const PartsData& parts = *Content::partsData();
    for (const StatsMinMax& m : g.statsMinMax) {
        // The weight sum starts from 70 and the others from zero, so the range for weight has to
        // make room for that amount on top of the parts.
        float stock = m.statisticType == StatisticsTypes::weight ? 70.0f : 0.0f;
        float best = stock;
        for (int t = 0; t < 8; ++t) {
            const auto type = static_cast<PartType>(t);
            // Stock adds up part 0 at level 1 over the eight types, and best does the same with
            // part 3 at level 4. The statistic's enum value is the index into displayStatistics.
            stock += parts.GetPartData(type, 0, 1)
                         ->displayStatistics[static_cast<std::size_t>(m.statisticType)]
                         .value;
            best += parts.GetPartData(type, 3, 4)
                        ->displayStatistics[static_cast<std::size_t>(m.statisticType)]
                        .value;
        }
        // A range may be given with min above max, so the ends are sorted first: 90 and 70 would
        // give 70 as the lower end and 90 as the upper.
        const float lo = std::min(m.min, m.max), hi = std::max(m.min, m.max);
        EXPECT_GE(stock, lo) << StatisticsTypeName(m.statisticType);
        EXPECT_LE(stock, hi) << StatisticsTypeName(m.statisticType);
        EXPECT_GE(best, lo) << StatisticsTypeName(m.statisticType);
        EXPECT_LE(best, hi) << StatisticsTypeName(m.statisticType);
    }
}

TEST_F(ShippedDataTest, AMissingTableResourceGivesAnEmptyTable) {
    testing_support::TempDir empty;
    // The set-up has already mounted the real resources, so the test starts a new run and mounts
    // the empty folder before it asks for a table.
    Restart();
    engine::Resources::Mount(empty.path());
    engine::LogCapture log;
    // A missing resource still gives a usable table object: lookups in it find nothing and plain
    // numbers read 0, so callers need not test the table itself for null.
    ASSERT_NE(Content::partsData(), nullptr);
    EXPECT_TRUE(Content::partsData()->parts.empty());
    EXPECT_EQ(Content::partsData()->GetPartData(PartType::frame, 0, 1), nullptr);
    EXPECT_EQ(Content::iapsData()->GetIapByIapId("hard_80"), nullptr);
    EXPECT_EQ(Content::globalVariables()->duelFullCountdown, 0);
}

}  // namespace
