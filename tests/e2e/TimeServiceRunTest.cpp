#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/kordavin/TimeServiceRun.h"
#include "engine/core/Clock.h"
#include "engine/format/DateTime.h"
#include "game/core/util/InternetTime.h"
#include "tests/support/EngineTest.h"

namespace {

// The runner's time service: started on a free port, followed by the game's calendar, and
// the address the game's internet-time client asks.
class TimeServiceRunTest : public testing_support::EngineTest {};

TEST_F(TimeServiceRunTest, TheGameAsksTheRunnersServiceForTheRunnersCalendar) {
    clock().SetFrameDelta(0.0);
    auto& calendar = dynamic_cast<engine::TestUtcClock&>(engine().utcClock());
    const auto start = *engine::DateTime::FromParts(2026, 12, 28, 6, 0, 0, 0, engine::DateTimeKind::Utc);
    calendar.SetUtcNowTicks(start.ticks());

    auto service = StartTimeService(engine());
    ASSERT_TRUE(service);
    EXPECT_EQ(InternetTime::settings().host, "127.0.0.1");
    EXPECT_EQ(InternetTime::settings().port, service->port());

    // Away for a day: the service tells the moved calendar.
    calendar.AdvanceSeconds(86'400.0);
    std::optional<engine::DateTime> time;
    std::optional<std::string> failure;
    InternetTime::GetTime([&](engine::DateTime t) { time = t; }, [&](std::string text) { failure = text; });
    engine().RunUntil([&] { return time || failure; }, 20'000'000);
    ASSERT_TRUE(time) << failure.value_or("");
    EXPECT_EQ(time->ToUniversalTime(), start.AddDays(1));
    EXPECT_EQ(service->Requests(), 1);
}

}  // namespace
