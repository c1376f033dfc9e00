#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"

// The runner's command-line queue: what a player does during the run (`--press`, `--away`,
// `--call`, the duels), one item after another in command-line order. Each item starts once
// the one before it is done; the first starts before the first frame, and each waits for its
// own moment (a press until its control can be pressed, `--away` when first for 2 s of real
// time after the first scene, a call or a duel until the player is signed in). A new kind of
// item is a RunnerItem and a line in the table of RunnerQueue.cpp.
struct RunnerContext {
    engine::Engine& game;
    std::function<void(const std::string&)> say;
    // The calendar clock the game, its time service and its backend read.
    engine::TestUtcClock& utcClock;
    // Start-up's first scene after sign-in has loaded (or a boot scene without start-up),
    // at this real time of the engine.
    bool firstSceneLoaded = false;
    double firstSceneRealtime = 0.0;
    // How the player meets an ad: "watch" or "skip" (`--ad-user`).
    std::string adUser = "watch";
    // The run's duels, ridden from where the player stands back to the main menu, on the run's
    // own frames; their exit status (0 once back). Set when the mode is a duel.
    std::function<int()> rideDuels = nullptr;
    // The run's frame counter and its last frame, for an item that runs frames of its own
    // (the frame just run is counted once the item's turn returns).
    int* frame = nullptr;
    int lastFrame = 0;
    // An item could not go on: the queue stops there and the run ends with it pending.
    bool stopped = false;
};

class RunnerItem {
public:
    virtual ~RunnerItem() = default;
    // The option that made it ("--away").
    virtual const char* option() const = 0;
    // Once, when its turn comes; `first` when no item came before it.
    virtual void Begin(RunnerContext& context, bool first) = 0;
    // After each frame while it is its turn: true once it is done.
    virtual bool Advance(RunnerContext& context) = 0;
    // Why it is not done yet.
    virtual std::string Pending(const RunnerContext& context) const = 0;
};

class RunnerQueue {
public:
    void Add(std::unique_ptr<RunnerItem> item) { items_.push_back(std::move(item)); }
    bool done() const { return next_ >= items_.size(); }
    // Whether an item of this option is queued.
    bool Has(const char* option) const;
    // How many items of this option are queued.
    int Count(const char* option) const;
    // Where the first item of this option stands in the queue, -1 when there is none.
    int Position(const char* option) const;
    // The item whose turn it is; null once done.
    const RunnerItem* current() const { return done() ? nullptr : items_[next_].get(); }
    // The item added last; null when there is none.
    RunnerItem* last() { return items_.empty() ? nullptr : items_.back().get(); }

    // Before the first frame: the first item's turn begins.
    void Start(RunnerContext& context);
    // After each frame: the current item advances, and the next one begins as soon as the one
    // before it is done (in the same call); nothing more once an item stopped the run.
    void AfterFrame(RunnerContext& context);

private:
    std::vector<std::unique_ptr<RunnerItem>> items_;
    std::size_t next_ = 0;
    bool begun_ = false;
};

// One command-line option if it is a queue item: 0 when it is not, 1 when it was taken (its
// value too, by advancing `i`), -1 with `reason` when its value is missing or bad.
int ParseQueueOption(int argc, char** argv, int& i, RunnerQueue& queue, std::string& reason);

// The usage lines of the queue's items.
const char* QueueUsage();
