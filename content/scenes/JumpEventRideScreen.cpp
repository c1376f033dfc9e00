/*
 * Builds two canvases, the ride screen and the tutorial popup drawn over it, and returns handles
 * to the widgets the ride drives. Both start in Screen, which gives a canvas its menu and a
 * stretched panel; the other helpers then hang widgets on that panel. The run-up bar and the tap
 * bar receive the same tuning object. The rating text template is registered before either bar
 * exists, so it is there when they spawn from it.
 */
#include "content/scenes/JumpEventRideScreen.h"

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiFactory.h"
#include "game/core/config/JumpAssets.h"
#include "game/core/util/TextIds.h"
#include "game/duel/jumpevent/ClickQteBar.h"
#include "game/duel/jumpevent/EventTutorialPopup.h"
#include "game/duel/jumpevent/QteText.h"
#include "game/duel/jumpevent/QteTexts.h"
#include "game/duel/jumpevent/SweetSpotBar.h"
#include "game/menus/framework/MenuBase.h"
#include "game/services/localization/LocalizedLabels.h"

namespace content {

namespace {

// Over the course, under the countdown.
constexpr int kRideScreenOrder = 20;
// The tutorial popup covers the ride screen.
constexpr int kTutorialOrder = 40;
// Serves as both the font size and the label's reference size in Readout, so the two stay equal.
constexpr float kReadoutSize = 48.0f;

// Returns the widget it was given, so that creating and placing can be chained in one expression.
template <class T>
T& At(T& widget, float x, float y) {
    engine::ui::RectOf(widget).SetAnchoredPosition({x, y});
    return widget;
}

// The menu sits on the canvas object and the panel is a child of it. Callers parent their widgets
// to the panel, so whatever is done to the panel reaches them all.
MenuBase& Screen(engine::Canvas& canvas) {
    canvas.gameObject().AddComponent<engine::CanvasGroup>();
    canvas.gameObject().AddComponent<engine::GraphicRaycaster>();
    auto* menu = canvas.gameObject().AddComponent<MenuBase>();
    engine::RectTransform& panel = engine::ui::CreateStretched("Panel", canvas.transform());
    menu->panel = engine::Handle<engine::GameObject>(&panel.gameObject());
    return *menu;
}

// The text is created empty; the label is given the text id and the display to write to.
engine::Handle<QEL::Localization::TMProLocalizedLabel> Readout(const char* name, engine::Transform& parent,
                                                               std::string_view id, float x, float y) {
    engine::Text& text = At(engine::ui::CreateText(name, parent, {}, {320.0f, 60.0f}), x, y);
    text.SetKind(engine::Text::Kind::TextKit);
    text.SetFontSize(kReadoutSize);
    auto* label = text.gameObject().AddComponent<QEL::Localization::TMProLocalizedLabel>();
    label->SetDisplay(&text);
    label->localizationId = id;
    label->referenceSize = kReadoutSize;
    return engine::Handle<QEL::Localization::TMProLocalizedLabel>(label);
}

// The fill amount has an effect only with the Filled type, so the type is set first. The bar
// starts full, at 1.0.
engine::Image& Fill(const char* name, engine::Transform& parent, engine::Vector2 size) {
    engine::Image& image = engine::ui::CreateImage(name, parent, size);
    image.SetType(engine::Image::Type::Filled);
    image.SetFillMethod(engine::Image::FillMethod::Horizontal);
    image.SetFillAmount(1.0f);
    return image;
}

// `y` is measured from the bar that is the parent, so the rating texts move with it.
QteTexts& Ratings(engine::Transform& parent, float y) {
    return *At(engine::ui::CreateRect("QteTexts", parent, {400.0f, 80.0f}), 0.0f, y)
                .gameObject()
                .AddComponent<QteTexts>();
}

SweetSpotBar& SweetSpot(engine::Transform& panel, const std::shared_ptr<JumpEventSO>& tuning) {
    engine::RectTransform& rect =
        At(engine::ui::CreateRect("SweetSpotBar", panel, {700.0f, 120.0f}), 0.0f, -380.0f);
    // The raycaster hits graphics, so this image gives the slider's rect an area that can be
    // touched.
    rect.gameObject().AddComponent<engine::Image>();
    auto* slider = rect.gameObject().AddComponent<engine::Slider>();
    slider->SetMinValue(0.0f);
    slider->SetMaxValue(1.0f);
    // The run-up starts in the middle of the 0 to 1 range, and no change event is sent for it.
    slider->SetValueWithoutNotify(0.5f);
    auto* bar = rect.gameObject().AddComponent<SweetSpotBar>();
    bar->jumpEventSO = tuning;
    bar->slider = engine::Handle<engine::Slider>(slider);
    bar->progressBar = engine::Handle<engine::Image>(&Fill("ProgressBar", rect, {700.0f, 40.0f}));
    bar->qteTexts = engine::Handle<QteTexts>(&Ratings(rect, 120.0f));
    // Read back from the slider rather than written again, so the two ranges agree; this must come
    // after the minimum and maximum are set.
    bar->sliderMinVal = slider->minValue();
    bar->sliderMaxVal = slider->maxValue();
    return *bar;
}

// Takes the same place and size as the run-up bar, so the two would overlap if both were shown at
// once.
ClickQteBar& LandQte(engine::Transform& panel, const std::shared_ptr<JumpEventSO>& tuning) {
    engine::RectTransform& rect =
        At(engine::ui::CreateRect("LandQte", panel, {700.0f, 120.0f}), 0.0f, -380.0f);
    auto* qte = rect.gameObject().AddComponent<ClickQteBar>();
    qte->jumpEventSO = tuning;
    qte->qteBar = engine::Handle<engine::Image>(&Fill("QteBar", rect, {700.0f, 40.0f}));
    qte->bar =
        engine::Handle<engine::RectTransform>(&engine::ui::CreateRect("PerfectMark", rect, {8.0f, 60.0f}));
    qte->qteTexts = engine::Handle<QteTexts>(&Ratings(rect, 120.0f));
    // The whole screen takes the tap while the bar runs. It lies behind the other widgets,
    // so that on the run-up the slider still takes the drags of its handle.
    engine::Button& tap = engine::ui::CreateButton("TapButton", panel, {1920.0f, 1080.0f});
    tap.transform().SetAsFirstSibling();
    // The listener holds a handle, not the pointer, so a tap after the bar is gone does nothing.
    engine::Handle<ClickQteBar> self(qte);
    tap.onClick.AddPersistentListener(*qte, "OnButtonClick", [self] {
        if (auto* q = self.Get()) q->OnButtonClick();
    });
    return *qte;
}

// At 0.45 alpha the course still shows through the red. The object starts inactive, so activating
// it is enough to show the vignette.
engine::GameObject& FailVignette(engine::Transform& panel) {
    engine::RectTransform& vignette = engine::ui::CreateStretched("EventFailVignette", panel);
    vignette.gameObject().AddComponent<engine::Image>()->SetColor(engine::Color(0.6f, 0.0f, 0.0f, 0.45f));
    vignette.gameObject().SetActive(false);
    return vignette.gameObject();
}

MenuBase& TutorialPopup() {
    engine::Canvas& canvas = engine::ui::CreateCanvas("JumpEventTutorialPopup", kTutorialOrder);
    MenuBase& popup = Screen(canvas);
    engine::Transform& panel = popup.panel->transform();
    At(engine::ui::CreateText("Title", panel, {}, {800.0f, 80.0f}), 0.0f, 300.0f);
    engine::Button& close =
        At(engine::ui::CreateButton("CloseButton", panel, {260.0f, 90.0f}), 0.0f, -300.0f);
    engine::Handle<MenuBase> self(&popup);
    close.onClick.AddPersistentListener(popup, "Hide", [self] {
        if (auto* p = self.Get()) p->Hide();
    });
    // Ticked: no tutorial from the next attempt on.
    engine::Image& box =
        At(engine::ui::CreateImage("DontShowToggle", panel, {60.0f, 60.0f}), -180.0f, -180.0f);
    auto* toggle = box.gameObject().AddComponent<engine::Toggle>();
    // The toggle shows its graphic while it is ticked. The 44-unit mark leaves 8 units free on
    // each side of the 60-unit box.
    toggle->SetGraphic(&engine::ui::CreateImage("Checkmark", box.transform(), {44.0f, 44.0f}));
    // With centred pivots the 320-unit label starts at 240 - 160 = 80 from the box's centre, which
    // is 50 units clear of the box's edge at 30.
    Readout("Label", box.transform(), TextId("jump_tutorial_dont_show"), 240.0f, 0.0f);
    popup.gameObject().AddComponent<EventTutorialPopup>()->tutorialToggle =
        engine::Handle<engine::Toggle>(toggle);
    return popup;
}

// The rating text the bars spawn: a label in the rating's colour.
void RegisterQteTextTemplate() {
    // The function fills the root it is handed, so the rating refers to the label on its own
    // object. Neither the wording nor the colour is set here; both are left to whoever spawns the
    // text.
    engine::RegisterPrefabResource(
        kQteTextTemplate,
        engine::Prefab{kQteTextTemplate, [](engine::GameObject& root) {
                           auto* text = root.AddComponent<engine::Text>();
                           text->SetFontSize(kReadoutSize);
                           auto* label = root.AddComponent<QEL::Localization::LocalizedLabel>();
                           label->SetDisplay(text);
                           auto* rating = root.AddComponent<QteText>();
                           rating->label = engine::Handle<QEL::Localization::LocalizedLabel>(label);
                       }});
}

}  // namespace

JumpEventRideScreen BuildJumpEventRideScreen(const std::shared_ptr<JumpEventSO>& tuning) {
    RegisterQteTextTemplate();
    engine::Canvas& canvas = engine::ui::CreateCanvas("JumpEventRideScreen", kRideScreenOrder);
    MenuBase& screen = Screen(canvas);
    engine::Transform& panel = screen.panel->transform();
    JumpEventRideScreen built;
    built.screen = engine::Handle<MenuBase>(&screen);
    built.speedText = Readout("SpeedText", panel, TextId("velocity_metric"), -700.0f, 440.0f);
    built.distanceText = Readout("DistanceText", panel, TextId("distance_metric"), 700.0f, 440.0f);
    // Siblings are drawn in order: made here, the vignette tints the two readouts but stays behind
    // both bars.
    built.failVignette = engine::Handle<engine::GameObject>(&FailVignette(panel));
    built.sweetSpotBar = engine::Handle<SweetSpotBar>(&SweetSpot(panel, tuning));
    built.landQte = engine::Handle<ClickQteBar>(&LandQte(panel, tuning));
    built.tutorial = engine::Handle<MenuBase>(&TutorialPopup());
    return built;
}

}  // namespace content
