#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace engine {
class Sprite;
}

// What a rider's card on the race overlay shows of a rider. The name is shown as plain
// text, never as markup.
struct RiderCardInfo {
    std::string name;
    std::shared_ptr<engine::Sprite> avatar;
    int rankPoints = 0;
};

// The duel's side of the race overlay: the opponent of the running duel and the own
// avatar live with the duel flow, above the ride, which installs its source here.
class DuelCardSource {
public:
    virtual ~DuelCardSource() = default;
    // The opponent's name and avatar from the duel's opponent info, and the rank points of
    // the opponent's profile; none when no duel is running.
    virtual std::optional<RiderCardInfo> Opponent() const = 0;
    // The own avatar; none when there is none.
    virtual std::shared_ptr<engine::Sprite> PlayerAvatar() const = 0;
};

// The slots through which the layers above the ride reach the race overlay. Each engine
// starts with them empty; without a source the overlay logs what it could not show.
class RaceHudSources {
public:
    RaceHudSources() = delete;
    // The duel flow installs its source of the opponent card.
    static std::shared_ptr<DuelCardSource>& Duel();
    // The menus install what the restart button reloads: the scene name of the course
    // chosen in the main menu (empty when none is).
    static std::function<std::string()>& MapToLoad();
};
