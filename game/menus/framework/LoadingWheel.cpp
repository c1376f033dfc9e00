/*
 * Makes one loading wheel reachable from anywhere: Awake stores it in a static slot, and
 * ShowInstance and HideInstance act on the wheel found there. With no live wheel these two log an
 * error and do nothing, while instance() returns null without logging.
 */
#include "game/menus/framework/LoadingWheel.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/StaticReset.h"

namespace {

engine::Handle<LoadingWheel>& Slot() {
    static engine::Handle<LoadingWheel> slot;
    return slot;
}
// Empties the slot when the engine resets its statics, so no handle carries over.
[[maybe_unused]] const bool resetRegistered = engine::RegisterStaticReset([] { Slot().Reset(); });

LoadingWheel* Live(const char* operation) {
    LoadingWheel* wheel = Slot().Get();
    if (!wheel)
        engine::Debug::LogError(std::string("[LoadingWheel] ") + operation + " without a loading wheel");
    return wheel;
}

}  // namespace

LoadingWheel* LoadingWheel::instance() { return Slot().Get(); }

void LoadingWheel::ShowInstance() {
    if (LoadingWheel* wheel = Live("Show")) wheel->Show();
}

void LoadingWheel::HideInstance() {
    if (LoadingWheel* wheel = Live("Hide")) wheel->Hide();
}

void LoadingWheel::Awake() {
    MenuBase::Awake();
    // A wheel that wakes later takes the slot over from an earlier one.
    Slot() = engine::Handle<LoadingWheel>(this);
}
