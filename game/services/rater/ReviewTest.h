#pragma once

#include <memory>
#include <optional>

#include "engine/core/Routine.h"
#include "game/core/base/QelSingleton.h"
#include "sdk/review/ReviewManager.h"

namespace QEL::Rater {

// Runs the store's in-app review flow and tells the rater when its sheet did not appear.
// The top-view check runs from the start of the flow to its end, whatever path it takes;
// a flow whose request brought no handle is not launched: the fallback runs at once.
class ReviewTest : public QEL::Singleton<ReviewTest> {
public:
    void StartTest();
    // Forward to the plugin; nothing in the flow needs them.
    void StartTopViewCheck();
    void StopTopViewCheck();

    bool appReviewFounded = false;

private:
    engine::Routine Flow();

    std::unique_ptr<sdk::review::ReviewManager> _reviewManager;
    std::optional<sdk::review::ReviewInfo> _playReviewInfo;
};

}  // namespace QEL::Rater
