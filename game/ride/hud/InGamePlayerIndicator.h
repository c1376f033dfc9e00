#pragma once

#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/math/Vector2.h"
#include "game/services/localization/LocalizedLabels.h"

namespace engine {
class Canvas;
class GameObject;
class Image;
class RectTransform;
class Sprite;
class Text;
}  // namespace engine

class PlayerController;
struct Booster;
struct BoostersDataSO;

// One rider on the race overlay: a card (avatar, name, rank points, place, booster) and a
// marker that floats over the rider's bike on the screen. The opponent's marker also
// tells how far the opponent is from the player, and it never leaves the screen: sideways
// it stops at the edges, and while the opponent is behind it sits on the bottom edge.
class InGamePlayerIndicator : public engine::Behaviour {
public:
    // Set in the scene: this is the opponent's indicator (it hears the opponent's booster).
    bool isOpponent = false;

    // The floating marker: `indicatorRect` is the rectangle that moves (this object's own,
    // taken at creation when the scene leaves it unset) and `child` what it shows.
    engine::Handle<engine::GameObject> child;
    engine::Handle<engine::RectTransform> indicatorRect;
    engine::Handle<engine::RectTransform> canvasRect;
    engine::Handle<engine::Canvas> canvas;
    engine::Handle<engine::Image> imageAvatar;
    engine::Handle<engine::Image> imagePosition;
    engine::Handle<QEL::Localization::TMProLocalizedLabel> textDistance;

    // The card.
    engine::Handle<engine::GameObject> hudMainObject;
    engine::Handle<engine::Image> imageAvatarHud;
    engine::Handle<engine::Text> textName;
    engine::Handle<engine::Text> textPosition;
    engine::Handle<engine::Text> textRankPoints;
    engine::Handle<QEL::Localization::TMProLocalizedLabel> textBooster;
    engine::Handle<engine::Image> boosterIcon;
    // Shown while a booster is active.
    engine::Handle<engine::GameObject> boosterActive;
    std::shared_ptr<BoostersDataSO> boosterDataSo;

    engine::Handle<PlayerController> playerController;
    // -1 until a place is set; 0 first, 1 second.
    int position = -1;
    std::shared_ptr<engine::Sprite> positionSprite;
    std::string positionText;
    float distance = 0.0f;
    // The marker is shown.
    bool isActive = false;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // The rider of this indicator: the card gets its avatar, name and rank points and is
    // shown, with the marker; the place badge waits for a place.
    void Initialize(PlayerController& bike);
    void UpdatePosition(int position, std::shared_ptr<engine::Sprite> sprite, std::string positionText);
    // The opponent's distance to the player, metres.
    void UpdateDistance(float distance);

    // Marker follow speed: the share of the way covered per second of frame time.
    static constexpr float kFollowRate = 10.0f;

private:
    void OnBooster(const Booster* booster);
    void ShowMarker(bool shown);
    void MoveMarker(const PlayerController& bike);
    engine::Subscription playerBooster_;
    engine::Subscription opponentBooster_;
};

// Where the opponent's marker may stand on a canvas `canvasSize` large (its centre at the
// origin) for a marker `markerSize` large: x within the sides; while the opponent is
// second on the bottom edge, else between the bottom and the top less the marker's height.
engine::Vector2 ClampOpponentMarker(engine::Vector2 point, engine::Vector2 canvasSize,
                                    engine::Vector2 markerSize, bool opponentSecond);
