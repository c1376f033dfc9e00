#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "game/core/util/InternetTime.h"
#include "tests/support/EngineTest.h"
#include "tests/support/FakeTimeServer.h"

namespace {

struct Outcome {
    int calls = 0;
    std::optional<engine::DateTime> time;
    std::optional<std::string> failure;
    bool done() const { return calls > 0; }
};

class InternetTimeTest : public testing_support::EngineTest {
protected:
    void Configure(engine::EngineConfig& config) override { (void)config; }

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
        Step(3);
        EXPECT_EQ(out.calls, 1) << "exactly one callback";
        return out;
    }

    testing_support::FakeTimeServer server;
};

TEST_F(InternetTimeTest, AGoodReplyGivesLocalTimeInWholeSeconds) {
    server.Answer(R"({"ts":1500})");
    auto out = Ask();
    ASSERT_TRUE(out.time) << out.failure.value_or("");
    EXPECT_EQ(*out.time, engine::DateTime::FromUnixSeconds(1).ToLocalTime()) << "the 500 ms are dropped";

    server.Answer(R"({"ts":1767607200000.9,"zone":"ignored"})");
    out = Ask();
    ASSERT_TRUE(out.time) << out.failure.value_or("");
    EXPECT_EQ(out.time->ToUniversalTime(),
              *engine::DateTime::FromParts(2026, 1, 5, 10, 0, 0, 0, engine::DateTimeKind::Utc));
}

TEST_F(InternetTimeTest, RepliesWithoutANumericTimeAreFailuresNot1970) {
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
    Step(110);
    EXPECT_FALSE(out.done()) << "still inside the time-out";
    Step(20);
    ASSERT_TRUE(out.done());
    EXPECT_EQ(out.failure.value_or(""), "Error: Request timeout");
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
    EXPECT_EQ(refused.failure->rfind("Error: ", 0), 0u);
    EXPECT_GT(refused.failure->size(), std::string("Error: ").size());
}

// However long the transfer hangs on the wall clock, only the game's real-time clock ends
// it, always with the same text.
TEST_F(InternetTimeTest, OneTimeOutOnTheGamesClockWithOneText) {
    server.Hang();
    // A time-out far shorter than the frames below take on the wall clock.
    InternetTime::SetSettings({"127.0.0.1", server.port(), 0.002});
    clock().SetFrameDelta(0.0);
    Outcome out;
    InternetTime::GetTime([&](engine::DateTime) { ++out.calls; },
                          [&](std::string text) {
                              ++out.calls;
                              out.failure = std::move(text);
                          });
    ASSERT_TRUE(server.WaitForRequests(1));
    // The game's clock stands still: the request stays open, frame after frame.
    Step(2000);
    EXPECT_FALSE(out.done()) << out.failure.value_or("");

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

}  // namespace
