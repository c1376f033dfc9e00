// The shipped string tables against each other, against the ids the code names and against
// the ids the designer data names.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>

#include "engine/resources/Resources.h"
#include "game/core/data/PartType.h"
#include "game/core/data/tables/TableEnums.h"
#include "game/core/util/TextIds.h"
#include "game/services/localization/LanguageResource.h"
#include "game/services/localization/LocalizationManager.h"
#include "game/services/localization/LocalizationSettings.h"
#include "tests/support/CaseNames.h"
#include "tests/support/EngineTest.h"

namespace {

namespace fs = std::filesystem;
using QEL::Localization::LanguageResource;

// Opens in binary mode so the bytes reach the parsers and patterns unchanged. A file that cannot
// be opened gives an empty string and no failure here, so a caller's own counts have to catch it.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A resource that is not found is recorded as a failure and answered with null JSON. EXPECT is
// used because a gtest ASSERT cannot stand in a function that returns a value. Malformed JSON
// throws from parse.
nlohmann::json Json(const std::string& resource) {
    auto path = engine::Resources::Find(resource);
    EXPECT_TRUE(path) << resource;
    return path ? nlohmann::json::parse(ReadFile(*path)) : nlohmann::json();
}

// Collects the matches as a sorted list that keeps repeats, so two texts compare equal when they
// hold the same matches equally often, in whatever order.
std::vector<std::string> Matches(const std::string& text, const std::regex& pattern) {
    std::vector<std::string> out;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), pattern); it != std::sregex_iterator();
         ++it)
        out.push_back(it->str());
    // A translation may reorder its words: "{1} of {0}" and "{0}: {1}" both end up as {0}, {1}. A
    // text that uses {0} twice still differs from one that uses it once.
    std::sort(out.begin(), out.end());
    return out;
}
// Matches bare numbered slots such as {0} or {12}. A slot with a format part, such as {0:00}, does
// not match and so is not compared.
std::vector<std::string> Placeholders(const std::string& text) {
    return Matches(text, std::regex(R"(\{\d+\})"));
}
// Takes a tag whole, attributes included, so <color=red> and <color=blue> count as different tags.
// An empty pair <> is no match, since at least one character is required inside.
std::vector<std::string> Tags(const std::string& text) { return Matches(text, std::regex(R"(<[^<>]+>)")); }

// Holds English's table as the reference for the other tables. The first test proves that the
// shipped tables carry exactly English's ids; the later tests lean on that and look ids up in
// English alone.
class StringTablesTest : public testing_support::EngineTest {
protected:
    // A table that fails to load is a fatal failure in SetUp, so gtest skips the test body and no
    // test dereferences a null english.
    void SetUp() override {
        EngineTest::SetUp();
        english = LanguageResource::Load("langres-en");
        ASSERT_TRUE(english);
        for (const auto& e : english->localizedStrings) englishIds.insert(e.id);
    }
    // Every table the settings name.
    std::set<std::string> TableNames() {
        // The names go into a set, so languages that share a table count once. A language without
        // a resource id stands for "langres-main".
        auto settings = QEL::Localization::LocalizationSettings::Load();
        EXPECT_TRUE(settings);
        std::set<std::string> names;
        if (settings)
            for (const auto& l : settings->languages)
                names.insert("langres-" + l.resourceId.value_or("main"));
        return names;
    }
    // Looks in English's ids alone. That speaks for the other tables too, because the first test
    // requires their id sets to be equal. The second argument says where the id came from, for the
    // failure message.
    void ExpectInEveryTable(const std::string& id, const std::string& from) {
        EXPECT_TRUE(englishIds.count(id)) << "\"" << id << "\" (" << from << ") is in no table";
    }
    // Two directories above the default resource root; the source scan expects to find "game" and
    // "content" there.
    static fs::path TreeRoot() { return engine::Resources::DefaultRoot().parent_path().parent_path(); }

    std::shared_ptr<LanguageResource> english;
    // The ids of english without their texts, filled in SetUp.
    std::set<std::string> englishIds;
};

TEST_F(StringTablesTest, EveryTableHoldsExactlyEnglishsIdsWithItsPlaceholdersAndTags) {
    std::map<std::string, std::string> englishText;
    for (const auto& e : english->localizedStrings) englishText[e.id] = e.text;
    const auto names = TableNames();
    // Pins the number of distinct tables, so adding or dropping one means changing this number as
    // well. It also keeps the loop below from passing over an empty set.
    EXPECT_EQ(names.size(), 17u);
    for (const auto& name : names) {
        SCOPED_TRACE(name);
        auto table = LanguageResource::Load(name);
        // Ends the whole test at the first table that does not load; the tables after it in name
        // order are then not checked.
        ASSERT_TRUE(table);
        std::set<std::string> ids;
        for (const auto& e : table->localizedStrings) {
            // insert reports false in its second member when the id is already there, which is how
            // a repeated id within one table shows up.
            EXPECT_TRUE(ids.insert(e.id).second) << "\"" << e.id << "\" twice";
            EXPECT_FALSE(e.text.empty()) << e.id;
            auto en = englishText.find(e.id);
            if (en == englishText.end()) {
                // There is no English text to compare this entry with, so it is reported and its
                // placeholder and tag checks are skipped.
                ADD_FAILURE() << "\"" << e.id << "\" is not in English's table";
                continue;
            }
            EXPECT_EQ(Placeholders(e.text), Placeholders(en->second)) << e.id << ": " << e.text;
            EXPECT_EQ(Tags(e.text), Tags(en->second)) << e.id << ": " << e.text;
        }
        // Catches the ids a table lacks, which the loop over its own entries cannot notice.
        EXPECT_EQ(ids, englishIds);
    }
}

