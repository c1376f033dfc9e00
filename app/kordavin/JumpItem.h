#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "app/kordavin/JumpDriver.h"
#include "app/kordavin/RunnerQueue.h"

// `--jump DIFFICULTY` as a queue item: once the player is signed in, one attempt of the jump
// event on that difficulty, played with the quality of `--qte` (perfect by default) back to
// the main menu. An attempt that does not end back in the main menu stops the run.
class JumpItem final : public RunnerItem {
public:
    static constexpr const char* kOption = "--jump";
    static constexpr const char* kQteOption = "--qte";
    static std::unique_ptr<RunnerItem> Make(std::string_view value, std::string& reason);

    explicit JumpItem(std::string difficulty) : difficulty_(std::move(difficulty)) {}
    const char* option() const override { return kOption; }
    void Begin(RunnerContext&, bool) override {}
    bool Advance(RunnerContext& context) override;
    std::string Pending(const RunnerContext& context) const override;

    JumpQte qte = JumpQte::Perfect;

private:
    std::string difficulty_;
    bool ridden_ = false;
};

// `--qte perfect|sloppy|miss` for the `--jump` just before it: 0 when the option is another,
// 1 when taken, -1 with `reason` when its value is bad or no `--jump` comes before it.
int ParseJumpQteOption(int argc, char** argv, int& i, RunnerQueue& queue, std::string& reason);
