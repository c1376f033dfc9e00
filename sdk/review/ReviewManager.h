#pragma once

#include <memory>
#include <optional>
#include <string>

#include "sdk/auth/Scripted.h"

namespace sdk::review {

// The handle the store hands out for one review flow.
struct ReviewInfo {
    int id = 0;
};

// One asynchronous call of the review client: done on a later frame, then either an error
// text or (for a request) the handle. Copies share the one outcome; co_await a named one.
template <class T>
class ReviewOperation {
public:
    struct Outcome {
        bool done = false;
        std::string error;
        std::optional<T> result;
    };
    ReviewOperation() : outcome_(std::make_shared<Outcome>()) {}
    bool isDone() const { return outcome_->done; }
    // Empty without an error.
    const std::string& error() const { return outcome_->error; }
    const std::optional<T>& result() const { return outcome_->result; }
    const std::shared_ptr<Outcome>& outcome() const { return outcome_; }

private:
    std::shared_ptr<Outcome> outcome_;
};

struct NoResult {};

// Stand-in for the store's in-app review client. A request gives a handle; a launch with
// that handle may show the review sheet, which takes the application's focus while it is
// shown and gives it back when it closes. Each call completes on a later frame (after the
// scripted delay in real time) on the main thread. Tests script a refused request or
// launch, whether the store shows its sheet, and the delay. A launch without a handle the
// store refuses.
class ReviewManager {
public:
    ReviewManager() = default;

    ReviewOperation<ReviewInfo> RequestReviewFlow();
    ReviewOperation<NoResult> LaunchReviewFlow(const std::optional<ReviewInfo>& info);

    // ---- scripting and observing, shared by every client of this run (reset with the engine)
    static ScriptedOperation& request();
    static ScriptedOperation& launch();
    // Whether a launch shows the sheet (the store decides, and may not): shown by default.
    static void SetShowsSheet(bool shows);
    static int requestCalls();
    static int launchCalls();
    // How many times the sheet has appeared in this run.
    static int sheetsShown();
    static bool sheetOpen();
};

}  // namespace sdk::review
