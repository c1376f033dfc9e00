/*
 * Fixes the exact text written for records and the two ways of reading it back. Records declare
 * their keys through a field list or a hand-written EngineJsonFields function, and the writer and
 * both readers work from that declaration. JsonUtility skips members it cannot read, while
 * JsonMapper fails with the path of the problem; both reject malformed text. Most cases use
 * Sample, whose members cover numbers, optionals, lists, maps, nested and shared records.
 */
#include "engine/json/Json.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// The recorded-ride upload, as the ride records declare it.
struct PlayerInputDataTime {
    std::vector<std::string> d;
    float cachedTime = 0;  // not in the field list: never written or read
};
// The listed names become the keys, and their order here is the order in the output.
ENGINE_JSON_FIELDS(PlayerInputDataTime, d)

struct PlayerPosAndRot {
    std::vector<std::string> d;
};
ENGINE_JSON_FIELDS(PlayerPosAndRot, d)

struct FacebookData {
    std::string id;
    std::string name;
};
ENGINE_JSON_FIELDS(FacebookData, id, name)

struct BotRecordingData {
    std::vector<PlayerInputDataTime> inputData;
    std::vector<PlayerPosAndRot> playerPosData;
    std::vector<int> currentParts;
    std::vector<int> partsLevels;
    int rankPoints{};
    int championshipId{};
    int mapId{};
    int spawnPoint{};
    int botsVersion{};
    int overrideSlowerRide{};
    int botId{};
    bool playerWon{};
    FacebookData facebookData;
};
// Reordering this list changes the uploaded text, which is compared byte for byte below.
ENGINE_JSON_FIELDS(BotRecordingData, inputData, playerPosData, currentParts, partsLevels, rankPoints, championshipId,
                   mapId, spawnPoint, botsVersion, overrideSlowerRide, botId, playerWon, facebookData)

enum class Kind : int { A = 0, B = 1, C = 2 };

struct Inner {
    int x{};
    std::string s;
    bool operator==(const Inner&) const = default;
};
ENGINE_JSON_FIELDS(Inner, x, s)

struct Sample {
    // A default other than zero lets the tests tell a member left alone from one reset to zero.
    // The same holds for name.
    int count{7};
    float ratio{};
    std::string name{"none"};
    bool flag{};
    std::int64_t ticks{};
    Kind kind{};
    std::optional<int> room;
    std::vector<int> list;
    // Three states are possible: absent, present but empty, and filled. Absent leaves the key out,
    // while present but empty writes [].
    std::optional<std::vector<int>> maybeList;
    Inner inner;
    std::shared_ptr<Inner> shared;
    std::map<std::string, int> counts;
};
ENGINE_JSON_FIELDS(Sample, count, ratio, name, flag, ticks, kind, room, list, maybeList, inner, shared, counts)

// A record whose keys are not its member names.
struct Aliased {
    bool SystemEnabled{};
    std::string ESRB;
};
// The pointer parameter has no name and is never read; its type alone picks this overload for the
// record.
inline constexpr auto EngineJsonFields(const Aliased*) {
    return std::tuple{engine::JsonField("systemenabled", &Aliased::SystemEnabled),
                      engine::JsonField("esrb", &Aliased::ESRB)};
}

// A record where a missing key and null differ: absent is written as null.
struct NullWritten {
    // The default holds a value, so a missing key (keeps Inner) and a null (empties the optional)
    // give different results.
    std::optional<Inner> fallback = Inner{};
};
inline constexpr auto EngineJsonFields(const NullWritten*) {
    return std::tuple{engine::JsonField("fallback", &NullWritten::fallback, engine::JsonAbsent::WriteNull)};
}

using engine::JsonMapper;
using engine::JsonUtility;

