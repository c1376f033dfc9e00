/*
 * Builds the date-of-birth window in code and registers the recipe under the path that the
 * window's class names. Build puts the window component on the root, hangs a canvas with one
 * stretched panel below it, fills the panel through the small helpers, and then gives the
 * component handles to the parts it works with. Clicks travel back to that component through
 * listeners that look it up first. The panel is switched off as the last step, while the root is
 * left as it is.
 */
#include "content/prefabs/AgeTagCanvas.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiFactory.h"
#include "game/ads/game/AgeTagWindow.h"

namespace content {

namespace {

// Over the loading canvas (100) and the login popup (200): start-up waits on this window.
constexpr int kSortingOrder = 300;
constexpr float kTextSize = 32.0f;
const engine::Color kPanel(0.08f, 0.09f, 0.12f, 0.96f);
const engine::Color kLight(0.95f, 0.95f, 0.95f, 1.0f);
const engine::Color kErrorColour(0.95f, 0.3f, 0.25f, 1.0f);

// The cast is unchecked, so the component must sit on a UI object whose transform is a
// RectTransform. The images, buttons and texts passed here come from the UI factory.
engine::RectTransform& At(engine::Component& c, engine::Vector2 position) {
    auto& rect = static_cast<engine::RectTransform&>(c.transform());
    rect.SetAnchoredPosition(position);
    return rect;
}

engine::Text& Label(const char* name, engine::Transform& parent, std::string text, engine::Vector2 size,
                    engine::Color colour) {
    engine::Text& label = engine::ui::CreateText(name, parent, std::move(text), size);
    label.SetFontSize(kTextSize);
    label.SetAlignment(engine::TextAnchor::MiddleCenter);
    label.SetColor(colour);
    return label;
}

// A list showing its chosen option in its caption.
engine::Dropdown& List(const char* name, engine::Transform& parent, float x) {
    engine::Image& frame = engine::ui::CreateImage(name, parent, {180.0f, 70.0f});
    auto* list = frame.gameObject().AddComponent<engine::Dropdown>();
    list->SetTargetGraphic(&frame);
    engine::Text& caption = Label("Label", frame.transform(), {}, {170.0f, 60.0f}, {0.1f, 0.1f, 0.1f, 1.0f});
    list->SetCaptionText(&caption);
    At(frame, {x, 20.0f});
    return *list;
}

// The caption is 10 units smaller than the button each way. Buttons are 80 high, so the two placed
// at -120 and -240 stand 40 apart.
engine::Button& Action(const char* name, engine::Transform& parent, const char* caption, engine::Vector2 at) {
    engine::Button& button = engine::ui::CreateButton(name, parent, {360.0f, 80.0f});
    Label("Caption", button.transform(), caption, {340.0f, 70.0f}, {0.1f, 0.1f, 0.1f, 1.0f});
    At(button, at);
    return button;
}

void Build(engine::GameObject& root) {
    // The component sits on the root, not on the panel, so hiding the panel does not deactivate
    // the object that carries it.
    auto* window = root.AddComponent<AgeTagWindow>();
    engine::Canvas& canvas = engine::ui::CreateCanvas("Canvas", kSortingOrder);
    canvas.transform().SetParent(&root.transform(), false);
    engine::RectTransform& panel = engine::ui::CreateStretched("Window", canvas.transform());
    panel.gameObject().AddComponent<engine::Image>()->SetColor(kPanel);

    engine::Text& prompt =
        Label("FirstText", panel, "Please enter your date of birth", {900.0f, 80.0f}, kLight);
    At(prompt, {0.0f, 160.0f});
    // The error takes the prompt's exact place and size, so showing both at once would overlap
    // them. The outer rectangle is what gets switched on and off; the text inside it has its own
    // handle for its wording.
    engine::RectTransform& errorLine = engine::ui::CreateRect("ErrorText", panel, {900.0f, 80.0f});
    errorLine.SetAnchoredPosition({0.0f, 160.0f});
    engine::Text& error = Label("Error", errorLine, {}, {900.0f, 80.0f}, kErrorColour);
    errorLine.gameObject().SetActive(false);

    // The lists are 180 wide and 200 apart, which leaves gaps of 20. They get no options here.
    window->day = engine::Handle<engine::Dropdown>(&List("Day", panel, -200.0f));
    window->month = engine::Handle<engine::Dropdown>(&List("Month", panel, 0.0f));
    window->year = engine::Handle<engine::Dropdown>(&List("Year", panel, 200.0f));

    engine::Button& confirm = Action("ConfirmButton", panel, "Confirm", {0.0f, -120.0f});
    engine::Button& privacy = Action("PrivacyButton", panel, "Privacy policy", {0.0f, -240.0f});
    // The listeners keep a handle instead of the raw pointer and ask it at each click, so a click
    // does nothing once Get gives null.
    engine::Handle<AgeTagWindow> self(window);
    confirm.onClick.AddPersistentListener(*window, "SetAge", [self] {
        if (auto* w = self.Get()) w->SetAge();
    });
    privacy.onClick.AddPersistentListener(*window, "PrivacyPolicy", [self] {
        if (auto* w = self.Get()) w->PrivacyPolicy();
    });

    window->parent = engine::Handle<engine::GameObject>(&panel.gameObject());
    window->firstText = engine::Handle<engine::GameObject>(&prompt.gameObject());
    window->errorText = engine::Handle<engine::GameObject>(&errorLine.gameObject());
    window->error = engine::Handle<engine::Text>(&error);
    // Closed until the loader shows it.
    panel.gameObject().SetActive(false);
}

}  // namespace

void RegisterAgeTagCanvas() {
    engine::RegisterPrefabResource(AgeTagWindow::kTemplatePath, engine::Prefab{"AgeTagCanvas", Build, true});
}

}  // namespace content
