/*
 * Exercises the downloadable content through its whole life: a reply is parsed, held in
 * Content::data and written as JSON to content/data.json under the data path, and a later run
 * loads it from there. Restart stands for that later run, so many tests install, restart and load
 * in this order. The common rule is that text which cannot be read, whether a reply or a cache,
 * never displaces content already held. Whether a document can be read and whether it is valid are
 * separate questions, tested apart.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/json/Json.h"
#include "game/core/data/content/Content.h"
#include "tests/engine/storage/StorageTestSupport.h"
#include "tests/support/EngineTest.h"

namespace {

namespace fs = std::filesystem;

// A small but whole content document: every section present.
const char* const kDocument = R"({
  "version": 7,
  "rarity": {"partsRarity": [
    {"partType": "frame", "rarity": [0, 1, 2, 3], "championshipToUnlock": [0, 0, 1, 2]},
    {"partType": "Wheels", "rarity": [0, 3], "championshipToUnlock": [0, 2]}]},
  "cards": {"cardsNeeded": [
    {"type": "common", "cardsNeeded": [1, 4, 8, 16, 32], "softNeeded": [0, 100, 250, 600, 1200]},
    {"type": "EPIC", "cardsNeeded": [1, 2, 4], "softNeeded": [0, 1000, 3000]}]},
  "lootboxes": {"hardPerMinute": 0.5, "maxLootboxes": 4, "lootboxes": [
    {"Id": 0, "box_name": "silver_crate", "box_tier": 0, "box_opening_time": 900.5, "soft_min": 10,
     "soft_max": 50, "hard_min": 0, "hard_max": 2, "card_count_overall": 4, "cards_chance": [70, 25, 5],
     "cards_guaranteed": [3, 1, 0], "cards_in_loobox": [{"card_type": "common", "card_index": 0, "card_amount": 3}]}]},
  "gameVersion": {"gameVersion": "1.0.0"},
  "partsBonuses": {"partsBonuses": [{"partType": "frame", "stats": [{"bonusTo": [1, 6], "bonuses": [[1, 2], [3]]}]}]},
  "championshipData": {"championshipID": [0, 1], "betValue": [0, 100], "softWin": [50, 200], "rankPointsWin": [25, 30],
    "rankPointsLose": [0, 15], "rankPointsUnlock": [0, 100], "rankPointsLimit": [150, 400],
    "tracksID": [{"tracksID": [0, 1]}, {"tracksID": [2]}]},
  "adRewardsData": {"lootboxOpeningTimeBonus": 45},
  "divisionsData": {"max_players_in_room": 20, "card_bonuses": [0, 5, 10], "divisions": [
    {"players_rank_up": 3, "players_rank_down": 0, "rewards_positions": [
      {"position_min": 1, "position_max": 1, "rewards": [{"reward_type": "hard", "reward_amount": 10}]},
      {"position_min": 2, "position_max": 5, "rewards": [{"reward_type": "soft", "reward_amount": 300},
                                                        {"reward_type": "gold_crate", "reward_amount": 1, "lootbox_league": 1}]}]}]}
})";

// Gives the tests direct access to the cache file, so they can compare its bytes or plant their
// own without going through Content.
class ContentTest : public testing_support::EngineTest {
protected:
    fs::path CacheFile() const { return dataPath() / "content" / "data.json"; }
    std::string ReadCache() const {
        // Binary mode keeps the bytes as they are on disk, which the exact comparisons rely on. A
        // file that cannot be opened reads as an empty string.
        std::ifstream in(CacheFile(), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    void WriteCache(const std::string& bytes) const {
        // A test may plant a cache before Content has ever written one, so the folder may not
        // exist yet.
        fs::create_directories(CacheFile().parent_path());
        // The temporary stream closes at the end of this statement, so the bytes are flushed
        // before the test goes on to load them.
        std::ofstream(CacheFile(), std::ios::binary) << bytes;
    }
    // The document with one top-level section removed.
    static std::string Without(const std::string& section) {
        // Resetting the optional section makes the writer leave its key out. Only the names below
        // are handled; any other name returns the whole document, so a new case needs its own line
        // here.
        auto doc = Content::Parse(kDocument);
        if (section == "divisionsData") doc->divisionsData.reset();
        if (section == "gameVersion") doc->gameVersion.reset();
        if (section == "rarity") doc->rarity.reset();
        if (section == "adRewardsData") doc->adRewardsData.reset();
        return engine::JsonUtility::ToJson(*doc);
    }
};

TEST_F(ContentTest, FirstStartDownloadsAndCaches) {
    // With no cache file the load leaves the state of a first start: no document, version 0 and
    // not valid.
    Content::LoadLocal();
    EXPECT_EQ(Content::data, nullptr);
    EXPECT_EQ(Content::LocalVersion(), 0);
    EXPECT_FALSE(Content::IsContentValid());

    Content::InitDownloadableContent(kDocument);
    EXPECT_EQ(Content::LocalVersion(), 7);
    EXPECT_TRUE(Content::IsContentValid());
    EXPECT_EQ(Content::filePath, CacheFile().string());
    ASSERT_TRUE(fs::exists(CacheFile()));
    EXPECT_NE(ReadCache().find("\n    \"version\": 7"), std::string::npos);  // pretty, 4 spaces
    // The cache goes through a temporary file beside it, which must be gone once the write
    // succeeds.
    EXPECT_FALSE(fs::exists(CacheFile().string() + ".tmp"));
}

TEST_F(ContentTest, CacheRoundTripKeepsEverySectionAndTheNestedBonuses) {
    Content::InitDownloadableContent(kDocument);
    const std::string written = ReadCache();

    Restart();  // a new run on the same device
    ASSERT_EQ(dataPath(), CacheFile().parent_path().parent_path());
    Content::LoadLocal();
    ASSERT_NE(Content::data, nullptr);
    EXPECT_TRUE(Content::IsContentValid());
    EXPECT_EQ(Content::LocalVersion(), 7);
    const ContentData& d = *Content::data;
    // The document spells this "Wheels"; the text is matched to the enum without regard to case.
    EXPECT_EQ(d.rarity->partsRarity[1].partTypeEnum(), PartType::wheels);
    EXPECT_EQ(d.lootboxes->lootboxes[0].box_opening_time, 900.5f);
    EXPECT_EQ(d.lootboxes->lootboxes[0].cards_in_loobox[0].card_amount, 3);
    EXPECT_EQ(d.partsBonuses->partsBonuses[0].stats[0].bonuses,
              (std::vector<std::vector<std::int32_t>>{{1, 2}, {3}}));
    EXPECT_EQ(d.championshipData->tracksID[1].tracksID, std::vector<std::int32_t>{2});
    // 45 differs from the default of 30, so this shows that the value was really read.
    EXPECT_EQ(d.adRewardsData->lootboxOpeningTimeBonus, 45.0f);
    // The document gives no lootboxReward, and the optional must still be empty after the trip
    // through the cache.
    EXPECT_FALSE(d.divisionsData->divisions[0].rewards_positions[0].rewards[0].lootboxReward.has_value());
    EXPECT_EQ(d.gameVersion->gameVersion, "1.0.0");

    // Saving what was loaded must reproduce the first file byte for byte, so repeated runs do not
    // slowly alter the cache.
    Content::SaveLocal();
    EXPECT_EQ(ReadCache(), written);  // stable across a save and load
}

TEST_F(ContentTest, EmptyAnswerKeepsTheCacheAndItsBytes) {
    Content::InitDownloadableContent(kDocument);
    // Keeps the pointer and not just the values, so that the check below also notices a
    // replacement by an equal document.
    const auto held = Content::data;
    const std::string bytes = ReadCache();
    // The time stamp catches a rewrite with identical bytes, which comparing the content alone
    // would miss.
    const auto stamp = fs::last_write_time(CacheFile());
    Content::InitDownloadableContent("");
    EXPECT_EQ(Content::data, held);
    EXPECT_EQ(ReadCache(), bytes);
    EXPECT_EQ(fs::last_write_time(CacheFile()), stamp);
}

TEST_F(ContentTest, ValidityNeedsTheSevenSectionsAndSurvivesTheCache) {
    struct Case {
        const char* removed;
        bool valid;
    };
    // The document has eight sections and gameVersion is the one not needed. Three of the seven
    // needed ones stand for the rest.
    const Case cases[] = {
        {"divisionsData", false}, {"rarity", false}, {"adRewardsData", false}, {"gameVersion", true}};
    for (const Case& c : cases) {
        Restart();
        Content::InitDownloadableContent(Without(c.removed));
        EXPECT_EQ(Content::IsContentValid(), c.valid) << c.removed;
        // Validity is asked twice, once for the parsed reply and once for the same document read
        // from the file, so a missing section may not come back as an empty one on the way.
        Restart();
        Content::LoadLocal();
        ASSERT_NE(Content::data, nullptr) << c.removed;
        EXPECT_EQ(Content::IsContentValid(), c.valid) << c.removed << " after the cache";
    }
}

TEST_F(ContentTest, UnreadableCacheCountsAsNoCache) {
    const std::string whole = engine::JsonUtility::ToJson(*Content::Parse(kDocument), true);
    // The garbage string needs its explicit length of 10, since its leading zero byte would
    // otherwise end it at once. In the last row the version reads well but a nested section does
    // not; the whole document is refused and the version stays 0.
    const std::string cases[] = {
        whole.substr(0, whole.size() / 2),                  // truncated mid-write
        std::string("\x00\x13garbage\xff", 10),             // corrupted bytes
        "",                                                 // empty
        "[1, 2, 3]",                                        // JSON, but no document
        "null",                                             //
        R"({"version": "seven"})",                          // a wrong type
        R"({"version": 3, "rarity": {"partsRarity": 5}})",  // a wrong type deeper down
    };
    for (const std::string& bytes : cases) {
        Restart();
        // A new capture for each pass, so that a message from an earlier case cannot satisfy the
        // check at the end.
        engine::LogCapture log;
        WriteCache(bytes);
        Content::LoadLocal();
        EXPECT_EQ(Content::data, nullptr) << bytes;
        EXPECT_EQ(Content::LocalVersion(), 0);
        EXPECT_FALSE(Content::IsContentValid());
        EXPECT_TRUE(log.Contains("[Content]"));
    }
}

TEST_F(ContentTest, ACacheThatIsNoRegularFileIsNoCacheAndNeverBlocks) {
    for (const char* kind : {"named pipe", "folder"}) {
        SCOPED_TRACE(kind);
        Restart();
        // The first pass leaves a pipe where the second wants a folder, so whatever stands there
        // is cleared before the parent folder is made again.
        fs::remove_all(CacheFile());
        fs::create_directories(CacheFile().parent_path());
        if (std::string(kind) == "named pipe") {
            storage_test::MakeFifo(CacheFile());
        } else {
            storage_test::MakeFolder(CacheFile());
        }
        engine::LogCapture log;
        {
            // Opening a pipe for reading normally waits for a writer, and none comes here, so the
            // load has to notice the kind of file before it blocks. The inner scope ends the
            // watchdog right after the load.
            storage_test::Watchdog watchdog(20);  // an open that blocks ends the run
            Content::LoadLocal();
        }
        EXPECT_EQ(Content::data, nullptr);
        EXPECT_TRUE(log.Contains("it counts as no cache"));
    }
}

TEST_F(ContentTest, BadCacheOrDownloadNeverReplacesHeldContent) {
    Content::InitDownloadableContent(kDocument);
    const auto held = Content::data;
    const std::string bytes = ReadCache();

    engine::LogCapture log;
    // The version 9 at the front is readable, but a document cut off later must not be taken in
    // part.
    Content::InitDownloadableContent("{\"version\": 9, \"rarity\": ");  // a cut-off reply
    Content::InitDownloadableContent("Internal error");
    EXPECT_EQ(Content::data, held);
    EXPECT_EQ(ReadCache(), bytes);

    // Here the file itself is broken while good content is in memory: loading must leave that
    // content alone and not clear it.
    WriteCache("{broken");
    Content::LoadLocal();
    EXPECT_EQ(Content::data, held);
}

TEST_F(ContentTest, TheDownloadSaysWhatBecameOfIt) {
    // One row for each kind of reply. The field reason tells whether an error text is expected,
    // which is so only for refused replies; an empty answer is kept without a complaint.
    struct Case {
        const char* name;
        std::string text;
        ContentDownload outcome;
        bool reason;
    };
    const Case cases[] = {
        {"empty answer", "", ContentDownload::Kept, false},
        {"whole document", kDocument, ContentDownload::Installed, false},
        {"cut-off document", "{\"version\": 9, \"rarity\": ", ContentDownload::Refused, true},
        {"error text", "Internal error", ContentDownload::Refused, true},
        {"section of the wrong type", R"({"version": 9, "rarity": 5})", ContentDownload::Refused, true},
    };
    // A valid document is held from the start, so version 7 must still stand after each row,
    // including the one that installs the same document again.
    Content::InitDownloadableContent(kDocument);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared inside the loop so that a reason left by one case cannot pass for the next.
        std::string error;
        EXPECT_EQ(Content::InitDownloadableContent(c.text, &error), c.outcome);
        EXPECT_EQ(!error.empty(), c.reason) << error;
        EXPECT_EQ(Content::LocalVersion(), 7);
        EXPECT_TRUE(Content::IsContentValid()) << "nothing but a whole document replaces the held one";
    }
}

TEST_F(ContentTest, AReplyWithoutSectionsIsInstalledButNotValid) {
    Content::InitDownloadableContent(R"({"version": 12})");
    ASSERT_NE(Content::data, nullptr);
    EXPECT_EQ(Content::LocalVersion(), 12);
    EXPECT_FALSE(Content::IsContentValid());
    EXPECT_EQ(ReadCache().find("rarity"), std::string::npos);  // absent stays absent on the disk

    // An empty object is a readable document and replaces the held one, so version 12 falls back
    // to 0. An empty string, by contrast, keeps what is held.
    Content::InitDownloadableContent("{}");
    EXPECT_EQ(Content::LocalVersion(), 0);
    EXPECT_FALSE(Content::IsContentValid());
}

TEST_F(ContentTest, AFailedWriteLeavesThePreviousCache) {
    Content::InitDownloadableContent(kDocument);
    const std::string bytes = ReadCache();
    // A cache folder the game may not write into: the temporary file cannot be made.
    const fs::path folder = CacheFile().parent_path();
    // Write permission is taken from owner, group and others alike, so it does not matter which of
    // them the process counts as.
    fs::permissions(folder, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    engine::LogCapture log;
    {
        // Permission bits do not hold back the superuser, so the download runs as an ordinary
        // user. Without this a run as root would write the file and the test would prove nothing.
        storage_test::AsOrdinaryUser ordinary;
        ASSERT_TRUE(ordinary.active());
        Content::InitDownloadableContent(R"({"version": 8})");
    }
    // The owner gets write permission back so that the folder can be emptied again afterwards.
    fs::permissions(folder, fs::perms::owner_write, fs::perm_options::add);
    EXPECT_EQ(Content::LocalVersion(), 8);  // installed in memory
    EXPECT_EQ(ReadCache(), bytes);          // the file is the previous one, whole
    EXPECT_TRUE(log.Contains("not written"));
    for (const auto& entry : fs::directory_iterator(folder))
        EXPECT_EQ(entry.path().filename(), "data.json") << "a temporary file was left behind";
}

TEST_F(ContentTest, RemoveLocalDeletesTheFile) {
    Content::RemoveLocal();  // nothing there: nothing happens
    Content::InitDownloadableContent(kDocument);
    Content::RemoveLocal();
    EXPECT_FALSE(fs::exists(CacheFile()));
}

TEST_F(ContentTest, SectionLookups) {
    auto doc = Content::Parse(kDocument);
    ASSERT_NE(doc, nullptr);
    const CardsUpgrade& cards = *doc->cards;
    // The highest level is the length of the rarity's table: five entries for common give 5, three
    // for epic give 3. A rarity without a table, such as stock here, has the single level 1.
    EXPECT_EQ(cards.GetMaxLevel(Rarity::stock), 1);
    EXPECT_EQ(cards.GetMaxLevel(Rarity::common), 5);
    EXPECT_EQ(cards.GetMaxLevel(Rarity::epic), 3);  // "EPIC" read ignoring case
    EXPECT_EQ(cards.GetMaxLevel(Rarity::rare), 1);  // no table for it

    const DivisionsData& div = *doc->divisionsData;
    struct Case {
        int division, rank;
        const char* firstReward;  // null: none
    };
    // Ranks count from 0 and positions in the document from 1. Rank 0 is position 1 and pays
    // "hard", ranks 1 to 4 fall into positions 2 to 5 and pay "soft", and rank 5 would be position
    // 6, which no entry covers. An unknown division or a negative rank gives null.
    const Case cases[] = {{0, 0, "hard"},  {0, 1, "soft"},  {0, 3, "soft"},   {0, 4, "soft"},
                          {0, 5, nullptr}, {1, 0, nullptr}, {-1, 0, nullptr}, {0, -1, nullptr}};
    for (const Case& c : cases) {
        const auto* rewards = div.GetRewards(c.division, c.rank);
        if (c.firstReward == nullptr) {
            EXPECT_EQ(rewards, nullptr) << c.division << "/" << c.rank;
        } else {
            ASSERT_NE(rewards, nullptr) << c.division << "/" << c.rank;
            EXPECT_EQ(rewards->front().reward_type, c.firstReward);
        }
    }
    // The bonuses are 0, 5 and 10, so index 2 gives 10, while an index outside the list gives 0 on
    // either side.
    EXPECT_EQ(div.GetDivisionBonus(2), 10);
    EXPECT_EQ(div.GetDivisionBonus(3), 0);
    EXPECT_EQ(div.GetDivisionBonus(-1), 0);
}

TEST(ContentEnumTextTest, NamesReadIgnoringCase) {
    struct Case {
        const char* text;
        PartType type;
        Rarity rarity;
    };
    // Each text goes to both readers, so a rarity word also tests the part type's fallback and the
    // other way round. Unknown or empty text gives frame and stock, and the spaces around
    // "handlebar" are ignored. A result of frame therefore does not prove that the text said so.
    const Case cases[] = {{"Epic", PartType::frame, Rarity::epic},
                          {"epic", PartType::frame, Rarity::epic},
                          {"bogus", PartType::frame, Rarity::stock},
                          {"CRANKSET", PartType::crankset, Rarity::stock},
                          {" handlebar ", PartType::handlebar, Rarity::stock},
                          {"", PartType::frame, Rarity::stock}};
    for (const Case& c : cases) {
        PartRarity r;
        r.partType = c.text;
        CardUpgrade u;
        u.type = c.text;
        EXPECT_EQ(r.partTypeEnum(), c.type) << c.text;
        EXPECT_EQ(u.rarity(), c.rarity) << c.text;
    }
}

TEST_F(ContentTest, MissingOpeningTimeBonusReadsThirty) {
    // The section is present but its key is not, so the field keeps its default. Leaving out the
    // whole section is another matter and makes the content invalid.
    auto doc = Content::Parse(R"({"adRewardsData": {}})");
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->adRewardsData->lootboxOpeningTimeBonus, 30.0f);
}

}  // namespace
