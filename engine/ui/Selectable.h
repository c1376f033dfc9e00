#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ListenerList.h"

namespace engine {

class Graphic;
class Image;
class RectTransform;
class Sprite;
class Text;

// A control the player can use. It is interactable when its own flag and every canvas
// group above it allow it.
class Selectable : public Behaviour {
public:
    bool interactable() const { return interactable_; }
    void SetInteractable(bool v) { interactable_ = v; }
    bool IsInteractable() const;
    Graphic* targetGraphic() const { return targetGraphic_.Get(); }
    void SetTargetGraphic(Graphic* g) { targetGraphic_ = g; }
    RectTransform* rectTransform() const;

    // Could a player use this control now? Active, enabled, interactable, visible and
    // reachable by the pointer at its centre; the reason when not.
    UiResult CheckReachable() const;

private:
    bool interactable_ = true;
    Handle<Graphic> targetGraphic_;
};

class Button : public Selectable, public IPointerClickHandler {
public:
    ListenerList<> onClick;

    // A tap on the button as a player would make it: raises onClick only when the
    // button can be reached, and says why it was not pressed otherwise.
    UiResult Click();
    void OnPointerClick(PointerEventData& data) override;
};

class Toggle;

// At most one of its toggles is on (exactly one unless switching all off is allowed).
class ToggleGroup : public Behaviour {
public:
    bool allowSwitchOff() const { return allowSwitchOff_; }
    void SetAllowSwitchOff(bool v) { allowSwitchOff_ = v; }
    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    void SetAllTogglesOff(bool sendCallback = true);

    // Toggle use.
    void Register(Toggle& t);
    void Unregister(Toggle& t);
    void NotifyToggleOn(Toggle& t, bool sendCallback);

private:
    std::vector<Handle<Toggle>> toggles_;
    bool allowSwitchOff_ = false;
};

class Toggle : public Selectable, public IPointerClickHandler {
public:
    ListenerList<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    // Raises onValueChanged when the value changes.
    void SetIsOn(bool value);
    void SetIsOnWithoutNotify(bool value);
    ToggleGroup* group() const { return group_.Get(); }
    void SetGroup(ToggleGroup* group);
    // The checkmark: enabled while on.
    Graphic* graphic() const { return graphic_.Get(); }
    void SetGraphic(Graphic* g);

    UiResult Click();
    void OnPointerClick(PointerEventData& data) override;
    void OnDestroy() override;

