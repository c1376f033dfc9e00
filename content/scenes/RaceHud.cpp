/*
 * Draws the in-race overlay and makes the pictures it needs. RegisterHudSprites puts the badges,
 * booster icons and generated mud splashes into the asset registry under their names; BuildRaceHud
 * looks the splashes up by name, so registration has to come first. BuildRaceHud creates the
 * canvas from back to front and stores the speed, clock and warning in the UIController, whose
 * methods the three buttons call. It returns the canvas and the clock's animator for further
 * additions to the overlay.
 */
#include "content/scenes/RaceHud.h"

#include <cstdint>
#include <string>
#include <vector>

#include "content/scenes/HudLayout.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/render/Assets.h"
#include "engine/render/Settings.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiFactory.h"
#include "game/core/config/AssetLoader.h"
#include "game/core/config/PresentationAssets.h"
#include "game/ride/hud/DirtOnScreen.h"
#include "game/ride/hud/HudTexts.h"
#include "game/ride/hud/PostProcessController.h"
#include "game/ride/hud/UIController.h"
#include "game/services/localization/LocalizedLabels.h"

namespace content {

namespace {

using namespace hud_layout;

// From the screen's edges: the corners stay clear for the device's own round corners.
constexpr float kMargin = 80.0f;
constexpr int kHudOrder = 11;
// The size the overlay is laid out for; other screens scale it, between width and height.
constexpr engine::Vector2 kReferenceResolution{1920.0f, 1080.0f};
constexpr float kSpeedSize = 56.0f;
constexpr float kClockSize = 64.0f;
constexpr float kWarningSize = 80.0f;
constexpr engine::Vector2 kButtonSize{110.0f, 110.0f};
constexpr int kDirtPixels = 64;

// Slots count leftwards from the top right corner, one button width plus half a margin apart. Slot
// 0 sits at x = -80, slot 1 at -80 - (110 + 40) = -230 and slot 2 at -380, all at y = -80 - 84 =
// -164, which leaves room for the speed text above.
template <class Method>
void HudButton(const std::string& name, engine::Transform& parent, int slot, engine::Color color,
               UIController& ui, Method method) {
    engine::Button& button = engine::ui::CreateButton(name, parent, kButtonSize);
    PinAt(RectOf(button), {1.0f, 1.0f},
          {-kMargin - static_cast<float>(slot) * (kButtonSize.x + kMargin / 2.0f),
           -kMargin - kSpeedSize * 1.5f});
    if (auto* image = button.gameObject().GetComponent<engine::Image>()) image->SetColor(color);
    // The handle is resolved at each click, so a click that comes after the controller is gone
    // does nothing.
    engine::Handle<UIController> self(&ui);
    button.onClick.AddPersistentListener(ui, name, [self, method] {
        if (UIController* u = self.Get()) (u->*method)();
    });
}

// A splash of mud: a few brown blots, opaque at their centres and fading to their rims,
// on a clear square. Drawn from its own generator so the ride's random draws stay as they are.
std::shared_ptr<engine::Sprite> DirtSplash(int index) {
    auto texture = engine::Texture2D::Create(kDirtPixels, kDirtPixels, "dirt_" + std::to_string(index));
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(kDirtPixels * kDirtPixels * 4), 0);
    // The seed depends on the index alone, so splash 1 looks the same in every run. The product is
    // computed in int, which holds it for indices up to 127.
    std::uint32_t state = 2166136261u ^ static_cast<std::uint32_t>(index * 16777619);
    auto next = [&state](float lo, float hi) {
        // The unsigned state wraps around at 32 bits, which is well defined. Its upper 24 bits
        // divided by 2^24 give a fraction from 0 to just under 1, and a float holds 24 bits
        // exactly.
        state = state * 1664525u + 1013904223u;
        return lo + (hi - lo) * static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
    };
    for (int blot = 0; blot < 7; ++blot) {
        // Each draw advances the state, and the declarators run left to right, so changing this
        // order or adding a draw changes the blots that follow.
        const float cx = next(8.0f, 56.0f), cy = next(8.0f, 56.0f), r = next(4.0f, 14.0f);
        for (int y = 0; y < kDirtPixels; ++y)
            for (int x = 0; x < kDirtPixels; ++x) {
                const float dx = static_cast<float>(x) - cx, dy = static_cast<float>(y) - cy;
                const float d2 = (dx * dx + dy * dy) / (r * r);
                if (d2 >= 1.0f) continue;
                auto* px = &rgba[static_cast<std::size_t>((y * kDirtPixels + x) * 4)];
                // The fade is slow inside and steep near the rim: 230 at the centre, 215 halfway
                // out (d2 = 0.25), 79 at nine tenths of the radius (d2 = 0.81).
                const auto alpha = static_cast<std::uint8_t>(230.0f * (1.0f - d2 * d2));
                px[0] = 92;
                px[1] = 64;
                px[2] = 38;
                // Where blots overlap the stronger alpha wins, so the sum of several blots cannot
                // overflow the byte.
                if (alpha > px[3]) px[3] = alpha;
            }
    }
    texture->SetPixels(std::move(rgba));
    return engine::Sprite::Create(texture, engine::Rect(0.0f, 0.0f, kDirtPixels, kDirtPixels), {0.5f, 0.5f});
}

// An empty name, such as an unset icon in the tuning data, registers nothing.
void Named(const std::string& name) {
    if (!name.empty()) engine::Assets::Register(name, engine::Sprite::Named(name, {96.0f, 96.0f}));
}

}  // namespace

