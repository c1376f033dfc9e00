#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "app/kordavin/CallOperations.h"
#include "app/kordavin/RunnerQueue.h"

// `--call OPERATION[:ARGS]`: once the player is signed in, makes one backend operation as a
// screen would and prints its outcome and the balances after it. A call that fails is
// printed like any other outcome, and the run goes on.
class CallItem final : public RunnerItem {
public:
    static constexpr const char* kOption = "--call";
    static std::unique_ptr<RunnerItem> Make(std::string_view value, std::string& reason);

    CallItem(std::string text, CallStart start) : text_(std::move(text)), start_(std::move(start)) {}
    const char* option() const override { return kOption; }
    void Begin(RunnerContext&, bool) override {}
    bool Advance(RunnerContext& context) override;
    std::string Pending(const RunnerContext& context) const override;

private:
    struct Outcome {
        bool done = false;
        bool ok = false;
        std::string text;
    };
    std::string text_;
    CallStart start_;
    bool started_ = false;
    // Shared with the call's callbacks, which may come after the item is gone.
    std::shared_ptr<Outcome> outcome_ = std::make_shared<Outcome>();
};