// Scans the source text rather than running it, so an id on a rarely taken path is covered too.
// Ids put together at run time do not match the pattern; the next test goes through those.
TEST_F(StringTablesTest, EveryIdTheCodeNamesIsInTheTablesAndNoLiteralGoesStraightToALookup) {
    // Group 1 is the id between the quotes. The raw string needs its own delimiter because the
    // pattern itself contains a closing bracket followed by a quote, which would end a plain one.
    const std::regex textId(R"re(TextId\("([^"]*)"\))re");
    // Matches a lookup whose first argument starts with a quote, even across a line break.
    // GetText(TextId("x")) does not match, because a T follows the bracket.
    const std::regex straight(R"re(\b(GetText|Refresh|RefreshParams)\s*\(\s*")re");
    int found = 0;
    for (const char* top : {"game", "content"}) {
        for (const auto& entry : fs::recursive_directory_iterator(TreeRoot() / top)) {
            const auto ext = entry.path().extension();
            if (ext != ".cpp" && ext != ".h") continue;
            // The regex iterators below point into this string, so it has to be a named variable
            // that outlives them.
            const std::string source = ReadFile(entry.path());
            const std::string where = fs::relative(entry.path(), TreeRoot()).string();
            for (auto it = std::sregex_iterator(source.begin(), source.end(), textId);
                 it != std::sregex_iterator(); ++it) {
                ExpectInEveryTable((*it)[1].str(), where);
                ++found;
            }
            EXPECT_FALSE(std::regex_search(source, straight))
                << where << " passes a literal straight to a lookup";
        }
    }
    // Without this the test would pass when the scan finds nothing, for instance after a change to
    // how ids are written.
    EXPECT_GT(found, 0);
}

// Runs the functions that build an id from a value over the values in the shipped data, because
// such ids do not appear as literals that a source scan could find.
TEST_F(StringTablesTest, EveryFamilyOverTheShippedContentIsInTheTables) {
    // Parts: every type, and every part of each type in the parts table.
    std::istringstream parts(ReadFile(*engine::Resources::Find("Data/PartsData")));
    std::set<std::pair<PartType, int>> partIds;
    for (std::string line; std::getline(parts, line);) {
        std::istringstream cells(line);
        // The first five tab-separated cells of a row, in this order. Level and championship are
        // read just to get past them, and a row with fewer than five cells is skipped.
        std::string id, level, championship, rarity, type;
        if (!std::getline(cells, id, '\t') || !std::getline(cells, level, '\t') ||
            !std::getline(cells, championship, '\t') || !std::getline(cells, rarity, '\t') ||
            !std::getline(cells, type, '\t'))
            continue;
        // The set folds rows that repeat the same type and id into one part. std::stoi throws on
        // an id cell that does not start with a number.
        partIds.insert({PartTypeFromName(type), std::stoi(id)});
        ExpectInEveryTable(PartRarityTextId(RarityFromName(rarity)), "Data/PartsData");
    }
    // Counts distinct pairs of type and id, not rows, so new parts in the data mean a new number
    // here.
    EXPECT_EQ(partIds.size(), 32u);
    for (const auto& [type, id] : partIds) {
        ExpectInEveryTable(PartTypeTextId(type), "part types");
        ExpectInEveryTable(PartNameTextId(type, id), "Data/PartsData");
    }
    // Goes through the values 0 to 3 directly, so a rarity that no row of the parts table uses is
    // checked as well.
    for (int r = 0; r < 4; ++r) ExpectInEveryTable(PartRarityTextId(static_cast<Rarity>(r)), "rarities");
    const auto maps = Json("Tuning/MapData");
    const auto content = Json("ContentSample/content");
    const auto tutorial = Json("RemoteDefaults/tutorial_config");
    const auto jump = Json("RemoteDefaults/event_longest_jump_difficulties");
    const auto boosters = Json("RemoteDefaults/boosters_config");
    for (const auto& map : maps["maps"])
        ExpectInEveryTable(TrackNameTextId(map["mapId"].get<int>()), "Tuning/MapData");
    // Crates: the content's, the tutorial's and the jump event's.
    for (const auto& box : content["lootboxes"]["lootboxes"])
        ExpectInEveryTable(LootboxLongNameTextId(box["box_name"].get<std::string>()), "content lootboxes");
    ExpectInEveryTable(LootboxLongNameTextId(tutorial["Lootbox"]["box_name"].get<std::string>()),
                       "tutorial crate");
    for (const auto& difficulty : jump["difficulties"]) {
        ExpectInEveryTable(DifficultyTextId(difficulty["difficulty"].get<std::string>()),
                           "jump difficulties");
        for (const auto& box : difficulty["boxes"])
            ExpectInEveryTable(LootboxLongNameTextId(box["box_name"].get<std::string>()), "jump crates");
    }
    for (const auto& effect : boosters["boosterEffects"])
        ExpectInEveryTable(BoosterEffectTextId(effect["effect"].get<std::string>()), "booster effects");
}

// Gathers the ids from the JSON and tab-separated data first, each with its source, and looks them
// all up in one pass at the end.
TEST_F(StringTablesTest, EveryIdTheDesignerDataNamesIsInTheTables) {
    std::vector<std::pair<std::string, std::string>> ids;  // id, where
    const auto boosters = Json("RemoteDefaults/boosters_config");
    const auto divisions = Json("Tuning/DivisionsData");
    const auto jumpEvent = Json("Tuning/JumpEvent");
    for (const auto& b : boosters["boosters"]) ids.push_back({b["translationId"], "boosters"});
    for (const auto& d : divisions["divisionsData"]) ids.push_back({d["translationId"], "divisions"});
    // Wherever the presets hold a part's name.
    std::function<void(const nlohmann::json&)> partNames = [&](const nlohmann::json& j) {
        if (j.is_object()) {
            for (const auto& [key, value] : j.items()) {
                if (key == "partNameTranslationId") ids.push_back({value.get<std::string>(), "part presets"});
                partNames(value);
            }
        } else if (j.is_array()) {
            for (const auto& value : j) partNames(value);
        }
    };
    partNames(Json("Tuning/PartsPreset"));
    for (const char* list : {"qteTexts", "landQteTexts"})
        for (const auto& q : jumpEvent[list]) ids.push_back({q["text"], "jump ratings"});
    // Returns one column of a tab-separated resource, counted from zero. Rows too short to have it
    // are left out, and getline yields no cell after a trailing tab, so a row that ends in an
    // empty cell counts as one shorter.
    auto cells = [](const std::string& resource, std::size_t column) {
        std::vector<std::string> out;
        std::istringstream rows(ReadFile(*engine::Resources::Find(resource)));
        for (std::string line; std::getline(rows, line);) {
            std::vector<std::string> c;
            std::istringstream s(line);
            for (std::string cell; std::getline(s, cell, '\t');) c.push_back(cell);
            if (c.size() > column) out.push_back(c[column]);
        }
        return out;
    };
    for (const auto& id : cells("Data/SpecialPacksData", 19)) ids.push_back({id, "pack headlines"});
    for (const auto& id : cells("Data/IapData", 10)) ids.push_back({id, "catalogue titles"});
    // Guards against an empty or renamed list in the data, which would otherwise let the loop
    // below pass with little to check.
    EXPECT_GT(ids.size(), 20u);
    for (const auto& [id, where] : ids) ExpectInEveryTable(id, where);
}

// The shipped settings: each device language and the table it starts with.
struct DeviceCase {
    std::string name;
    engine::SystemLanguage device;
    std::string lang;
    std::string table;
};
// gtest picks this up by its name and signature, so a failure shows the case's name instead of raw
// bytes.
void PrintTo(const DeviceCase& c, std::ostream* os) { *os << c.name; }

class ShippedStartTest : public testing_support::EngineTest,
                         public ::testing::WithParamInterface<DeviceCase> {
protected:
    // The device language comes from the case and has to be in the configuration before the engine
    // starts, which is why the test calls Restart first.
    void Configure(engine::EngineConfig& config) override { config.systemLanguage = GetParam().device; }
};

// Language id and table name are checked separately because they need not agree: Japanese is "jp"
// with the table langres-ja, and Chinese is "zh" with langres-zh-CHT. Danish, Arabic and an
// unknown language fall back to English.
TEST_P(ShippedStartTest, StartsInTheDevicesLanguageOrEnglish) {
    Restart();
    EXPECT_EQ(QEL::Localization::LocalizationManager::CurrentLangId(), GetParam().lang);
    EXPECT_EQ(QEL::Localization::LocalizationManager::CurrentTableName(), GetParam().table);
    EXPECT_NE(QEL::Localization::LocalizationManager::GetText(TextId("time_hours")), "#ARGH");
}

INSTANTIATE_TEST_SUITE_P(
    Devices, ShippedStartTest,
    ::testing::Values(DeviceCase{"german", engine::SystemLanguage::German, "de", "langres-de"},
                      DeviceCase{"japanese", engine::SystemLanguage::Japanese, "jp", "langres-ja"},
                      DeviceCase{"chinese", engine::SystemLanguage::Chinese, "zh", "langres-zh-CHT"},
                      DeviceCase{"thai", engine::SystemLanguage::Thai, "th", "langres-th"},
                      DeviceCase{"danish", engine::SystemLanguage::Danish, "en", "langres-en"},
                      DeviceCase{"arabic", engine::SystemLanguage::Arabic, "en", "langres-en"},
                      DeviceCase{"unknown", engine::SystemLanguage::Unknown, "en", "langres-en"}),
    testing_support::CaseName{});

}  // namespace
