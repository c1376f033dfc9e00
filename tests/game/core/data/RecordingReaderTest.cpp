/*
 * Runs RecordingReader::Read over two tables of JSON texts, one it must refuse and one it must
 * accept. A text usually starts from the well-formed Recording, in which With lets a case replace
 * a part before Text joins the parts. A refused text must give no ride, a reason and one warning
 * carrying it; an accepted one gives a ride and no log entry. Poses are held to strict rules,
 * while unreadable values in an input change fall back to usable ones. The last tests cover
 * reading without a Request and the limits in Fits.
 */
#include "game/core/data/RecordingReader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <string>

#include "engine/core/Log.h"
#include "tests/support/CaseNames.h"

namespace {

using RecordingReader::Request;

// A small recording, written by hand as the backend would send it, with each part
// replaceable.
struct Recording {
    // Each field holds raw JSON, pasted in without quoting or checks, so a case can put in a value
    // of the wrong kind. In an input change the first two texts are v and h, the third is rb and
    // the seventh is the time.
    std::string inputs = R"([{"d":["0.9","-0.35","0","0","0","0","0.02"]}])";
    // Three coordinates, then four rotation texts with w last. 0.71 is rounded, so the length is
    // sqrt(2 * 0.5041), about 1.004, and the reader has to tolerate that much.
    std::string poses = R"([{"d":["12.5","3.07","-40.1","0","0.71","0","0.71"]}])";
    std::string parts = "[1,2,3]";
    std::string levels = "[0,1,2]";
    std::string championshipId = "1";
    std::string mapId = "4";
    std::string spawnPoint = "1";
    // Goes in just before the closing brace, so it has to start with a comma. Its keys may repeat
    // earlier ones.
    std::string extra;

