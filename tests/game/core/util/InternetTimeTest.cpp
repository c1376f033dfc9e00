/*
 * Checks the client that asks a time server for the time and answers through one of two callbacks,
 * with a local time or with a text starting "Error: ". Ask sends one request over loopback and
 * runs frames until the answer is in, while the time-out tests move the game's clock themselves.
 * The later fixture repeats the exchange with the game's own service, which can follow the
 * engine's calendar. GetTime does not answer inside the call, so a test has to run frames before
 * it reads the outcome.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "game/core/util/InternetTime.h"
#include "sdk/timeservice/TimeService.h"
#include "tests/support/EngineTest.h"
#include "tests/support/FakeTimeServer.h"

namespace {

// Both callbacks raise the same counter, so a second answer of either kind shows up as a count
// above one.
struct Outcome {
    int calls = 0;
    std::optional<engine::DateTime> time;
    std::optional<std::string> failure;
    bool done() const { return calls > 0; }
};

class InternetTimeTest : public testing_support::EngineTest {
protected:
    void Configure(engine::EngineConfig& config) override { (void)config; }

    // Port 0 stands for the fixture's own server. The huge default time-out keeps the game's clock
    // from ending the request before the reply comes. The callbacks refer to a local variable, so
    // the answer has to arrive before this returns.
    Outcome Ask(double timeoutSeconds = 1e9, int port = 0) {
        InternetTime::SetSettings({"127.0.0.1", port ? port : server.port(), timeoutSeconds});
        Outcome out;
        InternetTime::GetTime(
            [&](engine::DateTime t) {
                ++out.calls;
                out.time = t;
            },
            [&](std::string text) {
                ++out.calls;
                out.failure = std::move(text);
            });
        EXPECT_FALSE(out.done()) << "never answered inside the call";
        // Frames are cheap; the loopback reply arrives within a few of them.
        engine().RunUntil([&] { return out.done(); }, 20'000'000);
        // A few more frames give an unwanted second callback the chance to arrive before the count
        // is checked.
        Step(3);
        EXPECT_EQ(out.calls, 1) << "exactly one callback";
        return out;
    }

    testing_support::FakeTimeServer server;
};

TEST_F(InternetTimeTest, AGoodReplyGivesLocalTimeInWholeSeconds) {
    // The reply is in Unix milliseconds: 1500 becomes second 1 of 1970 in UTC, which is then
    // turned into local time.
    server.Answer(R"({"ts":1500})");
    auto out = Ask();
    ASSERT_TRUE(out.time) << out.failure.value_or("");
    EXPECT_EQ(*out.time, engine::DateTime::FromUnixSeconds(1).ToLocalTime()) << "the 500 ms are dropped";

    // A fraction of a millisecond and unknown keys do not spoil the reply.
    server.Answer(R"({"ts":1767607200000.9,"zone":"ignored"})");
    out = Ask();
    ASSERT_TRUE(out.time) << out.failure.value_or("");
    EXPECT_EQ(out.time->ToUniversalTime(),
              *engine::DateTime::FromParts(2026, 1, 5, 10, 0, 0, 0, engine::DateTimeKind::Utc));
}

TEST_F(InternetTimeTest, RepliesWithoutANumericTimeAreFailuresNot1970) {
    // An empty body has its own text and the other bad bodies share one. 1e300 is a valid JSON
    // number, but far beyond any date.
    const std::pair<std::string, std::string> cases[] = {
        {"", "Error: config is empty"},
        {"{}", "Error: config is invalid"},
        {"the time is now", "Error: config is invalid"},
        {R"({"ts":"1500"})", "Error: config is invalid"},
        {R"({"ts":null})", "Error: config is invalid"},
        {R"({"ts":-5})", "Error: config is invalid"},
        {R"({"ts":1e300})", "Error: config is invalid"},
        {R"([{"ts":1500}])", "Error: config is invalid"},
    };
    for (const auto& [body, failure] : cases) {
        // Names the body in failures raised inside Ask as well, where it is otherwise unknown.
        SCOPED_TRACE(body);
        server.Answer(body);
        auto out = Ask();
        EXPECT_FALSE(out.time);
        EXPECT_EQ(out.failure.value_or(""), failure);
    }
}

TEST_F(InternetTimeTest, AHungServerEndsAtTheTimeOutAndARefusedConnectionReportsItsError) {
    server.Hang();
    InternetTime::SetSettings({"127.0.0.1", server.port(), 2.0});
    Outcome out;
    InternetTime::GetTime([&](engine::DateTime) { ++out.calls; },
                          [&](std::string text) {
                              ++out.calls;
                              out.failure = std::move(text);
                          });
    // At 1/60 s a frame, 110 frames are about 1.83 s, just inside the 2 s. The 20 frames that
    // follow bring it to about 2.17 s.
    Step(110);
    EXPECT_FALSE(out.done()) << "still inside the time-out";
    Step(20);
    ASSERT_TRUE(out.done());
    EXPECT_EQ(out.failure.value_or(""), "Error: Request timeout");
    // The server may answer now, but the request has already ended, so the count must stay at one.
    server.Release();
    Step(5);
    EXPECT_EQ(out.calls, 1);

    // Nothing listens on a port of a server that has gone.
    int closedPort = 0;
    {
        testing_support::FakeTimeServer gone;
        closedPort = gone.port();
    }
    auto refused = Ask(1e9, closedPort);
    ASSERT_TRUE(refused.failure);
    // Searching backwards from position 0 can only match at the start, which makes this a prefix
    // test. The rest of the text is only required to be non-empty.
    EXPECT_EQ(refused.failure->rfind("Error: ", 0), 0u);
    EXPECT_GT(refused.failure->size(), std::string("Error: ").size());
}

// However long the transfer hangs on the wall clock, only the game's real-time clock ends
// it, always with the same text.
TEST_F(InternetTimeTest, OneTimeOutOnTheGamesClockWithOneText) {
    server.Hang();
    // A time-out far shorter than the frames below take on the wall clock.
    InternetTime::SetSettings({"127.0.0.1", server.port(), 0.002});
    // With a frame time of zero the game's clock moves only through Advance.
    clock().SetFrameDelta(0.0);
    Outcome out;
    InternetTime::GetTime([&](engine::DateTime) { ++out.calls; },
                          [&](std::string text) {
                              ++out.calls;
                              out.failure = std::move(text);
                          });
    // Waits until the request has reached the server, so that the frames below run with a transfer
    // that is really open.
    ASSERT_TRUE(server.WaitForRequests(1));
    // The game's clock stands still: the request stays open, frame after frame.
    Step(2000);
    EXPECT_FALSE(out.done()) << out.failure.value_or("");

    // 1.5 ms lie inside the time-out of 2 ms; the further 1 ms below makes 2.5 ms and ends the
    // request.
    clock().Advance(0.0015);
    Step();
    EXPECT_FALSE(out.done()) << "still inside the time-out";
    clock().Advance(0.001);
    Step();
    ASSERT_TRUE(out.done());
    EXPECT_EQ(out.failure.value_or(""), "Error: Request timeout");
    server.Release();
    clock().SetFrameDelta(1.0 / 60.0);
    Step(5);
    EXPECT_EQ(out.calls, 1);
}

TEST_F(InternetTimeTest, NoConfiguredServiceFailsOnALaterFrame) {
    // An empty host and two texts that are not plain host names end alike. Two frames are far less
    // than the 10 s time-out, so this failure is not a time-out.
    for (std::string host : {std::string(), std::string("evil.example/../x"), std::string("a b")}) {
        InternetTime::SetSettings({host, 3000, 10.0});
        Outcome out;
        InternetTime::GetTime([&](engine::DateTime) { ++out.calls; },
                              [&](std::string text) {
                                  ++out.calls;
                                  out.failure = std::move(text);
                              });
        EXPECT_FALSE(out.done());
        Step(2);
        EXPECT_EQ(out.failure.value_or(""), "Error: no time service is configured") << host;
    }
}

// The game's time service on this machine, with the calendar held still so that the answered
// time is exact.
class InternetTimeServiceTest : public InternetTimeTest {
protected:
    void SetUp() override {
        InternetTimeTest::SetUp();
        // Game time stands still, so no time-out can fire while the tests wait for a reply.
        clock().SetFrameDelta(0.0);
        calendar().SetUtcNowTicks(start.ticks());
        // An offset that is not a whole number of hours makes a mix-up of UTC and local time show
        // in the minutes too.
        calendar().SetLocalOffsetMinutes(90);
    }
    // The cast to a reference throws if the engine runs with another kind of clock, instead of
    // giving null.
    engine::TestUtcClock& calendar() { return dynamic_cast<engine::TestUtcClock&>(engine().utcClock()); }

    // The 750 ms tell dropping from rounding: rounding would give second 59 instead of 58.
    const engine::DateTime start =
        *engine::DateTime::FromParts(2026, 12, 28, 5, 59, 58, 750, engine::DateTimeKind::Utc);
};

using sdk::timeservice::TimeService;

TEST_F(InternetTimeServiceTest, TheClientReadsTheEngineCalendarAsLocalTimeInWholeSeconds) {
    TimeService service;
    ASSERT_TRUE(service.bound());
    service.Follow(engine());

    auto out = Ask(1e9, service.port());
    ASSERT_TRUE(out.time) << out.failure.value_or("");
    EXPECT_EQ(*out.time,
              *engine::DateTime::FromParts(2026, 12, 28, 7, 29, 58, 0, engine::DateTimeKind::Local))
        << "UTC plus the device's 90 minutes, the 750 ms dropped";
    EXPECT_EQ(service.Requests(), 1);

    // A week on: the moved calendar moves the service's time.
    calendar().AdvanceSeconds(7 * 24 * 3600 + 0.5);
    // The service takes the calendar's time at the start of a frame; asking before one would
    // race the request against it.
    Step();
    out = Ask(1e9, service.port());
    ASSERT_TRUE(out.time) << out.failure.value_or("");
    // 58.75 s plus the extra half second is 59.25 s, so the answer shows 59, seven days later and
    // in the next year.
    EXPECT_EQ(out.time->ToUniversalTime(),
              *engine::DateTime::FromParts(2027, 1, 4, 5, 59, 59, 0, engine::DateTimeKind::Utc));
}

TEST_F(InternetTimeServiceTest, TwoServicesEachAnswerTheirOwnTime) {
    TimeService first;
    TimeService second;
    ASSERT_NE(first.port(), second.port());
    // These services are given fixed times instead of following the engine, so their answers can
    // differ.
    first.SetUnixMilliseconds(start.ToUnixMilliseconds());
    second.SetUnixMilliseconds(start.AddDays(1).ToUnixMilliseconds());

    auto a = Ask(1e9, first.port());
    auto b = Ask(1e9, second.port());
    ASSERT_TRUE(a.time && b.time);
    // Both times carry the same 750 ms, which are dropped from each, so the difference is exactly
    // one day.
    EXPECT_EQ(*b.time - *a.time, engine::TimeSpan::FromDays(1));
    EXPECT_EQ(first.Requests(), 1);
    EXPECT_EQ(second.Requests(), 1);
}

TEST_F(InternetTimeServiceTest, AStoppedServiceGivesTheFailurePath) {
    TimeService service;
    service.Follow(engine());
    // Read before Stop, so that the request goes to the port where the service was listening.
    const int port = service.port();
    service.Stop();

    auto out = Ask(1e9, port);
    EXPECT_FALSE(out.time);
    ASSERT_TRUE(out.failure);
    EXPECT_EQ(out.failure->rfind("Error: ", 0), 0u) << *out.failure;
    EXPECT_EQ(service.Requests(), 0);
}

}  // namespace