    // Group use.
    void SetFromGroup(bool value, bool sendCallback) { Set(value, sendCallback, false); }

private:
    void Set(bool value, bool sendCallback, bool tellGroup);
    bool isOn_ = true;
    Handle<ToggleGroup> group_;
    Handle<Graphic> graphic_;
};

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Selectable, public IPointerDownHandler, public IDragHandler {
public:
    ListenerList<float> onValueChanged;

    float value() const { return value_; }
    // Clamped to the range (and rounded with whole numbers); raises onValueChanged on a change.
    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    float normalizedValue() const;
    void SetNormalizedValue(float v);
    float minValue() const { return minValue_; }
    float maxValue() const { return maxValue_; }
    void SetMinValue(float v);
    void SetMaxValue(float v);
    bool wholeNumbers() const { return wholeNumbers_; }
    void SetWholeNumbers(bool v);
    SliderDirection direction() const { return direction_; }
    void SetDirection(SliderDirection d) { direction_ = d; }

    // The player drags the handle to `value`.
    UiResult SlideTo(float value);
    void OnPointerDown(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;

private:
    void Set(float v, bool notify);
    void SetFromPointer(Vector2 screen);
    float ClampValue(float v) const;
    float value_ = 0.0f;
    float minValue_ = 0.0f;
    float maxValue_ = 1.0f;
    bool wholeNumbers_ = false;
    SliderDirection direction_ = SliderDirection::LeftToRight;
};

class Scrollbar : public Selectable, public IPointerDownHandler, public IDragHandler {
public:
    ListenerList<float> onValueChanged;

    // Kept in 0..1 (and on the steps when there are steps).
    float value() const { return value_; }
    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    float size() const { return size_; }
    void SetSize(float s);
    int numberOfSteps() const { return steps_; }
    void SetNumberOfSteps(int n) { steps_ = n < 0 ? 0 : n; }
    SliderDirection direction() const { return direction_; }
    void SetDirection(SliderDirection d) { direction_ = d; }

    UiResult SlideTo(float value);
    void OnPointerDown(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;

private:
    void Set(float v, bool notify);
    float value_ = 0.0f;
    float size_ = 0.2f;
    int steps_ = 0;
    SliderDirection direction_ = SliderDirection::LeftToRight;
};

class Dropdown : public Selectable, public IPointerClickHandler {
public:
    struct OptionData {
        std::string text;
        std::shared_ptr<Sprite> image;
    };
    ListenerList<int> onValueChanged;

    const std::vector<OptionData>& options() const { return options_; }
    void SetOptions(std::vector<OptionData> options);
    void AddOptions(const std::vector<std::string>& texts);
    void AddOptions(const std::vector<OptionData>& options);
    // Empties the list and selects the (now absent) first entry.
    void ClearOptions();

    int value() const { return value_; }
    // Clamped to the options; raises onValueChanged on a change.
    void SetValue(int v) { Set(v, true); }
    void SetValueWithoutNotify(int v) { Set(v, false); }
    // Writes the chosen option into the caption.
    void RefreshShownValue();
    Text* captionText() const { return captionText_.Get(); }
    void SetCaptionText(Text* t);
    Image* captionImage() const { return captionImage_.Get(); }
    void SetCaptionImage(Image* i);

    bool isExpanded() const { return expanded_; }
    void Show() { expanded_ = true; }
    void Hide() { expanded_ = false; }

    // The player opens the list and picks `index`.
    UiResult Choose(int index);
    void OnPointerClick(PointerEventData& data) override;

private:
    void Set(int v, bool notify);
    std::vector<OptionData> options_;
    int value_ = 0;
    bool expanded_ = false;
    Handle<Text> captionText_;
    Handle<Image> captionImage_;
};

class InputField : public Selectable, public IPointerClickHandler {
public:
    enum class ContentType { Standard, Autocorrected, IntegerNumber, DecimalNumber, Alphanumeric, Name,
                             EmailAddress, Password, Pin };
    ListenerList<const std::string&> onValueChanged;
    ListenerList<const std::string&> onEndEdit;
    ListenerList<const std::string&> onSubmit;

    const std::string& text() const { return text_; }
    // Raises onValueChanged on a change.
    void SetText(std::string t) { Set(std::move(t), true); }
    void SetTextWithoutNotify(std::string t) { Set(std::move(t), false); }
    // 0 means no limit; a limit counts characters (UTF-8 sequences), not bytes.
    int characterLimit() const { return characterLimit_; }
    void SetCharacterLimit(int n) { characterLimit_ = n < 0 ? 0 : n; }
    ContentType contentType() const { return contentType_; }
    void SetContentType(ContentType t) { contentType_ = t; }
    bool readOnly() const { return readOnly_; }
    void SetReadOnly(bool v) { readOnly_ = v; }
    bool isFocused() const { return focused_; }
    Text* textComponent() const { return textComponent_.Get(); }
    void SetTextComponent(Text* t);
    Graphic* placeholder() const { return placeholder_.Get(); }
    void SetPlaceholder(Graphic* g);

    // The player selects the field, types `text` in place of what was there and leaves it:
    // onValueChanged, then onEndEdit (and onSubmit when `submit`).
    UiResult Type(const std::string& text, bool submit = false);
    void OnPointerClick(PointerEventData& data) override;

private:
    void Set(std::string t, bool notify);
    std::string Filter(const std::string& t) const;
    void Refresh();
    std::string text_;
    int characterLimit_ = 0;
    ContentType contentType_ = ContentType::Standard;
    bool readOnly_ = false;
    bool focused_ = false;
    Handle<Text> textComponent_;
    Handle<Graphic> placeholder_;
};

}  // namespace engine
