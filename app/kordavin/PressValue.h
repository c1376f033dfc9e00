#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "app/kordavin/RunnerQueue.h"

// `--press PATH:VALUE`: as a player would, as soon as the control at PATH can be used, chooses
// option VALUE of a dropdown (its index or its text), slides a slider to VALUE, or types VALUE
// into an input field (and leaves it). Prints "set: PATH:VALUE" once done.
class PressValueItem final : public RunnerItem {
public:
    static constexpr const char* kOption = "--press";
    // A PATH:VALUE text; none (and why) when either part is missing.
    static std::unique_ptr<RunnerItem> Make(std::string_view value, std::string& reason);

    PressValueItem(std::string path, std::string value) : path_(std::move(path)), value_(std::move(value)) {}
    const char* option() const override { return kOption; }
    void Begin(RunnerContext& context, bool first) override;
    bool Advance(RunnerContext& context) override;
    std::string Pending(const RunnerContext& context) const override;

private:
    std::string path_;
    std::string value_;
    std::string failure_ = "not there yet";
    // The control has been through a frame (its behaviours have started).
    bool seen_ = false;
};
