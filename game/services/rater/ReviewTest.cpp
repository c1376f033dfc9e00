/*
 * Runs the review flow as a coroutine: request a handle, launch with it, then ask TopViewChecker
 * whether the review was seen on top. The answer ends in appReviewFounded, which decides whether
 * AppRaterController is told to fall back.
 */
#include "game/services/rater/ReviewTest.h"

#include "engine/core/Log.h"
#include "game/services/rater/AppRaterController.h"
#include "game/services/rater/TopViewChecker.h"

namespace QEL::Rater {

void ReviewTest::StartTest() {
    // Cleared before each run, or a success of an earlier one would suppress the fallback.
    appReviewFounded = false;
    StartCoroutine(Flow());
}

void ReviewTest::StartTopViewCheck() { TopViewChecker::StartTopViewCheck(); }
void ReviewTest::StopTopViewCheck() { TopViewChecker::StopTopViewCheck(); }

engine::Routine ReviewTest::Flow() {
    _reviewManager = std::make_unique<sdk::review::ReviewManager>();
    TopViewChecker::StartTopViewCheck();

    auto request = _reviewManager->RequestReviewFlow();
    co_await request;
    if (request.error().empty()) _playReviewInfo = request.result();

    if (_playReviewInfo) {
        auto launch = _reviewManager->LaunchReviewFlow(_playReviewInfo);
        co_await launch;
        // The handle serves one launch; the next run requests its own.
        _playReviewInfo.reset();
        // Asked while the check is still running, before the stop below.
        if (launch.error().empty()) appReviewFounded = TopViewChecker::AppReviewFounded();
    } else {
        engine::Debug::LogWarning("[Rater] no review handle: the review is not launched");
    }
    TopViewChecker::StopTopViewCheck();

    // Reached with false after a failed request, a failed launch or a sheet that was not seen.
    if (!appReviewFounded) AppRaterController::InAppReviewNotFound();
}

}  // namespace QEL::Rater