    std::string Text() const {
        return R"({"inputData":)" + inputs + R"(,"playerPosData":)" + poses + R"(,"currentParts":)" + parts +
               R"(,"partsLevels":)" + levels + R"(,"rankPoints":120,"championshipId":)" + championshipId +
               R"(,"mapId":)" + mapId + R"(,"spawnPoint":)" + spawnPoint +
               R"(,"botsVersion":3,"overrideSlowerRide":0,"botId":57,"playerWon":true,)" +
               R"("facebookData":{"id":"","name":""})" + extra + "}";
    }
};

// One pose with a as its first coordinate and b as its sixth text, a part of the rotation. The
// seventh stays 1, so b = 0.5 gives a rotation of length sqrt(1.25), about 1.118.
std::string Pose(const std::string& a, const std::string& b = "0") {
    return R"([{"d":[")" + a + R"(","0","0","0","0",")" + b + R"(","1"]}])";
}

std::string Repeated(const std::string& item, std::size_t count) {
    std::string out = "[";
    for (std::size_t i = 0; i < count; ++i) {
        if (i) out += ',';
        out += item;
    }
    return out + "]";
}

std::string With(std::function<void(Recording&)> change) {
    Recording r;
    change(r);
    return r.Text();
}

// Same championship and map as Recording's defaults, so a case that leaves both alone can't be
// refused for them.
const Request kAsked{1, 4};

struct HostileCase {
    const char* name;
    // A function and not a string, so that the large texts are built inside the test that needs
    // them and not while the table is set up.
    std::function<std::string()> text;
    // A fragment of the reason logged.
    const char* reason;
};

void PrintTo(const HostileCase& c, std::ostream* os) { *os << c.name; }

class HostileRecordingTable : public testing::TestWithParam<HostileCase> {};

// The returned reason is checked against the case's fragment, and the logged message against the
// whole returned reason, so the two can't drift apart.
TEST_P(HostileRecordingTable, IsNoRecordingWithOneLineGivingTheReason) {
    const std::string text = GetParam().text();
    engine::LogCapture log;
    RecordingReader::Result read = RecordingReader::Read(text, kAsked);
    EXPECT_FALSE(read.ride.has_value());
    EXPECT_NE(read.reason.find(GetParam().reason), std::string::npos) << read.reason;
    ASSERT_EQ(log.entries().size(), 1u);
    EXPECT_EQ(log.entries()[0].level, engine::LogLevel::Warning);
    EXPECT_NE(log.entries()[0].message.find(read.reason), std::string::npos);
    // Never the text: not even a short piece of it.
    EXPECT_LT(log.entries()[0].message.size(), 120u);
    EXPECT_EQ(log.entries()[0].message.find("inputData"), std::string::npos);
}

// Limits are tried one step past the edge: 33 characters, 65 parts, 100000.01 for a coordinate,
// which in single precision is still about 100000.008. Rotations of length 0, 0.89 and 1.118 are
// all refused. The last text names only a championship, the right one, so a map that is absent
// counts as a different map.
std::vector<HostileCase> HostileCases() {
    // The cases outlive this function, so those using this text capture it by value with [=]; a
    // reference would dangle once the table is returned.
    const std::string longText(33, '1');
    return {
        {"not JSON", [] { return std::string("recording"); }, "not a JSON object"},
        {"a list at the top", [] { return std::string("[]"); }, "not a JSON object"},
        {"empty text", [] { return std::string(); }, "not a JSON object"},
        {"over 8 MB", [] { return std::string(RecordingReader::kMaxTextBytes + 1, ' ') + "{}"; }, "8 MB"},
        {"input of six texts", [] { return With([](Recording& r) { r.inputs = R"([{"d":["0","0","0","0","0","0"]}])"; }); },
         "an input change has 6 texts"},
        {"input without texts", [] { return With([](Recording& r) { r.inputs = R"([{}])"; }); },
         "an input change has 0 texts"},
        {"pose of numbers",
         [] { return With([](Recording& r) { r.poses = R"([{"d":[0,0,0,0,0,0,1]}])"; }); }, "not a finite number"},
        {"pose of eight texts",
         [] { return With([](Recording& r) { r.poses = R"([{"d":["0","0","0","0","0","0","1","0"]}])"; }); },
         "a pose has 8 texts"},
        {"input text of 33 characters",
         [=] {
             return With([&](Recording& r) { r.inputs = R"([{"d":["0","0","0","0","0","0",")" + longText + R"("]}])"; });
         },
         "longer than 32"},
        {"pose text of 33 characters", [=] { return With([&](Recording& r) { r.poses = Pose(longText); }); },
         "longer than 32"},
        {"50001 inputs",
         [] {
             // One entry is 35 characters, so 50001 of them with commas come to about 1.8 MB. That
             // stays below the 8 MB limit, and only the entry count can cause the refusal.
             return With([](Recording& r) {
                 r.inputs = Repeated(R"({"d":["0","0","0","0","0","0","0"]})", RecordingReader::kMaxEntries + 1);
             });
         },
         "more than 50000 input changes"},
        {"50001 poses",
         [] {
             return With([](Recording& r) {
                 r.poses = Repeated(R"({"d":["0","0","0","0","0","0","1"]})", RecordingReader::kMaxEntries + 1);
             });
         },
         "more than 50000 poses"},
        {"65 parts", [] { return With([](Recording& r) { r.parts = Repeated("1", 65); }); }, "more than 64 parts"},
        {"65 part levels", [] { return With([](Recording& r) { r.levels = Repeated("1", 65); }); },
         "more than 64 part levels"},
        {"pose NaN", [] { return With([](Recording& r) { r.poses = Pose("NaN"); }); }, "not a finite number"},
        {"pose infinity", [] { return With([](Recording& r) { r.poses = Pose("-Infinity"); }); },
         "not a finite number"},
        {"pose overflowing", [] { return With([](Recording& r) { r.poses = Pose("1e400"); }); },
         "not a finite number"},
        {"pose word", [] { return With([](Recording& r) { r.poses = Pose("left"); }); }, "not a finite number"},
        {"pose empty text", [] { return With([](Recording& r) { r.poses = Pose(""); }); }, "not a finite number"},
        {"pose beyond 100 km", [] { return With([](Recording& r) { r.poses = Pose("100000.01"); }); },
         "beyond 100 km"},
        {"rotation of zero length",
         [] { return With([](Recording& r) { r.poses = R"([{"d":["0","0","0","0","0","0","0"]}])"; }); },
         "not of unit length"},
        {"rotation too long", [] { return With([](Recording& r) { r.poses = Pose("0", "0.5"); }); },
         "not of unit length"},
        {"rotation too short",
         [] { return With([](Recording& r) { r.poses = R"([{"d":["0","0","0","0","0","0","0.89"]}])"; }); },
         "not of unit length"},
        {"bad pose after good ones",
         [] {
             return With([](Recording& r) {
                 // The first pose is valid, so this shows that one bad pose refuses the whole
                 // recording. The NaN sits in the rotation here, not in a coordinate.
                 r.poses = R"([{"d":["0","0","0","0","0","0","1"]},{"d":["0","0","0","0","0","0","NaN"]}])";
             });
         },
         "not a finite number"},
        {"start position 2", [] { return With([](Recording& r) { r.spawnPoint = "2"; }); }, "start position"},
        {"start position -1", [] { return With([](Recording& r) { r.spawnPoint = "-1"; }); }, "start position"},
        {"another championship", [] { return With([](Recording& r) { r.championshipId = "2"; }); },
         "another championship"},
        {"another map", [] { return With([](Recording& r) { r.mapId = "5"; }); }, "another map"},
        {"map missing", [] { return std::string(R"({"championshipId":1})"); }, "another map"},
    };
}

INSTANTIATE_TEST_SUITE_P(Reader, HostileRecordingTable, testing::ValuesIn(HostileCases()),
                         testing_support::CaseName());

// ---- what is read leniently

struct LenientCase {
    const char* name;
    std::function<std::string()> text;
    std::function<void(BotRecordingData&)> check;
};

void PrintTo(const LenientCase& c, std::ostream* os) { *os << c.name; }

class LenientRecordingTable : public testing::TestWithParam<LenientCase> {};

TEST_P(LenientRecordingTable, IsReadWithEveryCacheFilled) {
    const std::string text = GetParam().text();
    engine::LogCapture log;
    RecordingReader::Result read = RecordingReader::Read(text, kAsked);
    ASSERT_TRUE(read.ride.has_value()) << read.reason;
    EXPECT_EQ(read.reason, "");
    EXPECT_TRUE(log.entries().empty());
    for (const PlayerPosAndRot& pose : read.ride->playerPosData) EXPECT_TRUE(pose.IsParsed());
    GetParam().check(*read.ride);
}

// Several cases sit exactly on the limits that HostileCases steps over: 50000 entries, 64 parts,
// 100 km in either direction. An input change needs seven entries in d, but not seven good ones.
std::vector<LenientCase> LenientCases() {
    return {
        {"the upload's own form", [] { return Recording().Text(); },
         [](BotRecordingData& ride) {
             ASSERT_EQ(ride.inputData.size(), 1u);
             EXPECT_FLOAT_EQ(ride.inputData[0].GetTime(), 0.02f);
             EXPECT_FLOAT_EQ(ride.inputData[0].GetInput().v, 0.9f);
             EXPECT_FLOAT_EQ(ride.inputData[0].GetInput().h, -0.35f);
             EXPECT_EQ(ride.botId, 57);
             EXPECT_EQ(ride.currentParts, (std::vector<std::int32_t>{1, 2, 3}));
         }},
        {"input texts that do not read",
         [] { return With([](Recording& r) { r.inputs = R"([{"d":["fast","NaN","x","","1.5","-","later"]}])"; }); },
         [](BotRecordingData& ride) {
             // The fifth text is 1.5 and still becomes 0, so a fraction gives way to the default
             // and isn't cut down to 1.
             EXPECT_EQ(ride.inputData[0].GetInput().ToStringList(),
                       (std::vector<std::string>{"0", "0", "0", "0", "0", "0"}));
             EXPECT_EQ(ride.inputData[0].GetTime(), 0.0f);
         }},
        {"input of numbers, not texts",
         [] { return With([](Recording& r) { r.inputs = R"([{"d":[1,1,1,1,1,1,1]}])"; }); },
         [](BotRecordingData& ride) {
             // Seven numbers pass the count check, but none is taken as a value, although 1 would
             // be in range. The same mistake in a pose refuses the recording.
             EXPECT_EQ(ride.inputData[0].GetInput().ToStringList(),
                       (std::vector<std::string>{"0", "0", "0", "0", "0", "0"}));
         }},
        {"throttle and steering beyond the range",
         [] { return With([](Recording& r) { r.inputs = R"([{"d":["4","-9","1","0","0","0","Infinity"]}])"; }); },
         [](BotRecordingData& ride) {
             // Finite values are clamped to -1..1, so 4 becomes 1 and -9 becomes -1. An infinite
             // time isn't clamped but falls back to 0.
             EXPECT_EQ(ride.inputData[0].GetInput().v, 1.0f);
             EXPECT_EQ(ride.inputData[0].GetInput().h, -1.0f);
             EXPECT_EQ(ride.inputData[0].GetInput().rb, 1);
             EXPECT_EQ(ride.inputData[0].GetTime(), 0.0f);
         }},
        {"empty lists",
         [] {
             return With([](Recording& r) {
                 r.inputs = r.poses = r.parts = r.levels = "[]";
             });
         },
         [](BotRecordingData& ride) {
             EXPECT_TRUE(ride.inputData.empty());
             EXPECT_TRUE(ride.playerPosData.empty());
         }},
        {"unknown keys and wrong kinds",
         [] {
             return With([](Recording& r) {
                 // rankPoints now occurs twice, first as 120 and then as a text. The second is of
                 // the wrong kind and must leave the value already read.
                 r.extra = R"(,"cheat":{"x":[1,2]},"rankPoints":"many")";
             });
         },
         [](BotRecordingData& ride) { EXPECT_EQ(ride.rankPoints, 120); }},
        {"rotation a little long is normalised",
         [] { return With([](Recording& r) { r.poses = R"([{"d":["-0","1","2","0","0","0","1.09"]}])"; }); },
         [](BotRecordingData& ride) {
             // A length of 1.09 is within the tolerance, so w is scaled to 1.09 / 1.09 = 1. The
             // position must not be scaled with it.
             engine::Quaternion q = ride.playerPosData[0].GetRot();
             EXPECT_NEAR(q.w, 1.0f, 1e-6f);
             EXPECT_EQ(ride.playerPosData[0].GetPos().z, 2.0f);
         }},
        {"coordinates at 100 km",
         [] { return With([](Recording& r) { r.poses = R"([{"d":["100000","-100000","0","0","1","0","0"]}])"; }); },
         [](BotRecordingData& ride) { EXPECT_EQ(ride.playerPosData[0].GetPos().x, 100000.0f); }},
        {"50000 entries of each",
         [] {
             return With([](Recording& r) {
                 // Two full lists come to about 3.6 MB together, still under the text limit, so
                 // both can be at their maximum in one recording.
                 r.inputs = Repeated(R"({"d":["0","0","0","0","0","0","0"]})", RecordingReader::kMaxEntries);
                 r.poses = Repeated(R"({"d":["0","0","0","0","0","0","1"]})", RecordingReader::kMaxEntries);
             });
         },
         [](BotRecordingData& ride) {
             EXPECT_EQ(ride.inputData.size(), RecordingReader::kMaxEntries);
             EXPECT_EQ(ride.playerPosData.size(), RecordingReader::kMaxEntries);
         }},
        {"64 parts and levels",
         [] {
             return With([](Recording& r) {
                 r.parts = Repeated("7", 64);
                 r.levels = Repeated("3", 64);
             });
         },
         [](BotRecordingData& ride) { EXPECT_EQ(ride.currentParts.size(), 64u); }},
    };
}

INSTANTIATE_TEST_SUITE_P(Reader, LenientRecordingTable, testing::ValuesIn(LenientCases()),
                         testing_support::CaseName());

TEST(RecordingReader, WithoutARequestAnyChampionshipAndMapIsRead) {
    const std::string text = With([](Recording& r) {
        r.championshipId = "9";
        r.mapId = "0";
    });
    EXPECT_TRUE(RecordingReader::Read(text).ride.has_value());
    EXPECT_FALSE(RecordingReader::Read(text, kAsked).ride.has_value());
}

// Both lists are at the limit at once and still fit, so the limit holds for each list and not for
// their sum.
TEST(RecordingReader, ARideFitsWhileItsListsStayWithinTheLimits) {
    BotRecordingData ride;
    ride.inputData.resize(RecordingReader::kMaxEntries);
    ride.playerPosData.resize(RecordingReader::kMaxEntries);
    EXPECT_TRUE(RecordingReader::Fits(ride));
    ride.playerPosData.emplace_back();
    EXPECT_FALSE(RecordingReader::Fits(ride));
    // Back to the limit before the other list grows, so the next refusal can only come from
    // inputData.
    ride.playerPosData.pop_back();
    ride.inputData.emplace_back();
    EXPECT_FALSE(RecordingReader::Fits(ride));
}

}  // namespace
