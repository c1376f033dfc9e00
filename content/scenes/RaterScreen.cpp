/*
 * Builds the rating dialog as one canvas with a RaterController and three full-size windows under
 * a shared panel: question, feedback and claim. Small helpers create, place and label the pieces,
 * and each button forwards its click to a method of the controller. The builder only stores the
 * windows, the input field and the reward texts in the controller; it neither hides a window nor
 * fills in an amount.
 */
#include "content/scenes/RaterScreen.h"

#include <string>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiFactory.h"
#include "game/core/util/TextIds.h"
#include "game/menus/rater/RaterController.h"
#include "game/services/localization/LocalizedLabels.h"
#include "game/services/sound/ButtonClickFx.h"

namespace content {

namespace {

// Over the main screen and the booster offer, under the tooltip and the wheel.
constexpr int kRaterOrder = 30;
constexpr float kCaptionSize = 30.0f;
// The answers' buttons stand out of the window's white sheet.
const engine::Color kButtonColor(0.98f, 0.66f, 0.22f);

using engine::ui::RectOf;

// Returns the piece itself with its own type, so creating and placing fit into one expression.
template <class T>
T& At(T& piece, float x, float y) {
    RectOf(piece).SetAnchoredPosition({x, y});
    return piece;
}

// The text is created empty; the localized component next to it holds the id and gets the text as
// its display. The reference size has to match the font size, which the shared constant ensures.
void Label(const std::string& name, engine::Transform& parent, std::string_view id, float y) {
    engine::Text& text = At(engine::ui::CreateText(name, parent, {}, {600.0f, 60.0f}), 0.0f, y);
    text.SetKind(engine::Text::Kind::TextKit);
    text.SetFontSize(kCaptionSize);
    text.SetAlignment(engine::TextAnchor::MiddleCenter);
    auto* label = text.gameObject().AddComponent<QEL::Localization::TMProLocalizedLabel>();
    label->SetDisplay(&text);
    label->localizationId = id;
    label->referenceSize = kCaptionSize;
}

// A reward amount, filled in by the screen.
engine::Text& Amount(const std::string& name, engine::Transform& parent, float x) {
    engine::Text& text = At(engine::ui::CreateText(name, parent, {}, {200.0f, 60.0f}), x, 40.0f);
    text.SetFontSize(kCaptionSize);
    text.SetAlignment(engine::TextAnchor::MiddleCenter);
    return text;
}

// A button with its label, calling `action` on the screen.
template <class Action>
void ScreenButton(RaterController& screen, const std::string& name, engine::Transform& parent,
                  std::string_view id, float x, float y, const char* handler, Action action) {
    engine::Button& button = At(engine::ui::CreateButton(name, parent, {280.0f, 80.0f}), x, y);
    button.gameObject().AddComponent<ButtonClickFx>();
    // The cast yields null when the target graphic is missing or is no Image; the button then
    // keeps its colour.
    if (auto* image = dynamic_cast<engine::Image*>(button.targetGraphic())) image->SetColor(kButtonColor);
    Label("Label", button.transform(), id, 0.0f);
    // The handle stops a late click from reaching a destroyed screen. The handler string is only
    // passed along as the listener's name; the action decides what runs.
    engine::Handle<RaterController> self(&screen);
    button.onClick.AddPersistentListener(screen, handler, [self, action] {
        if (auto* s = self.Get()) action(*s);
    });
}

// Windows are appended in call order, so the question is index 0, the feedback 1 and the claim 2.
// Reordering the calls below changes these indices.
engine::RectTransform& Window(RaterController& screen, const std::string& name, engine::Transform& parent) {
    engine::RectTransform& window = engine::ui::CreateStretched(name, parent);
    window.gameObject().AddComponent<engine::Image>();
    screen.raterWindows.emplace_back(&window.gameObject());
    return window;
}

}  // namespace

void BuildRaterScreen() {
    engine::Engine::ConstructionScope built{engine::Engine::Current()};
    engine::Canvas& canvas = engine::ui::CreateCanvas("RaterScreen", kRaterOrder);
    canvas.gameObject().AddComponent<engine::CanvasGroup>();
    auto* screen = canvas.gameObject().AddComponent<RaterController>();
    engine::RectTransform& panel = engine::ui::CreateStretched("Panel", canvas.transform());
    screen->panel = engine::Handle<engine::GameObject>(&panel.gameObject());

    engine::RectTransform& question = Window(*screen, "Question", panel);
    Label("Title", question, TextId("rater_question"), 160.0f);
    // All three answers use the same handler name and differ in the number passed: 2 for High, 1
    // for Low, 0 for Later. At 100 units apart, buttons 80 high leave gaps of 20.
    ScreenButton(*screen, "High", question, TextId("rater_answer_high"), 0.0f, 40.0f, "RateAction",
                 [](RaterController& s) { s.RateAction(2); });
    ScreenButton(*screen, "Low", question, TextId("rater_answer_low"), 0.0f, -60.0f, "RateAction",
                 [](RaterController& s) { s.RateAction(1); });
    ScreenButton(*screen, "Later", question, TextId("rater_answer_later"), 0.0f, -160.0f, "RateAction",
                 [](RaterController& s) { s.RateAction(0); });

    engine::RectTransform& feedback = Window(*screen, "Feedback", panel);
    Label("Title", feedback, TextId("rater_feedback_title"), 200.0f);
    engine::GameObject& field =
        At(engine::ui::CreateRect("FeedbackInput", feedback, {640.0f, 240.0f}), 0.0f, 20.0f).gameObject();
    field.AddComponent<engine::Image>();
    auto* input = field.AddComponent<engine::InputField>();
    input->SetTextComponent(&engine::ui::CreateText("Text", field.transform(), {}, {620.0f, 220.0f}));
    screen->feedbackInput = engine::Handle<engine::InputField>(input);
    ScreenButton(*screen, "Send", feedback, TextId("rater_feedback_send"), 0.0f, -180.0f, "SubmitFeedback",
                 [](RaterController& s) { s.SubmitFeedback(); });

    engine::RectTransform& claim = Window(*screen, "Claim", panel);
    Label("Title", claim, TextId("rater_claim_title"), 160.0f);
    // The amounts are 220 apart and 200 wide, so they stand side by side with 20 between them.
    screen->textsHard.emplace_back(&Amount("RewardHard", claim, -110.0f));
    screen->textsSoft.emplace_back(&Amount("RewardSoft", claim, 110.0f));
    ScreenButton(*screen, "Claim", claim, TextId("rater_claim_button"), 0.0f, -120.0f, "ClaimReward",
                 [](RaterController& s) { s.ClaimReward(); });
}

}  // namespace content