TEST(Json, WritesTheRecordedRideUploadByteForByte) {
    BotRecordingData ride;
    // The 1.5 goes to cachedTime and must not show in the text. The values in d are strings, so
    // they come out quoted and unrounded.
    ride.inputData.push_back({{"0.9", "-0.35", "0", "0", "0", "0", "0.02"}, 1.5f});
    ride.playerPosData.push_back({{"12.5", "3.07", "-40.1", "0", "0.71", "0", "0.71"}});
    ride.rankPoints = 120;
    ride.championshipId = 1;
    ride.mapId = 4;
    ride.spawnPoint = 1;
    ride.botsVersion = 3;
    ride.overrideSlowerRide = 0;
    ride.botId = 57;
    ride.playerWon = true;
    EXPECT_EQ(JsonUtility::ToJson(ride),
              R"({"inputData":[{"d":["0.9","-0.35","0","0","0","0","0.02"]}],)"
              R"("playerPosData":[{"d":["12.5","3.07","-40.1","0","0.71","0","0.71"]}],)"
              R"("currentParts":[],"partsLevels":[],"rankPoints":120,"championshipId":1,"mapId":4,)"
              R"("spawnPoint":1,"botsVersion":3,"overrideSlowerRide":0,"botId":57,"playerWon":true,)"
              R"("facebookData":{"id":"","name":""}})");
}

