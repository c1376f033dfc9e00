#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/kordavin/RunnerQueue.h"
#include "engine/core/Event.h"

// `--press PATH`: presses the control at PATH as soon as a player could (`--press PATH:VALUE`
// sets a control instead, see PressValue.h). `--press @back`
// presses the device's back key once the first scene is there, and is done once the menu
// stack has answered it (or a second later, when nothing was there to close).
class PressItem final : public RunnerItem {
public:
    static constexpr const char* kOption = "--press";
    static constexpr const char* kBackKey = "@back";
    static constexpr int kBackAnswerFrames = 60;
    static std::unique_ptr<RunnerItem> Make(std::string_view value, std::string& reason);

    explicit PressItem(std::string path) : path_(std::move(path)) {}
    const char* option() const override { return kOption; }
    void Begin(RunnerContext& context, bool first) override;
    bool Advance(RunnerContext& context) override;
    std::string Pending(const RunnerContext& context) const override;

private:
    std::string path_;
    bool AdvanceBack(RunnerContext& context);

    bool backPressed_ = false;
    int framesSinceBack_ = 0;
    bool stackChanged_ = false;
    engine::Subscription stackChanges_;
};

// `--away FOR`: the player leaves for FOR. The game goes to the background (focus lost,
// paused) and no frame runs; the calendar clock jumps FOR ahead and the device shows the
// notifications that fell due; then the game comes back (resumed, focused).
class AwayItem final : public RunnerItem {
public:
    static constexpr const char* kOption = "--away";
    // When first: how long after the first scene the player leaves, in seconds of real time.
    static constexpr double kFirstDelaySeconds = 2.0;
    // The longest absence: ten years.
    static constexpr std::int64_t kMaxSeconds = 10LL * 365 * 24 * 3600;
    static std::unique_ptr<RunnerItem> Make(std::string_view value, std::string& reason);
    // Seconds of a text such as "90s", "30m" or "25h"; -1 when it is none or out of range.
    static std::int64_t ParseDuration(std::string_view text);

    AwayItem(std::string text, std::int64_t seconds) : text_(std::move(text)), seconds_(seconds) {}
    const char* option() const override { return kOption; }
    void Begin(RunnerContext& context, bool first) override;
    bool Advance(RunnerContext& context) override;
    std::string Pending(const RunnerContext& context) const override;

private:
    std::string text_;
    std::int64_t seconds_;
    bool first_ = false;
};
