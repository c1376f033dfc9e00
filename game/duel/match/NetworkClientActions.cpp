#include "game/duel/match/NetworkClientActions.h"

#include "engine/core/StaticReset.h"

namespace {
engine::Event<const std::string&>& SetNameEvent() {
    static engine::Event<const std::string&> event;
    return event;
}
[[maybe_unused]] const bool resetRegistered = engine::RegisterStaticReset([] { SetNameEvent().Clear(); });
}  // namespace

engine::Event<const std::string&>& NetworkClientActions::OnSetPlayerName() { return SetNameEvent(); }
