/*
 * Turns one --call value into a backend call and reports the answer. Make parses the value and
 * builds the CallStart without sending anything, so a wrong name or argument is refused there with
 * a reason. Advance is polled: it starts the call once, and returns true after the outcome and the
 * balances are printed. The answer travels from the callback to Advance through the shared
 * outcome.
 */
#include "app/kordavin/CallItem.h"

#include "engine/format/NumberFormat.h"
#include "game/core/data/Prefs.h"

namespace {
std::string Balances() {
    const auto& p = QEL::Firebase::Prefs::data;
    if (!p) return "balances: no profile";
    return "balances: soft " + engine::NumberFormat::ToString(p->soft) + ", hard " +
           engine::NumberFormat::ToString(p->hard) + ", boosters " + CountsText(p->boostersCount) +
           ", jump attempts " + std::to_string(p->jumpEventFreeAttempts) + " free and " +
           std::to_string(p->jumpEventBoughtAttempts) + " bought";
}
}  // namespace

std::unique_ptr<RunnerItem> CallItem::Make(std::string_view value, std::string& reason) {
    if (value.empty()) {
        reason = "--call needs an operation such as BuyBooster:0,1 (see --help)";
        return nullptr;
    }
    // Only the first colon splits, so the arguments may contain more of them. BuyBooster:0,1 gives
    // the name BuyBooster and the arguments 0,1; without a colon the whole value is the name.
    const std::size_t colon = value.find(':');
    const std::string_view name = value.substr(0, colon);
    const std::string_view arguments =
        colon == std::string_view::npos ? std::string_view() : value.substr(colon + 1);
    const CallOperation* operation = FindCallOperation(name);
    if (!operation) {
        reason = "--call: no operation '" + std::string(name) + "' (--help lists them)";
        return nullptr;
    }
    std::string why;
    CallStart start = operation->make(arguments, why);
    // An empty CallStart means the arguments were refused, and `why` then completes the sentence
    // begun here.
    if (!start) {
        reason = "--call " + std::string(name) + " " + why;
        return nullptr;
    }
    return std::make_unique<CallItem>(std::string(value), std::move(start));
}

bool CallItem::Advance(RunnerContext& context) {
    // A screen calls once the player is signed in and the first scene is up.
    if (!context.firstSceneLoaded || !QEL::Firebase::Prefs::data) return false;
    if (!started_) {
        // Set before the call, so that later polls cannot send it again. An answer that arrives
        // while start_ is still running is picked up by the test below in the same poll.
        started_ = true;
        context.say("call " + text_);
        start_([outcome = outcome_](bool ok, const std::string& text) {
            outcome->done = true;
            outcome->ok = ok;
            outcome->text = text;
        });
    }
    if (!outcome_->done) return false;
    context.say("call " + text_ + ": " + outcome_->text);
    context.say(Balances());
    return true;
}

std::string CallItem::Pending(const RunnerContext& context) const {
    // The conditions are tested in the order Advance waits for them, so the first one unmet is the
    // reason given.
    if (!context.firstSceneLoaded) return "--call " + text_ + " did not run: the first scene did not load";
    if (!started_) return "--call " + text_ + " did not run: no player signed in";
    return "--call " + text_ + " got no answer before the run ended";
}