void RegisterHudSprites() {
    Named(kFirstPlaceSprite);
    Named(kSecondPlaceSprite);
    auto boosters = AssetLoader::Load<BoostersDataSO>("Tuning/BoostersData");
    if (boosters) {
        Named(boosters->emptyBoosterIcon);
        for (const SpriteName& name : boosters->BoostersBuyIcons) Named(name);
    }
    for (int i = 0; i < kDirtSplashCount; ++i) {
        auto splash = DirtSplash(i);
        // BuildRaceHud asks for "dirt_0" and so on, so the name given to the texture has to come
        // back as the sprite's name.
        engine::Assets::Register(splash->name(), splash);
    }
}

RaceHudParts BuildRaceHud(UIController& ui) {
    engine::Canvas& canvas = engine::ui::CreateCanvas("RaceHud", kHudOrder);
    auto* scaler = canvas.gameObject().AddComponent<engine::CanvasScaler>();
    scaler->uiScaleMode = engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = kReferenceResolution;
    scaler->matchWidthOrHeight = 0.5f;
    engine::Transform& hud = canvas.transform();

    // Dirt first, so that every other element is drawn over it.
    engine::Image& dirt = engine::ui::CreateImage("Dirt", hud);
    RectOf(dirt).StretchToParent();
    // White leaves the splash colours untinted, and alpha 0 keeps the picture invisible at the
    // start.
    dirt.SetColor({1.0f, 1.0f, 1.0f, 0.0f});
    dirt.SetRaycastTarget(false);
    auto* splashes = dirt.gameObject().AddComponent<DirtOnScreen>();
    splashes->dirtImage = &dirt;
    for (int i = 0; i < kDirtSplashCount; ++i)
        if (auto sprite = engine::Assets::Find<engine::Sprite>("dirt_" + std::to_string(i)))
            splashes->dirtSpriteList.push_back(sprite);

    engine::Text& speed = KitText("Speed", hud, {320.0f, 70.0f}, kSpeedSize, engine::TextAnchor::MiddleRight);
    PinAt(RectOf(speed), {1.0f, 1.0f}, {-kMargin, -kMargin});
    ui.speedText = &Localized(speed, hud::kVelocityText);

    engine::Text& clock =
        KitText("Clock", hud, {260.0f, 80.0f}, kClockSize, engine::TextAnchor::MiddleCenter);
    PinAt(RectOf(clock), {0.5f, 1.0f}, {0.0f, -kMargin});
    clock.SetText("00:00");
    ui.gameTime = &clock;
    auto* clockLook = clock.gameObject().AddComponent<engine::Animator>();

    engine::Text& warning =
        KitText("WrongWay", hud, {900.0f, 120.0f}, kWarningSize, engine::TextAnchor::MiddleCenter);
    warning.SetColor({1.0f, 0.2f, 0.1f, 1.0f});
    Localized(warning, "wrong_way");
    warning.gameObject().SetActive(false);
    ui.wrongWayInfo = &warning.gameObject();

    HudButton("ExitButton", hud, 0, {0.85f, 0.25f, 0.2f, 1.0f}, ui, &UIController::ButtonExit);
    HudButton("RestartButton", hud, 1, {0.95f, 0.75f, 0.2f, 1.0f}, ui, &UIController::ButtonRestart);
    HudButton("RestartBikeButton", hud, 2, {0.3f, 0.7f, 0.95f, 1.0f}, ui, &UIController::ButtonRestartBike);

    engine::GameObject& effects = engine::GameObject::Create("PostProcessing");
    auto* volume = effects.AddComponent<engine::PostProcessVolume>();
    effects.AddComponent<PostProcessController>()->volume = volume;
    return {canvas, *clockLook};
}

}  // namespace content
