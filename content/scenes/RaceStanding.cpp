/*
 * Adds the race standing to a HUD canvas that already exists: a place text, and for each of the
 * two riders a marker and a card. Indicator builds one rider's pieces and stores them in an
 * InGamePlayerIndicator component, and BuildRaceStanding gives both components to the
 * PlayersIndicatorsController together with the clock's animator and the badge sprites. The badges
 * are looked up by name, so RegisterHudSprites has to run before this.
 */
#include "content/scenes/RaceStanding.h"

#include <string>

#include "content/scenes/HudLayout.h"
#include "content/scenes/RaceHud.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Assets.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"
#include "game/core/config/AssetLoader.h"
#include "game/core/config/PresentationAssets.h"
#include "game/ride/hud/HudTexts.h"
#include "game/ride/hud/InGamePlayerIndicator.h"
#include "game/ride/hud/PlayersIndicatorsController.h"
#include "game/ride/track/DirectionChecker.h"
#include "game/services/localization/LocalizedLabels.h"

namespace content {

namespace {

using namespace hud_layout;

// The same value as the margin in RaceHud.cpp, which keeps the place text as far from the top edge
// as the clock and the speed. Change the two together.
constexpr float kMargin = 80.0f;
constexpr engine::Vector2 kCardSize{560.0f, 120.0f};
constexpr engine::Vector2 kAvatarSize{100.0f, 100.0f};
constexpr engine::Vector2 kMarkerSize{200.0f, 130.0f};
constexpr float kCardTextSize = 30.0f;
constexpr float kPlaceTextSize = 56.0f;

// Offsets are taken from the parent's top left corner, so a piece further down has a more negative
// y.
engine::Text& CardText(const std::string& name, engine::Transform& parent, engine::Vector2 size,
                       engine::Vector2 at) {
    engine::Text& text = KitText(name, parent, size, kCardTextSize, engine::TextAnchor::MiddleLeft);
    PinAt(RectOf(text), {0.0f, 1.0f}, at);
    return text;
}

// A picture that the pointer passes through: the cards and markers never take a touch
// meant for the controls under them.
engine::Image& Picture(const std::string& name, engine::Transform& parent, engine::Vector2 size) {
    engine::Image& image = engine::ui::CreateImage(name, parent, size);
    image.SetRaycastTarget(false);
    return image;
}

// One rider's indicator: the marker that follows the bike and the card in the top left
// corner (the opponent's below the player's).
InGamePlayerIndicator& Indicator(const std::string& who, engine::Canvas& overlay, engine::Transform& standing,
                                 bool isOpponent, const std::shared_ptr<BoostersDataSO>& boosters) {
    engine::RectTransform& marker = engine::ui::CreateRect(who, standing, kMarkerSize);
    auto* indicator = marker.gameObject().AddComponent<InGamePlayerIndicator>();
    indicator->isOpponent = isOpponent;
    indicator->indicatorRect = &marker;
    indicator->canvas = &overlay;
    indicator->canvasRect = &RectOf(overlay);
    indicator->boosterDataSo = boosters;

    // The pictures sit on a child of their own, so they can be hidden without switching off the
    // object that carries the indicator component.
    engine::RectTransform& shown = engine::ui::CreateStretched("Marker", marker);
    indicator->child = &shown.gameObject();
    engine::Image& avatar = Picture("Avatar", shown, {80.0f, 80.0f});
    PinAt(RectOf(avatar), {0.5f, 1.0f}, {0.0f, 0.0f});
    indicator->imageAvatar = &avatar;
    engine::Image& badge = Picture("Place", shown, {48.0f, 48.0f});
    PinAt(RectOf(badge), {1.0f, 1.0f}, {0.0f, 0.0f});
    indicator->imagePosition = &badge;
    engine::Text& distance =
        KitText("Distance", shown, {200.0f, 44.0f}, kCardTextSize, engine::TextAnchor::MiddleCenter);
    PinAt(RectOf(distance), {0.5f, 0.0f}, {0.0f, 0.0f});
    indicator->textDistance = &Localized(distance);

    // The card hangs under the standing, not under the marker, so it keeps its corner when the
    // marker moves with the bike.
    engine::Image& card = Picture(who + "Card", standing, kCardSize);
    card.SetColor({0.0f, 0.0f, 0.0f, 0.45f});
    // The opponent's card goes one row lower: the player's y is -80 - 100 = -180, the opponent's
    // -180 - (120 + 40) = -340. The 100 leaves room for the place text above.
    const float row = isOpponent ? 1.0f : 0.0f;
    PinAt(RectOf(card), {0.0f, 1.0f}, {kMargin, -kMargin - 100.0f - row * (kCardSize.y + kMargin / 2.0f)});
    indicator->hudMainObject = &card.gameObject();
    engine::Image& face = Picture("Avatar", card.transform(), kAvatarSize);
    PinAt(RectOf(face), {0.0f, 0.5f}, {10.0f, 0.0f});
    indicator->imageAvatarHud = &face;
    // The avatar takes x from 10 to 110, so the texts begin at 120.
    indicator->textName = &CardText("Name", card.transform(), {300.0f, 40.0f}, {120.0f, -10.0f});
    indicator->textRankPoints = &CardText("RankPoints", card.transform(), {140.0f, 40.0f}, {120.0f, -60.0f});
    indicator->textPosition = &CardText("Position", card.transform(), {100.0f, 40.0f}, {440.0f, -10.0f});
    engine::Image& boosterIcon = Picture("BoosterIcon", card.transform(), {40.0f, 40.0f});
    PinAt(RectOf(boosterIcon), {0.0f, 1.0f}, {290.0f, -70.0f});
    indicator->boosterIcon = &boosterIcon;
    indicator->textBooster =
        &Localized(CardText("Booster", card.transform(), {220.0f, 40.0f}, {335.0f, -70.0f}));
    // The highlight is 8 units larger than the icon and starts 4 further left and 4 higher, so it
    // frames the icon evenly. It is created later and thus drawn over the icon, which shows
    // through its alpha of 0.6.
    engine::Image& active = Picture("BoosterActive", card.transform(), {48.0f, 48.0f});
    PinAt(RectOf(active), {0.0f, 1.0f}, {286.0f, -66.0f});
    active.SetColor({1.0f, 0.85f, 0.2f, 0.6f});
    indicator->boosterActive = &active.gameObject();
    return *indicator;
}

}  // namespace

void BuildRaceStanding(engine::Canvas& overlay, engine::Animator& clock) {
    engine::Transform& parent = overlay.transform();
    engine::ui::CreateRect("DirectionChecker", parent).gameObject().AddComponent<DirectionChecker>();

    engine::GameObject& standing = engine::ui::CreateStretched("Standing", parent).gameObject();
    auto* places = standing.AddComponent<PlayersIndicatorsController>();
    // One load serves both indicators, which share the same data object.
    auto boosters = AssetLoader::Load<BoostersDataSO>("Tuning/BoostersData");
    places->playerIndicator = &Indicator("Player", overlay, standing.transform(), false, boosters);
    places->opponentIndicator = &Indicator("Opponent", overlay, standing.transform(), true, boosters);
    engine::Text& place = KitText("Place", standing.transform(), {200.0f, 70.0f}, kPlaceTextSize,
                                  engine::TextAnchor::MiddleLeft);
    PinAt(RectOf(place), {0.0f, 1.0f}, {kMargin, -kMargin});
    places->textPositionOnGui = &place;
    places->timerTextAnimator = &clock;
    // The order matters: first place at index 0, second place at index 1.
    places->positionSprites = {engine::Assets::Find<engine::Sprite>(kFirstPlaceSprite),
                               engine::Assets::Find<engine::Sprite>(kSecondPlaceSprite)};
}

}  // namespace content
