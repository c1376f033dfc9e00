#include "game/duel/match/NetworkClientActions.h"

#include "engine/core/StaticReset.h"

namespace {
engine::Event<const std::string&>& SetNameEvent() {
    static engine::Event<const std::string&> event;
    return event;
}
engine::Event<int, int>& JoinEvent() {
    static engine::Event<int, int> event;
    return event;
}
engine::Event<const std::string&>& PlayerLeftEvent() {
    static engine::Event<const std::string&> event;
    return event;
}
[[maybe_unused]] const bool resetRegistered = engine::RegisterStaticReset([] {
    SetNameEvent().Clear();
    JoinEvent().Clear();
    PlayerLeftEvent().Clear();
});
}  // namespace

engine::Event<const std::string&>& NetworkClientActions::OnSetPlayerName() { return SetNameEvent(); }
engine::Event<int, int>& NetworkClientActions::JoinGameRequested() { return JoinEvent(); }
engine::Event<const std::string&>& NetworkClientActions::OnPlayerLeftGame() { return PlayerLeftEvent(); }
