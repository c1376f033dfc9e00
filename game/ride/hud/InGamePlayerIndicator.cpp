/*
 * Fills one rider's card and moves the marker that follows the rider's bike. Awake hides both and
 * subscribes to the booster events; Initialize then binds the bike and fills the card. From there
 * places and distances are pushed in from outside, while Update follows the bike by itself. The
 * bike handle drives the marker: it is hidden when the bike is gone and shown again when there is
 * one. The same class serves both riders, with isOpponent choosing the data source, the booster
 * event and the clamping.
 */
#include "game/ride/hud/InGamePlayerIndicator.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/format/NumberFormat.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "game/core/config/PresentationAssets.h"
#include "game/core/data/FbClientActions.h"
#include "game/core/data/Prefs.h"
#include "game/duel/match/NetworkClient.h"
#include "game/ride/bike/PlayerController.h"
#include "game/ride/camera/CameraController.h"
#include "game/ride/hud/HudTexts.h"
#include "game/ride/hud/RaceHudSources.h"

namespace {

void SetActive(const engine::Handle<engine::GameObject>& object, bool active) {
    if (engine::GameObject* o = object.Get()) o->SetActive(active);
}

// A null sprite leaves the picture the image already has.
void SetSprite(const engine::Handle<engine::Image>& image, std::shared_ptr<engine::Sprite> sprite) {
    if (engine::Image* i = image.Get(); i && sprite) i->SetSprite(std::move(sprite));
}

void SetSpriteNamed(const engine::Handle<engine::Image>& image, const SpriteName& name) {
    // An empty name is "no picture"; a name without a sprite is logged once by the lookup.
    if (engine::Image* i = image.Get(); i && !name.empty()) i->SetSprite(std::string_view(name));
}

}  // namespace

// For a 1000 x 600 canvas and a 100 x 80 marker, x runs from -450 to 450 and y from -300 to 220. A
// point at (700, 400) becomes (450, 220), or (450, -300) while the opponent is second. The max
// calls keep each lower bound at or below its upper one when the marker is larger than the canvas,
// which std::clamp requires.
engine::Vector2 ClampOpponentMarker(engine::Vector2 point, engine::Vector2 canvasSize,
                                    engine::Vector2 markerSize, bool opponentSecond) {
    const float side = std::max(0.0f, (canvasSize.x - markerSize.x) / 2.0f);
    const float bottom = -canvasSize.y / 2.0f;
    const float top = std::max(bottom, canvasSize.y / 2.0f - markerSize.y);
    return {std::clamp(point.x, -side, side), opponentSecond ? bottom : std::clamp(point.y, bottom, top)};
}

void InGamePlayerIndicator::Awake() {
    // If this object's transform is not a RectTransform the cast gives null, and MoveMarker then
    // does nothing.
    if (!indicatorRect) indicatorRect = dynamic_cast<engine::RectTransform*>(&transform());
    ShowMarker(false);
    SetActive(hudMainObject, false);
    // Puts the card into its state without a booster, so it does not wait for the first event to
    // get a text.
    OnBooster(nullptr);
    // Both are heard, each indicator keeping its own rider's: the scene may say which
    // rider this is after creation.
    playerBooster_ = FbClientActions::OnUseBooster.Subscribe(*this, [this](const Booster* booster) {
        if (!isOpponent) OnBooster(booster);
    });
    opponentBooster_ = FbClientActions::OnBotUseBooster.Subscribe(*this, [this](const Booster* booster) {
        if (isOpponent) OnBooster(booster);
    });
}

void InGamePlayerIndicator::OnDestroy() {
    playerBooster_.Reset();
    opponentBooster_.Reset();
}

void InGamePlayerIndicator::Initialize(PlayerController& bike) {
    // Bound before the early return below, because the places are worked out from this handle.
    // Update also shows the marker once it sees the bike, even when the card stays hidden.
    playerController = &bike;
    const auto& duel = RaceHudSources::Duel();
    std::optional<RiderCardInfo> rider;
    if (isOpponent) {
        if (duel) rider = duel->Opponent();
        if (!rider) {
            // The places still follow the bike; only the card has nothing to show.
            engine::Debug::Log("[InGamePlayerIndicator] no duel tells the opponent: no opponent card");
            return;
        }
        SetSprite(imageAvatar, rider->avatar);
        // Blanks the label until the first UpdateDistance, so no leftover text shows.
        if (auto* label = textDistance.Get()) label->RefreshExplicit(std::string());
    } else {
        if (!duel) engine::Debug::Log("[InGamePlayerIndicator] no duel gives the own avatar");
        const auto& profile = QEL::Firebase::Prefs::data;
        // Without a duel the avatar is null and the card keeps its current picture; without a
        // loaded profile the rank points are 0. This branch sets rider and the other returns when
        // it has none, so rider holds a value from here on.
        rider = RiderCardInfo{NetworkClient::PlayerName(), duel ? duel->PlayerAvatar() : nullptr,
                              profile ? profile->rankPoints : 0};
    }
    SetSprite(imageAvatarHud, rider->avatar);
    // Names come from other players: shown exactly as given, never read as markup.
    if (engine::Text* name = textName.Get()) name->SetText(engine::ui::EscapeRichText(rider->name));
    if (engine::Text* points = textRankPoints.Get())
        points->SetText(std::string(hud::kRankPointsIcon) +
                        engine::NumberFormat::ToString(rider->rankPoints));
    SetActive(hudMainObject, true);
    // Hidden until UpdatePosition brings the first place and turns it on.
    if (engine::Image* badge = imagePosition.Get()) badge->gameObject().SetActive(false);
    ShowMarker(true);
}

