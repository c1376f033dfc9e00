/*
 * Checks how DivisionDataDownloader chooses between answering from its cache, sharing a running
 * download, joining a room first and starting a new download. The tests drive it with a scripted
 * backend, a settable UTC clock and a replaceable signed-in user. GetData takes a callback,
 * Deliver lets the scripted replies arrive, and `seq` then shows who was answered, in which order
 * and with what. A parameterised fixture reuses the same set-up to check the date of the weekly
 * reset.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/format/DateTime.h"
#include "game/backend/auth/FbAuth.h"
#include "game/core/data/Prefs.h"
#include "game/core/remote/FbRemoteConfig.h"
#include "game/menus/divisions/DivisionDataDownloader.h"
#include "sdk/auth/Auth.h"
#include "tests/game/backend/BackendTestSupport.h"
#include "tests/support/CaseNames.h"

namespace {

using QEL::Firebase::Prefs;
using QEL::Firebase::Core::FbAuth;

constexpr std::int64_t kSecond = engine::TimeSpan::TicksPerSecond;

std::int64_t Utc(int year, int month, int day, int hour = 0, int minute = 0) {
    return engine::DateTime::FromParts(year, month, day, hour, minute, 0, 0, engine::DateTimeKind::Utc)
        ->ticks();
}

// Room 5 matches the divisionRoom that SetUp puts in the profile; division 2 is the value the
// tests look for to see that a reply was stored.
const char* kRoom = R"({"division":2,"position":-1,"promotion":0,"divisionRoomId":5,)"
                    R"("divisionRoom":{"playersInRoom":[{"name":"A","id":"u1","soft":10}]}})";

class DivisionDataDownloaderTest : public testing_support::BackendTest {
protected:
    // With a start league of 2, a maxChampionship of 1 is enough to make divisions available,
    // while 0 is not, as the first test shows. The downloader is added last, when configuration,
    // profile, user, clock and reply are all in place.
    void SetUp() override {
        BackendTest::SetUp();
        FbRemoteConfig::divisionsGeoConfig.divisions_enabled = true;
        FbRemoteConfig::divisionsGeoConfig.divisions_start_league = 2;
        FbRemoteConfig::divisionsGeoConfig.divisions_refresh_time = 60;
        Prefs::data = ShippedProfile();
        Prefs::data->maxChampionship = 1;
        Prefs::data->divisionRoom = 5;
        FbAuth::firebaseAuth = &sdk::auth::Auth::DefaultInstance();
        SignIn("u1");
        SetNow(Utc(2027, 1, 6, 12));
        rig->backend->On("OnGetDivisionData").Reply(kRoom);
        downloader = engine::GameObject::Create("Downloader").AddComponent<DivisionDataDownloader>();
    }
    void SignIn(const std::string& id) {
        sdk::auth::Auth::DefaultInstance().SetCurrentUser(sdk::auth::User{id, true, "anonymous"});
    }
    // Remembers the time as well as setting the clock, so SetNow(now + x) counts from the previous
    // call and successive steps add up.
    void SetNow(std::int64_t ticks) {
        now = ticks;
        dynamic_cast<engine::TestUtcClock&>(engine().utcClock()).SetUtcNowTicks(ticks);
    }
    // Notes "a 5" for a reply with room 5 and "a task faulted" for a failed one. The callback
    // holds the fixture's pointer, so it must not run after the test has ended.
    DivisionDataDownloader::Callback Record(const std::string& who) {
        return [this, who](const DivisionReturnData& d) {
            seq.push_back(who + " " + (d.error.empty() ? std::to_string(d.divisionRoomId) : d.error));
        };
    }
    std::size_t Downloads() const { return Calls("OnGetDivisionData").size(); }

    DivisionDataDownloader* downloader = nullptr;
    std::vector<std::string> seq;
    std::int64_t now = 0;
};

TEST_F(DivisionDataDownloaderTest, UnavailableDivisionsNeverAnswerAndSendNothing) {
    FbRemoteConfig::divisionsGeoConfig.divisions_enabled = false;
    downloader->GetData(Record("a"), true);
    Deliver();
    FbRemoteConfig::divisionsGeoConfig.divisions_enabled = true;
    Prefs::data->maxChampionship = 0;
    downloader->GetData(Record("b"), true);
    Deliver();
    EXPECT_TRUE(seq.empty());
    EXPECT_EQ(rig->backend->CallCount(), 0u);
}

TEST_F(DivisionDataDownloaderTest, TwoRequestsInOneFrameShareOneDownloadFirstCallerFirst) {
    downloader->GetData(Record("a"), true);
    downloader->GetData(Record("b"), true);
    // The download stays open until Deliver, which is what gives the second request something to
    // share.
    EXPECT_TRUE(downloader->isDownloading);
    Deliver();
    EXPECT_EQ(seq, (std::vector<std::string>{"a 5", "b 5"}));
    EXPECT_EQ(Downloads(), 1u);
    EXPECT_FALSE(downloader->isDownloading);
    EXPECT_EQ(Prefs::data->division, 2);
    EXPECT_EQ(Prefs::data->divisionRoom, 5);
}

TEST_F(DivisionDataDownloaderTest, InTheIntervalTheCacheAnswersAtOnceAndAfterItADownloadRuns) {
    downloader->GetData(Record("a"), true);
    Deliver();
    // 10 s lies inside the 60 s refresh time, so no second download is due yet.
    SetNow(now + 10 * kSecond);
    downloader->GetData(Record("cached"), true);
    EXPECT_EQ(seq.back(), "cached 5");  // before GetData returned
    EXPECT_EQ(Downloads(), 1u);
    SetNow(now + 51 * kSecond);  // 61 s after the download started
    downloader->GetData(Record("again"), true);
    Deliver();
    EXPECT_EQ(seq.back(), "again 5");
    EXPECT_EQ(Downloads(), 2u);
}

TEST_F(DivisionDataDownloaderTest, WithoutARoomAJoinComesFirstAndAFailedJoinStillDownloads) {
    Prefs::data->divisionRoom = std::nullopt;
    rig->backend->On("OnJoinDivision").Fault();
    downloader->GetData(Record("a"), true);
    // Two deliveries are needed: one for the join's failure and one for the download that follows
    // it.
    Deliver();
    Deliver();
    EXPECT_EQ(Calls("OnJoinDivision").size(), 1u);
    EXPECT_EQ(seq, (std::vector<std::string>{"a 5"}));
    // The join failed, but the downloaded reply names room 5, and that puts the profile in a
    // division.
    EXPECT_TRUE(Prefs::data->IsInDivision());
}

TEST_F(DivisionDataDownloaderTest, WithoutARoomAndNoJoinOnlyTheDataIsDownloaded) {
    Prefs::data->divisionRoom = std::nullopt;
    downloader->GetData(Record("a"), false);
    Deliver();
    EXPECT_TRUE(Calls("OnJoinDivision").empty());
    EXPECT_EQ(seq, (std::vector<std::string>{"a 5"}));
}

TEST_F(DivisionDataDownloaderTest, AFailedDownloadKeepsTheProfileAndTheNextRequestTriesAgain) {
    downloader->GetData(Record("a"), true);
    Deliver();
    // The single fault lies over the reply scripted in SetUp, which answers again once the fault
    // is used up.
    rig->backend->On("OnGetDivisionData").Fault().Once();
    SetNow(now + 61 * kSecond);
    downloader->GetData(Record("b"), true);
    Deliver();
    EXPECT_EQ(seq.back(), "b task faulted");
    EXPECT_EQ(Prefs::data->division, 2);
    EXPECT_EQ(Prefs::data->divisionRoom, 5);
    // The failure does not hold the player's next refresh back for the interval.
    SetNow(now + 1 * kSecond);
    downloader->GetData(Record("c"), true);
    Deliver();
    EXPECT_EQ(seq.back(), "c 5");
    // One success, one failure and one retry; a missing retry would leave this at 2.
    EXPECT_EQ(Downloads(), 3u);
}

TEST_F(DivisionDataDownloaderTest, ACallbackThatAsksAgainIsServedByTheNextDownload) {
    // After a failure the next request downloads: the one made inside the callback.
    rig->backend->On("OnGetDivisionData").Fault().Once();
    downloader->GetData(
        [this](const DivisionReturnData& d) {
            seq.push_back("first " + d.error);
            // Asked while the failed download is still calling back: the new request must wait for
            // another download and not receive the same failure.
            downloader->GetData(Record("second"), true);
        },
        true);
    Deliver();
    Deliver();
    EXPECT_EQ(seq, (std::vector<std::string>{"first task faulted", "second 5"}));
    EXPECT_EQ(Downloads(), 2u);
}

TEST_F(DivisionDataDownloaderTest, ACacheOfAnotherSignedInUserIsNeverServed) {
    downloader->GetData(Record("a"), true);
    Deliver();
    // The clock has not moved, so by time alone the cache could still answer; the changed user id
    // is what forces the download.
    SignIn("u2");
    rig->backend->On("OnGetDivisionData").Reply(R"({"division":0,"position":-1,"divisionRoomId":9})");
    downloader->GetData(Record("other"), true);
    EXPECT_EQ(seq.size(), 1u);  // nothing served at once
    Deliver();
    EXPECT_EQ(seq.back(), "other 9");
    EXPECT_EQ(Downloads(), 2u);
}

TEST_F(DivisionDataDownloaderTest, ACallbackSubscribedTwiceRunsTwice) {
    auto callback = Record("x");
    // One subscription is made by hand and GetData brings the same callback again. Nothing merges
    // the two, so one download runs it twice.
    downloader->OnDownloadSuccess.Subscribe(callback);
    downloader->GetData(callback, true);
    Deliver();
    EXPECT_EQ(seq, (std::vector<std::string>{"x 5", "x 5"}));
}

struct ResetCase {
    const char* name;
    std::int64_t now;
    std::int64_t reset;
};
void PrintTo(const ResetCase& c, std::ostream* os) { *os << c.name; }

// Takes WithParamInterface and not TestWithParam, because the fixture already derives from
// testing::Test and a second such base would be ambiguous.
class ResetDateTest : public DivisionDataDownloaderTest, public ::testing::WithParamInterface<ResetCase> {};

TEST_P(ResetDateTest, TheResetIsTheFirstMondayMidnightAfterToday) {
    // Replaces the date that SetUp gave the clock.
    SetNow(GetParam().now);
    EXPECT_EQ(DivisionDataDownloader::GetResetDate().ticks(), GetParam().reset);
}

// 5 February 2024 is a Monday. At 10:00 that day its own midnight has passed, so the reset is the
// 12th; one minute before that midnight, on Sunday the 4th, it is still the 5th. 31 December 2024
// is a Tuesday, which leads across the year to 6 January.
INSTANTIATE_TEST_SUITE_P(
    Days, ResetDateTest,
    ::testing::Values(ResetCase{"a Wednesday at the end of January", Utc(2024, 1, 31, 15), Utc(2024, 2, 5)},
                      ResetCase{"a Monday morning waits a week", Utc(2024, 2, 5, 10), Utc(2024, 2, 12)},
                      ResetCase{"a Sunday a minute before midnight", Utc(2024, 2, 4, 23, 59),
                                Utc(2024, 2, 5)},
                      ResetCase{"the last day of a year", Utc(2024, 12, 31, 12), Utc(2025, 1, 6)}),
    testing_support::CaseName());

}  // namespace
