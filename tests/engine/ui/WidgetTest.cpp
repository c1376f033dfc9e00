/*
 * Drives the UI widgets through their public calls and simulated pointer input, and compares
 * values, captions and the exact sequence of change events. The fixture builds one canvas on first
 * use and hangs each widget under it, so tests name just the widget they need. Listeners push into
 * local vectors, which lets a test prove both that an event came and that a silent or refused
 * change sent none. Pointer input is queued through InputSimulator and takes effect in the Step
 * that follows it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/Assets.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiFactory.h"
#include "tests/support/EngineTest.h"

namespace {

using namespace engine;

class WidgetTest : public testing_support::EngineTest {
protected:
    Canvas& canvas() {
        // Made on first request and then reused, so widgets of one test share a canvas and tests
        // that need none create none.
        if (!canvas_) canvas_ = &ui::CreateCanvas("Settings");
        return *canvas_;
    }
    template <class T>
    T& Widget(const std::string& name, Vector2 size = {300, 60}) {
        RectTransform& r = ui::CreateRect(name, canvas().transform(), size);
        // The Image and the widget sit on the same object, so the widget has a graphic beside it.
        // It is added first, before the widget component exists.
        r.gameObject().AddComponent<Image>();
        return *r.gameObject().AddComponent<T>();
    }
    Canvas* canvas_ = nullptr;
};

TEST_F(WidgetTest, SliderClampsRoundsAndNotifiesOnlyOnChange) {
    auto& slider = Widget<Slider>("Volume");
    std::vector<float> seen;
    slider.onValueChanged.AddListener([&](float v) { seen.push_back(v); });
    slider.SetValue(0.5f);
    slider.SetValue(0.5f);
    slider.SetValue(7.0f);
    slider.SetValueWithoutNotify(0.25f);
    slider.SetValue(std::numeric_limits<float>::quiet_NaN());
    // Five calls give two events: 0.5 is new, its repeat is no change, 7 is clamped to the maximum
    // 1, 0.25 is set silently, and NaN is refused and leaves 0.25 in place.
    EXPECT_EQ(seen, (std::vector<float>{0.5f, 1.0f}));
    EXPECT_FLOAT_EQ(slider.value(), 0.25f);

    slider.SetMaxValue(10.0f);
    slider.SetWholeNumbers(true);
    EXPECT_FLOAT_EQ(slider.value(), 0.0f);  // 0.25 rounds to 0
    // With a range of 0 to 10 and whole numbers on, 6.4 becomes 6, and the normalized value is 6 /
    // 10 = 0.6.
    EXPECT_TRUE(slider.SlideTo(6.4f).ok);
    EXPECT_FLOAT_EQ(slider.value(), 6.0f);
    EXPECT_FLOAT_EQ(slider.normalizedValue(), 0.6f);

    // Pressing at three quarters of its width sets it there.
    Rect r = slider.rectTransform()->screenRect();
    InputSimulator::PointerPress({r.x + r.width * 0.75f, r.center().y});
    Step();
    EXPECT_FLOAT_EQ(slider.value(), 8.0f);  // 7.5 rounds to even
    // The pointer is still down, so this is a drag: a tenth of the width on a range of 10 gives 1.
    InputSimulator::PointerMove({r.x + r.width * 0.1f, r.center().y});
    Step();
    EXPECT_FLOAT_EQ(slider.value(), 1.0f);
    InputSimulator::PointerRelease();
    Step();

    // A slider that is not interactable refuses the user's way of changing it and keeps the value
    // from the drag.
    slider.SetInteractable(false);
    EXPECT_FALSE(slider.SlideTo(3.0f).ok);
    EXPECT_FLOAT_EQ(slider.value(), 1.0f);
}

TEST_F(WidgetTest, TogglesInAGroupKeepOneOn) {
    auto* group = canvas().gameObject().AddComponent<ToggleGroup>();
    auto& low = Widget<Toggle>("Low");
    auto& high = Widget<Toggle>("High");
    // Both toggles start at the same place with a height of 60; moving one by 200 keeps either
    // from covering the other.
    high.rectTransform()->SetAnchoredPosition({0, 200});
    // A toggle starts on, so this one is switched off before it joins; the group then begins with
    // low alone on.
    high.SetIsOnWithoutNotify(false);
    low.SetGroup(group);
    high.SetGroup(group);
    std::vector<std::string> events;
    low.onValueChanged.AddListener([&](bool on) { events.push_back(std::string("low ") + (on ? "on" : "off")); });
    high.onValueChanged.AddListener([&](bool on) { events.push_back(std::string("high ") + (on ? "on" : "off")); });

    EXPECT_TRUE(high.Click().ok);
    // The toggle that loses its place reports before the one that was clicked, so a listener never
    // hears of two being on.
    EXPECT_EQ(events, (std::vector<std::string>{"low off", "high on"}));
    EXPECT_TRUE(high.Click().ok);  // the last one on stays on
    EXPECT_TRUE(high.isOn());
    // Once switching off is allowed, the same click that was without effect before turns the last
    // toggle off and leaves the group with none on.
    group->SetAllowSwitchOff(true);
    high.Click();
    EXPECT_FALSE(group->AnyTogglesOn());
}

TEST_F(WidgetTest, DropdownOptionsCaptionAndSilentSelection) {
    auto& dropdown = Widget<Dropdown>("Quality");
    Text& caption = ui::CreateText("Label", dropdown.transform());
    dropdown.SetCaptionText(&caption);
    std::vector<int> seen;
    dropdown.onValueChanged.AddListener([&](int v) { seen.push_back(v); });

    dropdown.ClearOptions();
    dropdown.AddOptions({"low", "mid", "high"});
    // Adding options to an empty list shows the first one at once, with no event, since index 0
    // was already the value.
    EXPECT_EQ(caption.text(), "low");
    dropdown.SetValueWithoutNotify(1);
    EXPECT_EQ(caption.text(), "mid");
    // Choose is the user's way and refuses an index outside the list, while SetValue clamps it: 99
    // becomes 2, which is already chosen, so seen holds a single 2.
    EXPECT_TRUE(dropdown.Choose(2).ok);
    EXPECT_FALSE(dropdown.Choose(3).ok);
    dropdown.SetValue(99);  // clamped to the last option, already chosen
    EXPECT_EQ(seen, (std::vector<int>{2}));
    EXPECT_EQ(caption.text(), "high");
    // Clearing the list puts the value back to 0 and empties the caption, so no text of a removed
    // option stays visible.
    dropdown.ClearOptions();
    EXPECT_EQ(dropdown.value(), 0);
    EXPECT_EQ(caption.text(), "");
}

TEST_F(WidgetTest, InputFieldFiltersLimitsAndReportsEditing) {
    auto& field = Widget<InputField>("Feedback");
    Text& shown = ui::CreateText("Text", field.transform());
    field.SetTextComponent(&shown);
    std::vector<std::string> events;
    field.onValueChanged.AddListener([&](const std::string& t) { events.push_back("changed " + t); });
    field.onEndEdit.AddListener([&](const std::string& t) { events.push_back("end " + t); });

    field.SetCharacterLimit(5);
    // The limit counts characters, not bytes: the five kept letters take six bytes in UTF-8, and
    // cutting at five bytes would lose the last letter.
    EXPECT_TRUE(field.Type("héllo world").ok);
    EXPECT_EQ(field.text(), "héllo");
    EXPECT_EQ(shown.text(), "héllo");
    field.SetContentType(InputField::ContentType::IntegerNumber);
    // The letter and the second minus are dropped, leaving -1234, which just fits the limit of 5.
    // The typed text replaces the earlier one instead of being added to it.
    field.Type("-12a3-4");
    EXPECT_EQ(field.text(), "-1234");
    EXPECT_EQ(events, (std::vector<std::string>{"changed héllo", "end héllo", "changed -1234", "end -1234"}));
    field.SetReadOnly(true);
    EXPECT_FALSE(field.Type("9").ok);
    field.SetContentType(InputField::ContentType::Pin);
    // Read-only stops typing but not the code's own setter. The Pin type masks what is shown, one
    // star for each character.
    field.SetTextWithoutNotify("12");
    EXPECT_EQ(shown.text(), "**");
}

TEST_F(WidgetTest, ImageSpritesByNameAndFill) {
    LogCapture log;
    Assets::Register<Sprite>("icon_gold", Sprite::Named("icon_gold", {64, 32}));
    Image& image = ui::CreateImage("Coin", canvas().transform());
    image.SetSprite("icon_gold");
    // An unknown name keeps the sprite already shown, and asking for it twice logs one warning, so
    // a screen that sets it repeatedly does not fill the log.
    image.SetSprite("icon_missing");
    image.SetSprite("icon_missing");
    EXPECT_EQ(image.spriteName(), "icon_gold");
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
    EXPECT_TRUE(log.Contains("icon_missing"));
    image.SetNativeSize();
    EXPECT_EQ(image.rectTransform()->rect().size(), Vector2(64, 32));

    image.SetFillAmount(1.2f);
    EXPECT_FLOAT_EQ(image.fillAmount(), 1.0f);
    image.SetFillAmount(-0.5f);
    EXPECT_FLOAT_EQ(image.fillAmount(), 0.0f);
    // Clamping holds 1.2 to 1 and -0.5 to 0, but NaN passes through it, unlike in the slider,
    // which refuses NaN.
    image.SetFillAmount(std::numeric_limits<float>::quiet_NaN());
    EXPECT_TRUE(std::isnan(image.fillAmount()));

    Text& label = ui::CreateText("Points", canvas().transform(), "<sprite=3> 120 <color=#F77903>a < b</color>");
    // The label keeps its text with the tags in it; plainText drops them, along with nothing else,
    // so the blank after the sprite tag and the lone < both stay.
    EXPECT_EQ(label.text(), "<sprite=3> 120 <color=#F77903>a < b</color>");
    EXPECT_EQ(label.plainText(), " 120 a < b");
}

}  // namespace
