/*
 * Starts the small HTTP time service on a local port and asks it for the time with real GET
 * requests. The time comes either from a value set by hand or from the engine's calendar, which
 * the service samples once a frame after Follow. The remaining tests cover separate ports,
 * stopping, and the rounding and text of the millisecond count. Requests need the engine to run,
 * so Get steps it until the answer is in.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Clock.h"
#include "engine/format/DateTime.h"
#include "engine/net/WebRequest.h"
#include "sdk/timeservice/TimeService.h"
#include "tests/support/EngineTest.h"

namespace {

using sdk::timeservice::TimeService;

// What one request came back with. The ok flag means that an HTTP status arrived at all, so a 404
// is still ok, while a refused connection leaves status 0 and a text in error.
struct Reply {
    bool ok = false;
    long status = 0;
    std::string contentType;
    std::string body;
    std::string error;
};

class TimeServiceTest : public testing_support::EngineTest {
protected:
    // The cast is to a reference, so an engine with another kind of calendar throws here instead
    // of giving null.
    engine::TestUtcClock& calendar() { return dynamic_cast<engine::TestUtcClock&>(engine().utcClock()); }

    // One GET of a path of the service, as any HTTP client would make it.
    Reply Get(int port, const std::string& path = TimeService::kPath) {
        auto request = engine::WebRequest::Get("http://" + std::string(TimeService::kHost) + ":" +
                                               std::to_string(port) + path);
        request.Send();
        engine().RunUntil([&] { return request.isDone(); }, 20'000'000);
        Reply reply;
        reply.status = request.responseCode();
        // Asks isDone again, so a wait that ended before the request did counts as a failure.
        reply.ok = request.isDone() && reply.status > 0;
        reply.contentType = request.GetResponseHeader("Content-Type");
        reply.body = request.text();
        reply.error = request.error();
        return reply;
    }
};

TEST_F(TimeServiceTest, AnswersTheTimeItIsGivenAsMillisecondsInJson) {
    TimeService service;
    ASSERT_TRUE(service.bound());
    // The count needs more than 32 bits and ends in 123, so a narrowed value or one cut to whole
    // seconds would show in the body.
    service.SetUnixMilliseconds(1'767'607'200'123);
    const Reply reply = Get(service.port());
    ASSERT_TRUE(reply.ok) << reply.error;
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.contentType, "application/json");
    EXPECT_EQ(reply.body, R"({"ts":1767607200123})");
    EXPECT_EQ(nlohmann::json::parse(reply.body)["ts"].get<std::int64_t>(), 1'767'607'200'123);
    EXPECT_EQ(service.Requests(), 1);

    const Reply other = Get(service.port(), "/system/other");
    EXPECT_EQ(other.status, 404) << "only the time path answers";
}

TEST_F(TimeServiceTest, FollowsTheEngineCalendarFrameByFrame) {
    TimeService service;
    ASSERT_TRUE(service.bound());
    // With a delta of 0 the calendar stands still while frames run. Get runs as many frames as the
    // request takes, and the expected time must not depend on that number.
    clock().SetFrameDelta(0.0);
    const auto at = *engine::DateTime::FromParts(2026, 3, 2, 9, 30, 15, 250, engine::DateTimeKind::Utc);
    calendar().SetUtcNowTicks(at.ticks());
    service.Follow(engine());
    const std::int64_t start = at.ToUnixMilliseconds();
    ASSERT_EQ(start, 1'772'443'815'250);
    EXPECT_EQ(service.unixMilliseconds(), start) << "taken at once";

    calendar().AdvanceSeconds(7 * 24 * 3600);
    EXPECT_EQ(service.unixMilliseconds(), start) << "a moved clock shows from the next frame";
    Step();
    EXPECT_EQ(service.unixMilliseconds(), start + 7LL * 24 * 3600 * 1000);
    const Reply reply = Get(service.port());
    ASSERT_TRUE(reply.ok) << reply.error;
    EXPECT_EQ(reply.body, TimeService::Body(start + 7LL * 24 * 3600 * 1000));

    clock().SetFrameDelta(0.5);
    // Two frames of 0.5 seconds add exactly 1000 milliseconds.
    Step(2);
    EXPECT_EQ(service.unixMilliseconds(), start + 7LL * 24 * 3600 * 1000 + 1000)
        << "the clock follows frames";
}

TEST_F(TimeServiceTest, TwoServicesListenOnTwoPorts) {
    TimeService first;
    TimeService second;
    ASSERT_TRUE(first.bound());
    ASSERT_TRUE(second.bound());
    EXPECT_NE(first.port(), second.port());
    first.SetUnixMilliseconds(1000);
    second.SetUnixMilliseconds(2000);
    EXPECT_EQ(Get(first.port()).body, R"({"ts":1000})");
    EXPECT_EQ(Get(second.port()).body, R"({"ts":2000})");
}

TEST_F(TimeServiceTest, AStoppedServiceAnswersNothingAndAFollowedEngineGoesOn) {
    auto service = std::make_unique<TimeService>();
    ASSERT_TRUE(service->bound());
    // Kept aside so that the same port can be asked after the stop.
    const int port = service->port();
    service->Follow(engine());
    service->Stop();
    service->Stop();  // a second stop is harmless
    const Reply refused = Get(port);
    EXPECT_FALSE(refused.ok) << "nobody listens on the port any more";
    EXPECT_FALSE(refused.error.empty());
    // Destroyed while the engine it followed lives on. If the engine still held its frame
    // callback, the steps below would call into a dead object.
    service.reset();
    Step(3);  // the engine no longer hands its time to a service that is gone
}

TEST_F(TimeServiceTest, ReadsTheCalendarInWholeMillisecondsRoundedDown) {
    // A tick is 100 nanoseconds, 10,000 to the millisecond. Times before 1970 must round down: -1
    // tick is -1 and -10,001 ticks are -2, where C++ integer division would give 0 and -1.
    const std::pair<std::int64_t, std::int64_t> cases[] = {
        {0, 0}, {9'999, 0}, {10'000, 1}, {-1, -1}, {-10'000, -1}, {-10'001, -2},
    };
    for (const auto& [ticksFromEpoch, milliseconds] : cases) {
        calendar().SetUtcNowTicks(engine::UtcClock::kUnixEpochTicks + ticksFromEpoch);
        EXPECT_EQ(TimeService::UnixMillisecondsOf(engine()), milliseconds) << ticksFromEpoch;
    }
}

// Body is static, so this needs no engine and no fixture.
TEST(TimeServiceBody, WritesWholeMillisecondsWithoutLocale) {
    // The long value is the last millisecond of the year 9999; it must come out without digit
    // grouping or an exponent.
    const std::pair<std::int64_t, const char*> cases[] = {
        {0, R"({"ts":0})"},
        {1'500, R"({"ts":1500})"},
        {253'402'300'799'999, R"({"ts":253402300799999})"},
        {-1, R"({"ts":-1})"},
    };
    for (const auto& [milliseconds, body] : cases)
        EXPECT_EQ(TimeService::Body(milliseconds), body) << milliseconds;
}

}  // namespace