TEST(Json, NumbersKeepTheirExactValue) {
    Sample s;
    s.ratio = 12.6f;
    s.ticks = 638'712'345'678'901'234;  // beyond 2^53: a double would change it
    s.kind = Kind::C;
    std::string text = JsonUtility::ToJson(s);
    // The shortest text that reads back to the same float is written. Widening 12.6f to a double
    // first would give digits such as 12.6000003.
    EXPECT_NE(text.find(R"("ratio":12.6,)"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("ticks":638712345678901234,)"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("kind":2,)"), std::string::npos) << text;

    // The same text goes through both readers, which must agree on valid input.
    for (auto read : {JsonUtility::FromJson<Sample>(text), JsonMapper::Deserialize<Sample>(text)}) {
        ASSERT_TRUE(read) << read.error();
        EXPECT_EQ(read->ratio, 12.6f);
        EXPECT_EQ(read->ticks, 638'712'345'678'901'234);
        EXPECT_EQ(read->kind, Kind::C);
    }
    auto extreme = JsonMapper::Deserialize<Sample>(R"({"ticks":9223372036854775807})");
    ASSERT_TRUE(extreme);
    // The largest 64-bit value must be read as an integer, since a double would round it up out of
    // range.
    EXPECT_EQ(extreme->ticks, std::numeric_limits<std::int64_t>::max());

    struct Floats {
        float f;
        const char* text;
    };
    // Whole floats carry no ".0", and large ones switch to an exponent, so 1e7 is written as
    // 1e+07. The last entry is the largest finite float.
    for (auto [f, expected] : {Floats{0.1f, "0.1"}, Floats{-0.35f, "-0.35"}, Floats{62.f, "62"},
                               Floats{1e7f, "1e+07"}, Floats{3.4028235e38f, "3.4028235e+38"}}) {
        EXPECT_EQ(JsonUtility::ToJson(f), expected);
        auto back = JsonMapper::Deserialize<float>(JsonUtility::ToJson(f));
        ASSERT_TRUE(back);
        EXPECT_EQ(*back, f);
    }
    // JSON has no number for NaN.
    EXPECT_EQ(JsonUtility::ToJson(std::numeric_limits<float>::quiet_NaN()), "null");
}

// Both read policies on one record: what each makes of missing keys, nulls, wrong types
// and extra keys.
TEST(Json, TheTwoReadPolicies) {
    struct Case {
        const char* name;
        const char* text;
        std::function<void(const Sample&)> utility;  // utility result
        const char* mapperError;                     // null: mapper succeeds and `mapper` holds
        std::function<void(const Sample&)> mapper;
    };
    // Holds for an untouched Sample, so it serves both for missing keys and for values that the
    // lenient reader skipped.
    auto defaults = [](const Sample& s) {
        EXPECT_EQ(s.count, 7);
        EXPECT_EQ(s.name, "none");
        EXPECT_FALSE(s.room.has_value());
        EXPECT_FALSE(s.maybeList.has_value());
        EXPECT_EQ(s.shared, nullptr);
    };
    // With several wrong members in one text, the mapper names just the first: the "wrong type at
    // the top" row has four and reports count. The utility reads on, so in the list [1,"x",3] the
    // bad element keeps its slot as 0.
    const std::vector<Case> cases = {
        {"missing keys keep defaults", "{}", defaults, nullptr, defaults},
        {"extra keys are ignored", R"({"zzz":[1,{"q":2}],"count":5})", [](const Sample& s) { EXPECT_EQ(s.count, 5); },
         nullptr, [](const Sample& s) { EXPECT_EQ(s.count, 5); }},
        {"null for nullable and reference-like members", R"({"room":null,"shared":null,"name":null,"list":null})",
         defaults, nullptr,
         [](const Sample& s) {
             EXPECT_FALSE(s.room.has_value());
             EXPECT_EQ(s.shared, nullptr);
             // The mapper turns null into an empty text or list here, where the utility keeps the
             // default "none".
             EXPECT_EQ(s.name, "");
             EXPECT_TRUE(s.list.empty());
         }},
        {"null for a number", R"({"count":null})", defaults, "$.count: null where a value is required", nullptr},
        {"wrong type at the top", R"({"count":"5","name":3,"room":"x","shared":[]})", defaults,
         "$.count: expected a number, got string", nullptr},
        {"wrong type nested", R"({"inner":{"x":"bad","s":"kept"}})",
         [](const Sample& s) {
             // The bad x stays at its default while its sibling s is still read, so one fault does
             // not drop the whole nested record.
             EXPECT_EQ(s.inner.x, 0);
             EXPECT_EQ(s.inner.s, "kept");
         },
         "$.inner.x: expected a number, got string", nullptr},
        {"wrong element in a list", R"({"list":[1,"x",3]})",
         [](const Sample& s) { EXPECT_EQ(s.list, (std::vector<int>{1, 0, 3})); }, "$.list[1]: expected a number",
         nullptr},
        {"fraction for an integer", R"({"count":2.5})", defaults, "$.count: expected an integer in range", nullptr},
        {"whole float for an integer", R"({"count":3.0})", [](const Sample& s) { EXPECT_EQ(s.count, 3); }, nullptr,
         [](const Sample& s) { EXPECT_EQ(s.count, 3); }},
        {"integer out of range", R"({"count":3000000000})", defaults, "$.count: expected an integer in range",
         nullptr},
        {"float out of range", R"({"ratio":1e300})", defaults, "$.ratio: expected a number in range", nullptr},
        {"integer for a float", R"({"ratio":2})", [](const Sample& s) { EXPECT_EQ(s.ratio, 2.0f); }, nullptr,
         [](const Sample& s) { EXPECT_EQ(s.ratio, 2.0f); }},
        {"present optionals, maps and shared records",
         R"({"room":0,"maybeList":[],"shared":{"x":4},"counts":{"a":1,"b":2},"kind":1,"flag":true})",
         [](const Sample& s) {
             // A present 0 differs from an absent room.
             EXPECT_EQ(s.room, 0);
             EXPECT_EQ(s.maybeList, std::vector<int>{});
             ASSERT_NE(s.shared, nullptr);
             EXPECT_EQ(s.shared->x, 4);
             EXPECT_EQ(s.counts, (std::map<std::string, int>{{"a", 1}, {"b", 2}}));
             EXPECT_EQ(s.kind, Kind::B);
             EXPECT_TRUE(s.flag);
         },
         nullptr, nullptr},
        {"object where a list belongs", R"({"list":{"a":1}})", defaults, "$.list: expected an array, got object",
         nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto u = JsonUtility::FromJson<Sample>(c.text);
        // The lenient reader must succeed in each row, whatever types the members have; only
        // malformed text or a wrong top level makes it fail, as the next test shows.
        ASSERT_TRUE(u) << u.error();
        c.utility(*u);
        auto m = JsonMapper::Deserialize<Sample>(c.text);
        if (c.mapperError) {
            ASSERT_FALSE(m);
            // Searching backwards from position 0 can match only at the start, so this is a prefix
            // test. A row may therefore give a shortened message, such as "$.list[1]: expected a
            // number".
            EXPECT_EQ(m.error().rfind(c.mapperError, 0), 0u) << m.error();
        } else {
            // A row without a mapper check of its own falls back to the utility check, meaning
            // both readers must give the same result.
            ASSERT_TRUE(m) << m.error();
            (c.mapper ? c.mapper : c.utility)(*m);
        }
    }
}

TEST(Json, BadTextFailsWithoutThrowing) {
    // Nesting this deep must end in an error and not in an exhausted stack. The second text nests
    // through a real member, so it also drives the record reader.
    std::string deep(100000, '[');
    std::string deepObject;
    for (int i = 0; i < 600; ++i) deepObject += R"({"inner":)";
    // Not all of these are malformed: "[]" and the lone string are valid JSON but no object for a
    // record. The number 01 fails for its leading zero, and 1e999 exceeds even a double.
    const std::vector<std::string> bad = {
        "", "   ", "{", "[1,2", "nul", R"({"count":tru})", R"({"count":1,})", deep, deepObject, R"({"ratio":1e999})",
        "{\"name\":\"\xff\xfe\"}", R"("just a string")", "[]", "{} trailing", R"({"count":01})",
    };
    for (const auto& text : bad) {
        // Cut to 40 characters, or a failure would print the 100000 brackets.
        SCOPED_TRACE(text.substr(0, 40));
        auto u = JsonUtility::FromJson<Sample>(text);
        auto m = JsonMapper::Deserialize<Sample>(text);
        EXPECT_FALSE(u);
        EXPECT_FALSE(m);
        EXPECT_FALSE(m.error().empty());
    }
    Sample target;
    target.count = 11;
    std::string error;
    EXPECT_FALSE(JsonUtility::FromJsonOverwrite("{\"count\":", target, &error));
    // Failed text must leave the target as it was, including the member whose key had already been
    // seen.
    EXPECT_EQ(target.count, 11);
    EXPECT_FALSE(error.empty());
}

TEST(Json, OverwriteKeepsWhatTheTextLacks) {
    Sample target;
    target.count = 11;
    target.name = "kept";
    // Reading goes into the existing object, so name stays "kept" and does not fall back to the
    // default "none".
    ASSERT_TRUE(JsonUtility::FromJsonOverwrite(R"({"count":12})", target));
    EXPECT_EQ(target.count, 12);
    EXPECT_EQ(target.name, "kept");
}

TEST(Json, MapperTopLevelListsAndNull) {
    auto list = JsonMapper::Deserialize<std::vector<Inner>>(R"([{"x":1,"s":"a"},{"x":2}])");
    ASSERT_TRUE(list) << list.error();
    // The second element has no s and gets the default of a fresh Inner.
    EXPECT_EQ(*list, (std::vector<Inner>{{1, "a"}, {2, ""}}));
    auto bad = JsonMapper::Deserialize<std::vector<Inner>>(R"([{"x":1},{"x":"2"}])");
    ASSERT_FALSE(bad);
    // Paths start at $ for the root and count list elements from 0.
    EXPECT_EQ(bad.error(), "$[1].x: expected a number, got string");

    auto none = JsonMapper::Deserialize<std::shared_ptr<Inner>>("null");
    ASSERT_TRUE(none);
    // The outer result succeeded and holds a null pointer. A plain Inner has no way to express
    // null, so the same text fails for it below.
    EXPECT_EQ(*none, nullptr);
    EXPECT_FALSE(JsonMapper::Deserialize<Inner>("null"));
}

TEST(Json, AbsentMembersAreLeftOutAndNestedRecordsAlwaysWritten) {
    Sample s;
    // Room, maybeList and shared are absent and leave no key, while the empty list, the empty map
    // and the default inner record are still written.
    EXPECT_EQ(JsonUtility::ToJson(s),
              R"({"count":7,"ratio":0,"name":"none","flag":false,"ticks":0,"kind":0,"list":[],)"
              R"("inner":{"x":0,"s":""},"counts":{}})");
    s.room = -1;
    s.shared = std::make_shared<Inner>(Inner{3, "x"});
    s.maybeList = std::vector<int>{};
    std::string text = JsonUtility::ToJson(s);
    EXPECT_NE(text.find(R"("room":-1,)"), std::string::npos);
    EXPECT_NE(text.find(R"("maybeList":[],)"), std::string::npos);
    EXPECT_NE(text.find(R"("shared":{"x":3,"s":"x"})"), std::string::npos);
}

TEST(Json, PrettyOutputIndentsByFour) {
    Sample s;
    s.list = {1, 2};
    s.counts = {{"a", 1}};
    EXPECT_EQ(JsonUtility::ToJson(s, true),
              "{\n"
              "    \"count\": 7,\n"
              "    \"ratio\": 0,\n"
              "    \"name\": \"none\",\n"
              "    \"flag\": false,\n"
              "    \"ticks\": 0,\n"
              "    \"kind\": 0,\n"
              "    \"list\": [\n"
              "        1,\n"
              "        2\n"
              "    ],\n"
              "    \"inner\": {\n"
              "        \"x\": 0,\n"
              "        \"s\": \"\"\n"
              "    },\n"
              "    \"counts\": {\n"
              "        \"a\": 1\n"
              "    }\n"
              "}");
    auto back = JsonMapper::Deserialize<Sample>(JsonUtility::ToJson(s, true));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->list, s.list);
}

TEST(Json, TextsAreEscapedAndBrokenUtf8Replaced) {
    // A hex escape in a C++ literal swallows each hex digit after it, so the space after \xff is
    // needed: without it the e of "end" would join the escape.
    Inner in{0, std::string("q\"b\\n\n\t\x01 \xC3\xA9 \xE2\x82\xAC bad\xff end")};
    std::string text = JsonUtility::ToJson(in);
    EXPECT_EQ(text, "{\"x\":0,\"s\":\"q\\\"b\\\\n\\n\\t\\u0001 \xC3\xA9 \xE2\x82\xAC bad\xEF\xBF\xBD end\"}");
    auto back = JsonMapper::Deserialize<Inner>(text);
    ASSERT_TRUE(back) << back.error();
    // The round trip gives back the replacement character, not the original bad byte.
    EXPECT_EQ(back->s, "q\"b\\n\n\t\x01 \xC3\xA9 \xE2\x82\xAC bad\xEF\xBF\xBD end");
}

TEST(Json, AliasesNameTheKeys) {
    // The keys are lower case while the members are not, so matching goes by the declared key
    // alone.
    auto r = JsonMapper::Deserialize<Aliased>(R"({"systemenabled":true,"esrb":"e"})");
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->SystemEnabled);
    EXPECT_EQ(r->ESRB, "e");
    EXPECT_EQ(JsonUtility::ToJson(*r), R"({"systemenabled":true,"esrb":"e"})");
}

}  // namespace

TEST(Json, AnAbsentMemberAskedToBeWrittenAsNullRoundTrips) {
    NullWritten none;
    // The default holds an Inner, so it has to be emptied first. Were the key then left out of the
    // text, reading it back would restore that default and lose the empty state.
    none.fallback.reset();
    EXPECT_EQ(JsonUtility::ToJson(none), R"({"fallback":null})");
    auto back = JsonMapper::Deserialize<NullWritten>(JsonUtility::ToJson(none));
    ASSERT_TRUE(back);
    EXPECT_FALSE(back->fallback.has_value());
    auto missing = JsonMapper::Deserialize<NullWritten>("{}");
    ASSERT_TRUE(missing);
    EXPECT_TRUE(missing->fallback.has_value()) << "a missing key keeps the default";
    EXPECT_EQ(JsonUtility::ToJson(NullWritten{}), R"({"fallback":{"x":0,"s":""}})");
}
