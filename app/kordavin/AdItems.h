#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "app/kordavin/RunnerQueue.h"
#include "engine/core/Event.h"

// `--ads mock`: the run is a development host, whose ad module is the mock. In its turn the
// player presses the first mock ad that shows: "Success" on a rewarded one ("Failure" with
// `--ad-user skip`), the whole screen on an interstitial. While no ad shows, once the first
// scene is up and slot 1's rewarded video is loaded, the player asks for it as a rewarded
// button would. Done once the ad has closed.
class MockAdItem final : public RunnerItem {
public:
    static constexpr const char* kOption = "--ads";
    static constexpr const char* kRewardedSlotAsked = "1";
    static std::unique_ptr<RunnerItem> Make(std::string_view value, std::string& reason);

    const char* option() const override { return kOption; }
    void Begin(RunnerContext& context, bool first) override;
    bool Advance(RunnerContext& context) override;
    std::string Pending(const RunnerContext& context) const override;

private:
    void Listen(RunnerContext& context);

    bool listening_ = false;
    bool asked_ = false;
    std::string pressed_;
    engine::SubscriptionBag outcomes_;
};

// `--birth-date DD-MM-YYYY`: when the age window shows, the player picks the day, the month
// and the year in its lists and presses its confirm button. A date the window refuses leaves
// it open with its error; a date the lists do not hold is never picked.
class BirthDateItem final : public RunnerItem {
public:
    static constexpr const char* kOption = "--birth-date";
    // The window's confirm button, as its template lays it out.
    static constexpr const char* kConfirmButton = "AgeTagCanvas(Clone)/Canvas/Window/ConfirmButton";
    static std::unique_ptr<RunnerItem> Make(std::string_view value, std::string& reason);

    BirthDateItem(std::string day, std::string month, std::string year)
        : day_(std::move(day)), month_(std::move(month)), year_(std::move(year)) {}
    const char* option() const override { return kOption; }
    void Begin(RunnerContext&, bool) override {}
    bool Advance(RunnerContext& context) override;
    std::string Pending(const RunnerContext& context) const override;

private:
    std::string day_, month_, year_;
    std::string problem_;
};

// `--ad-user USER`: how the player meets an ad, "watch" (to its end) or "skip". Returns 0
// when the option is not this one, 1 when taken, -1 with `reason` when its value is wrong.
int ParseAdUserOption(int argc, char** argv, int& i, std::string& adUser, std::string& reason);
// The usage lines of the ad options.
const char* AdItemsUsage();
