/*
 * Looks at the retention manager's last step at the start of a frame and turns the first outcome
 * that is final into one line for the callback. Until a callback is set, or after the line is
 * said, it does nothing.
 */
#include "app/kordavin/RetentionReport.h"

#include "engine/format/NumberFormat.h"
#include "game/services/analytics/RetentionManager.h"

void RetentionReport::OnFrameStart() {
    if (said_ || !say_) return;
    using Outcome = RetentionManager::Step::Outcome;
    const auto& step = RetentionManager::lastStep();
    const std::string day = "day " + engine::NumberFormat::ToString(step.day);
    switch (step.outcome) {
        // Still in progress: returning here leaves said_ false, so the next frame looks again.
        case Outcome::NotAsked:
        case Outcome::FetchingTime:
        case Outcome::WaitingForProfile:
            return;
        case Outcome::TimeFailed:
            say_("retention: no internet time (" + step.failure + "), no day counted");
            break;
        case Outcome::AlreadyReported:
            say_("retention: " + day + " already reported, nothing sent");
            break;
        case Outcome::Reported:
            say_("retention: " + day + ", " +
                 (step.eventName.empty() ? std::string("no event for that day") : step.eventName + " sent"));
            break;
    }
    said_ = true;
}
