/*
 * Builds the list of player actions from the command line and steps it once per frame.
 * ParseQueueOption finds the option in a table, lets that row's make function build the item and
 * appends it; Start and AfterFrame then drive the items through next_, which only moves forward.
 * An item gets Begin once and then Advance until it returns true. The lookups scan the whole list,
 * finished items included.
 */
#include "app/kordavin/RunnerQueue.h"

#include <string_view>

#include "app/kordavin/AdItems.h"
#include "app/kordavin/CallItem.h"
#include "app/kordavin/JumpItem.h"
#include "app/kordavin/QueueItems.h"
#include "app/kordavin/SecondNetworkItem.h"

namespace {

// Every kind of queue item: its option and how its value makes one.
struct ItemKind {
    const char* option;
    std::unique_ptr<RunnerItem> (*make)(std::string_view value, std::string& reason);
};

// MakeAdsItem can return two kinds of item for one option, and a SecondNetworkItem answers
// option() with "--ads second", so a lookup for it in the queue has to use that text.
constexpr ItemKind kKinds[] = {
    {PressItem::kOption, PressItem::Make},
    {AwayItem::kOption, AwayItem::Make},
    {MockAdItem::kOption, MakeAdsItem},
    {BirthDateItem::kOption, BirthDateItem::Make},
    {CallItem::kOption, CallItem::Make},
    {JumpItem::kOption, JumpItem::Make},
};

}  // namespace

// Compares the text, not the pointers: equal literals may sit at different addresses.
bool RunnerQueue::Has(const char* option) const {
    for (const auto& item : items_)
        if (std::string_view(item->option()) == option) return true;
    return false;
}

int RunnerQueue::Count(const char* option) const {
    int n = 0;
    for (const auto& item : items_)
        if (std::string_view(item->option()) == option) ++n;
    return n;
}

int RunnerQueue::Position(const char* option) const {
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (std::string_view(items_[i]->option()) == option) return static_cast<int>(i);
    return -1;
}

void RunnerQueue::Start(RunnerContext& context) {
    // AfterFrame calls this each time, so begun_ keeps the first item from beginning twice. An
    // empty queue leaves begun_ false.
    if (begun_ || done()) return;
    begun_ = true;
    items_[next_]->Begin(context, true);
}

void RunnerQueue::AfterFrame(RunnerContext& context) {
    Start(context);
    // Several short items can finish within one frame: when item 0 returns true, item 1 begins and
    // is advanced at once, and so on until one returns false. An item that sets stopped and
    // returns false keeps next_ on itself, so current() still names it.
    while (!done() && !context.stopped && items_[next_]->Advance(context)) {
        if (++next_ < items_.size()) items_[next_]->Begin(context, false);
    }
}

int ParseQueueOption(int argc, char** argv, int& i, RunnerQueue& queue, std::string& reason) {
    const std::string_view arg = argv[i];
    for (const ItemKind& kind : kKinds) {
        if (arg != kind.option) continue;
        // Whatever follows is taken as the value, even with a leading dash. With nothing left the
        // value is empty and i stays; the make function then decides whether that is an error.
        const std::string_view value = i + 1 < argc ? argv[++i] : "";
        auto item = kind.make(value, reason);
        if (!item) return -1;
        queue.Add(std::move(item));
        return 1;
    }
    return ParseJumpQteOption(argc, argv, i, queue, reason);
}

const char* QueueUsage() {
    return "what the player does, in the order given (each after the one before it):\n"
           "  --press PATH               press the button at PATH (\"Canvas/Panel/Button\") as soon as\n"
           "                             a player could; --press @back presses the back key\n"
           "  --press PATH:VALUE         choose option VALUE (its number or text) of the dropdown at\n"
           "                             PATH, slide the slider there to VALUE or type VALUE into the\n"
           "                             input field there\n"
           "  --away FOR                 leave the game for FOR (90s, 30m, 25h): it goes to the\n"
           "                             background, the clock jumps FOR ahead and the notifications\n"
           "                             that fell due show, then it comes back; when first, 2 s of\n"
           "                             real time after the first scene\n"
           "  --call OPERATION[:ARGS]    once signed in, make a backend operation as its screen would\n"
           "                             (BuyBooster:0,1) and print its outcome and the balances; a\n"
           "                             call that fails is printed and the run goes on\n"
           "  --duel, --duels N          the duels (see the modes) take their turn where the first of\n"
           "                             them stands: --call BuyBooster:0,0 --duel --call UseBooster:0\n"
           "                             buys, plays a duel, then uses; a duel that does not end back\n"
           "                             in the main menu ends the run\n"
           "  --jump DIFFICULTY          once signed in, one attempt of the jump event on DIFFICULTY\n"
           "                             (easy, medium, hard) back to the main menu; an attempt that\n"
           "                             does not end back in the main menu ends the run\n"
           "  --qte perfect|sloppy|miss  how the --jump before it meets the slider and the tap bar:\n"
           "                             in their windows, outside them, or in the slider's and no\n"
           "                             tap (default perfect)\n";
}
