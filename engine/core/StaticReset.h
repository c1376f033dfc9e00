#pragma once

#include <functional>

namespace engine {

// Modules that keep state in statics (hubs, singletons, caches) register a reset
// here. Every Engine runs all resets when it starts and when it shuts down, so a
// fresh Engine never sees an earlier one's state.
//
//   static const bool registered = engine::RegisterStaticReset([] { hub = {}; });
bool RegisterStaticReset(std::function<void()> reset);
void RunStaticResets();

}  // namespace engine