// A null sprite still shows the badge, with the picture it had before.
void InGamePlayerIndicator::UpdatePosition(int place, std::shared_ptr<engine::Sprite> sprite,
                                           std::string text) {
    position = place;
    positionSprite = std::move(sprite);
    positionText = std::move(text);
    if (engine::Image* badge = imagePosition.Get()) {
        if (positionSprite) badge->SetSprite(positionSprite);
        badge->gameObject().SetActive(true);
    }
    if (engine::Text* label = textPosition.Get()) label->SetText(positionText);
}

// Reads the place stored by UpdatePosition, so that call has to come first in a frame. With place
// 0, 12.34 m shows as \" + 12.3\" in red; with place 1, or -1 before any place is set, it shows as
// \"12.3\" in green.
void InGamePlayerIndicator::UpdateDistance(float d) {
    distance = d;
    auto* label = textDistance.Get();
    if (!label) return;
    const bool opponentLeads = position == 0;
    if (engine::Text* shown = label->display.Get())
        shown->SetColor(opponentLeads ? hud::kBehindColor : hud::kAheadColor);
    hud::ShowText(*label, hud::kDistanceText, {hud::DistanceText(d, opponentLeads)});
}

// Null means no booster is active. Without the icon data the picture is left alone, but the text
// still changes.
void InGamePlayerIndicator::OnBooster(const Booster* booster) {
    SetActive(boosterActive, booster != nullptr);
    const BoostersDataSO* icons = boosterDataSo.get();
    if (booster) {
        if (icons) SetSpriteNamed(boosterIcon, icons->GetBoosterBuyIcon(booster->id));
        if (auto* label = textBooster.Get()) hud::ShowText(*label, booster->translationId);
    } else {
        if (icons) SetSpriteNamed(boosterIcon, icons->emptyBoosterIcon);
        if (auto* label = textBooster.Get()) hud::ShowText(*label, hud::kNoBoosterText);
    }
}

void InGamePlayerIndicator::ShowMarker(bool shown) {
    isActive = shown;
    SetActive(child, shown);
}

// A frame that shows or hides the marker does not move it; movement resumes on the next frame.
void InGamePlayerIndicator::Update() {
    if (!CameraController::instance) return;
    const PlayerController* bike = playerController.Get();
    if (isActive && !bike)
        ShowMarker(false);
    else if (!isActive && bike)
        ShowMarker(true);
    else if (isActive && bike)
        MoveMarker(*bike);
}

void InGamePlayerIndicator::MoveMarker(const PlayerController& bike) {
    // Dereferences the camera controller unchecked, relying on the test at the top of Update.
    const engine::Camera* cam = CameraController::instance->cam.Get();
    engine::RectTransform* area = canvasRect.Get();
    engine::RectTransform* marker = indicatorRect.Get();
    if (!cam || !area || !marker) return;
    const engine::Transform* anchor = bike.avatarPositionTr.Get();
    const engine::Vector3 world = anchor ? anchor->position() : bike.transform().position();
    // A bike thrown out of the world leaves the marker where it was.
    if (!world.IsFinite()) return;
    const engine::Vector3 screen = cam->WorldToScreenPoint(world);
    if (!screen.IsFinite()) return;
    const engine::Canvas* overlay = canvas.Get();
    // An overlay canvas is laid out directly in screen space, so the conversion takes no camera
    // for it. A missing canvas is handled the same way.
    const engine::Camera* uiCamera =
        overlay && overlay->renderMode() != engine::RenderMode::ScreenSpaceOverlay ? overlay->worldCamera()
                                                                                   : nullptr;
    engine::Vector2 local;
    if (!engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(*area, {screen.x, screen.y},
                                                                          uiCamera, local))
        return;
    // Only the opponent's marker is held on the canvas; the own one may follow its bike past the
    // edges.
    if (isOpponent)
        local = ClampOpponentMarker(local, area->rect().size(), marker->rect().size(), position == 1);
    // Covers part of the remaining way, so the marker eases in: a 0.02 s frame moves it by a
    // fifth. From 0.1 s upwards the share is clamped to 1 and the marker lands on the target
    // instead of overshooting it.
    const float share = engine::Mathf::Clamp01(engine::Time::deltaTime() * kFollowRate);
    engine::Vector3 next = engine::Vector3::Lerp(marker->localPosition(), {local.x, local.y, 0.0f}, share);
    next.z = 0.0f;
    marker->SetLocalPosition(next);
}
