/*
 * Implements the interactive controls, each of which can be driven by pointer events, by setters
 * or by calls that act as a player would. The player-like calls first ask whether the control can
 * be reached and return the reason when it cannot; pointer handlers test only that it is enabled
 * and interactable. Value changes end in a private Set, which adjusts the value where the control
 * has limits, stops if nothing changed, stores it and then notifies. Toggles also pass through
 * their group, which switches the others off.
 */
#include "engine/ui/Selectable.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
UiSystem& Ui() { return Engine::Current().GetSystem<UiSystem>(); }

// The position of a screen point along a control's rectangle, 0 at its start, 1 at its end.
float AlongRect(const RectTransform* rt, Vector2 screen, SliderDirection d) {
    if (!rt) return 0.0f;
    Rect r = rt->screenRect();
    bool horizontal = d == SliderDirection::LeftToRight || d == SliderDirection::RightToLeft;
    float size = horizontal ? r.width : r.height;
    // A rectangle without length gives 0 instead of a division by zero.
    if (size <= 0.0f) return 0.0f;
    float t = horizontal ? (screen.x - r.xMin()) / size : (screen.y - r.yMin()) / size;
    t = Mathf::Clamp01(t);
    // On a rectangle from x = 100 to 300, a point at 250 gives 0.75 left to right and 0.25 right
    // to left.
    bool reversed = d == SliderDirection::RightToLeft || d == SliderDirection::TopToBottom;
    return reversed ? 1.0f - t : t;
}
}  // namespace

// --- Selectable ---

bool Selectable::IsInteractable() const {
    // The alive() test comes first so that a destroyed control never asks for its game object; its
    // own flag then decides alone.
    return interactable_ && (!alive() || CanvasGroup::EffectOn(gameObject()).interactable);
}

RectTransform* Selectable::rectTransform() const { return dynamic_cast<RectTransform*>(&transform()); }

UiResult Selectable::CheckReachable() const {
    if (!alive()) return UiResult::Fail("the control has been destroyed");
    // The control's own flag is reported here with its path, but only when it is active and
    // enabled; other cases are left to the UI system to explain.
    if (gameObject().activeInHierarchy() && isActiveAndEnabled() && !interactable_)
        return UiResult::FailAt(transform().GetPath(), " is not interactable");
    return Ui().CheckReachable(gameObject(), *this, true);
}

// --- Button ---

UiResult Button::Click() {
    UiResult r = CheckReachable();
    if (r) onClick.Invoke();
    return r;
}

void Button::OnPointerClick(PointerEventData&) {
    if (isActiveAndEnabled() && IsInteractable()) onClick.Invoke();
}

// --- Toggle and ToggleGroup ---

void Toggle::SetIsOn(bool value) { Set(value, true, true); }
void Toggle::SetIsOnWithoutNotify(bool value) { Set(value, false, true); }

// tellGroup is false when the group itself gives the order. That skips the guard for the last
// toggle and keeps the group from being notified again.
void Toggle::Set(bool value, bool sendCallback, bool tellGroup) {
    if (isOn_ == value) return;
    if (tellGroup && !value) {
        // The last toggle on in a group that needs one stays on.
        if (ToggleGroup* g = group_.Get(); g && !g->allowSwitchOff() && g->isActiveAndEnabled()) {
            auto on = g->ActiveToggles();
            // The request is dropped without an event, and Click still reports success.
            if (on.size() == 1 && on.front() == this) return;
        }
    }
    // Stored before the group is told, so listeners of the toggles being switched off already see
    // this one on. Its own event comes last, after the others have changed.
    isOn_ = value;
    if (Graphic* g = graphic_.Get()) g->SetEnabled(isOn_);
    if (tellGroup && isOn_)
        if (ToggleGroup* g = group_.Get()) g->NotifyToggleOn(*this, sendCallback);
    if (sendCallback) onValueChanged.Invoke(isOn_);
}

void Toggle::SetGroup(ToggleGroup* group) {
    if (ToggleGroup* old = group_.Get()) old->Unregister(*this);
    group_ = group;
    if (group) {
        group->Register(*this);
        // A toggle that joins while on wins: the members that were on are switched off, with their
        // callbacks.
        if (isOn_) group->NotifyToggleOn(*this, true);
    }
}

void Toggle::SetGraphic(Graphic* g) {
    graphic_ = g;
    if (g) g->SetEnabled(isOn_);
}

UiResult Toggle::Click() {
    UiResult r = CheckReachable();
    if (r) SetIsOn(!isOn_);
    return r;
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (isActiveAndEnabled() && IsInteractable()) SetIsOn(!isOn_);
}

void Toggle::OnDestroy() {
    if (ToggleGroup* g = group_.Get()) g->Unregister(*this);
}

void ToggleGroup::Register(Toggle& t) {
    Handle<Toggle> h(&t);
    // Registering twice keeps a single entry.
    if (std::find(toggles_.begin(), toggles_.end(), h) == toggles_.end()) toggles_.push_back(h);
}
void ToggleGroup::Unregister(Toggle& t) {
    std::erase_if(toggles_, [&](const Handle<Toggle>& h) { return h.Raw() == &t; });
}
void ToggleGroup::NotifyToggleOn(Toggle& on, bool sendCallback) {
    // Works on a copy because the callbacks may register or unregister toggles, which would
    // invalidate a loop over toggles_ itself.
    auto snapshot = toggles_;
    for (auto& h : snapshot)
        if (Toggle* t = h.Get(); t && t != &on && t->isOn()) t->SetFromGroup(false, sendCallback);
}
bool ToggleGroup::AnyTogglesOn() const { return !ActiveToggles().empty(); }
std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (const auto& h : toggles_)
        if (Toggle* t = h.Get(); t && t->isOn()) out.push_back(t);
    return out;
}
// Goes through SetFromGroup, so it switches off even the last toggle when allowSwitchOff_ is
// false.
void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
    auto snapshot = toggles_;
    for (auto& h : snapshot)
        if (Toggle* t = h.Get()) t->SetFromGroup(false, sendCallback);
}

// --- Slider ---

float Slider::ClampValue(float v) const {
    // NaN becomes the current value, which Set then treats as no change.
    if (std::isnan(v)) return value_;
    // Sorting the two limits lets a range with minimum above maximum still clamp properly.
    v = Mathf::Clamp(v, std::min(minValue_, maxValue_), std::max(minValue_, maxValue_));
    if (wholeNumbers_) v = Mathf::Round(v);
    return v;
}

void Slider::Set(float v, bool notify) {
    v = ClampValue(v);
    if (v == value_) return;
    value_ = v;
    if (notify) onValueChanged.Invoke(value_);
}

float Slider::normalizedValue() const {
    // An empty range has no position to report, so it counts as 0.
    if (Mathf::Approximately(minValue_, maxValue_)) return 0.0f;
    return Mathf::InverseLerp(minValue_, maxValue_, value_);
}

void Slider::SetNormalizedValue(float v) { SetValue(Mathf::Lerp(minValue_, maxValue_, v)); }

void Slider::SetMinValue(float v) {
    minValue_ = v;
    // Fits the current value to the new limit: in a range up to 10, raising the minimum to 5 moves
    // a value of 2 to 5 and raises the event.
    Set(value_, true);
}
void Slider::SetMaxValue(float v) {
    maxValue_ = v;
    Set(value_, true);
}
void Slider::SetWholeNumbers(bool v) {
    wholeNumbers_ = v;
    Set(value_, true);
}

UiResult Slider::SlideTo(float v) {
    // Must come first, since the failure below reads the transform.
    if (!alive()) return UiResult::Fail("the slider has been destroyed");
    UiResult r = interactable() ? Ui().CheckReachable(gameObject(), *this, true, true)
                                : UiResult::FailAt(transform().GetPath(), " is not interactable");
    if (r) SetValue(v);
    return r;
}

void Slider::SetFromPointer(Vector2 screen) {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    // The value follows the pointer's absolute position, so a press anywhere on the slider jumps
    // there and a drag needs no stored start.
    SetNormalizedValue(AlongRect(rectTransform(), screen, direction_));
}

void Slider::OnPointerDown(PointerEventData& d) { SetFromPointer(d.position); }
void Slider::OnDrag(PointerEventData& d) { SetFromPointer(d.position); }

// --- Scrollbar ---

void Scrollbar::Set(float v, bool notify) {
    if (std::isnan(v)) return;
    v = Mathf::Clamp01(v);
    // With 5 steps the positions are 0, 0.25, 0.5, 0.75 and 1, so 0.6 becomes round(2.4) / 4 =
    // 0.5. A single step is left unrounded, as it would divide by zero.
    if (steps_ > 1) v = Mathf::Round(v * static_cast<float>(steps_ - 1)) / static_cast<float>(steps_ - 1);
    if (v == value_) return;
    value_ = v;
    if (notify) onValueChanged.Invoke(value_);
}

void Scrollbar::SetSize(float s) { size_ = std::isnan(s) ? size_ : Mathf::Clamp01(s); }

UiResult Scrollbar::SlideTo(float v) {
    if (!alive()) return UiResult::Fail("the scrollbar has been destroyed");
    UiResult r = interactable() ? Ui().CheckReachable(gameObject(), *this, true, true)
                                : UiResult::FailAt(transform().GetPath(), " is not interactable");
    if (r) SetValue(v);
    return r;
}

void Scrollbar::OnPointerDown(PointerEventData& d) {
    if (isActiveAndEnabled() && IsInteractable()) SetValue(AlongRect(rectTransform(), d.position, direction_));
}
void Scrollbar::OnDrag(PointerEventData& d) { OnPointerDown(d); }

// --- Dropdown ---

void Dropdown::SetOptions(std::vector<OptionData> options) {
    options_ = std::move(options);
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    for (const auto& t : texts) options_.push_back({t, nullptr});
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<OptionData>& options) {
    options_.insert(options_.end(), options.begin(), options.end());
    RefreshShownValue();
}

void Dropdown::ClearOptions() {
    options_.clear();
    // Reset directly rather than through Set, so no onValueChanged is raised.
    value_ = 0;
    RefreshShownValue();
}

void Dropdown::Set(int v, bool notify) {
    int count = static_cast<int>(options_.size());
    // With 3 options an index of 7 becomes 2; with none the upper limit is held at 0 rather than
    // -1.
    v = Mathf::Clamp(v, 0, std::max(0, count - 1));
    if (v == value_) return;
    value_ = v;
    // The caption is updated first, so listeners see it already showing the new option.
    RefreshShownValue();
    if (notify) onValueChanged.Invoke(value_);
}

void Dropdown::RefreshShownValue() {
    // value_ may point at no option, as it does after ClearOptions; the caption is then blank and
    // the image disabled.
    const OptionData* shown =
        value_ >= 0 && value_ < static_cast<int>(options_.size()) ? &options_[static_cast<std::size_t>(value_)] : nullptr;
    if (Text* t = captionText_.Get()) t->SetText(shown ? shown->text : std::string());
    if (Image* i = captionImage_.Get()) {
        i->SetSprite(shown ? shown->image : nullptr);
        i->SetEnabled(shown && shown->image);
    }
}

void Dropdown::SetCaptionText(Text* t) {
    captionText_ = t;
    RefreshShownValue();
}
void Dropdown::SetCaptionImage(Image* i) {
    captionImage_ = i;
    RefreshShownValue();
}

UiResult Dropdown::Choose(int index) {
    UiResult r = CheckReachable();
    if (!r) return r;
    // Checked here because SetValue would quietly clamp a wrong index to an existing option.
    if (index < 0 || index >= static_cast<int>(options_.size())) {
        UiResult none = UiResult::FailAt(transform().GetPath(), " has no option ");
        none.reason += std::to_string(index);
        return none;
    }
    // Listeners of the change see the list expanded. Picking the option already selected opens and
    // closes the list without an event.
    Show();
    SetValue(index);
    Hide();
    return r;
}

void Dropdown::OnPointerClick(PointerEventData&) {
    if (isActiveAndEnabled() && IsInteractable()) expanded_ = !expanded_;
}

// --- InputField ---

namespace {
// Counts characters by skipping UTF-8 continuation bytes, those of the form 10xxxxxx, so a
// two-byte letter counts once.
std::size_t Utf8Length(const std::string& s) {
    std::size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}
std::string Utf8Prefix(const std::string& s, std::size_t chars) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
            // Cuts only where a new character starts, so no sequence is split: keeping 2
            // characters of "aéb" returns the 3 bytes of "aé".
            if (n == chars) return s.substr(0, i);
            ++n;
        }
    }
    return s;
}
}  // namespace

std::string InputField::Filter(const std::string& t) const {
    std::string out;
    switch (contentType_) {
        case ContentType::IntegerNumber:
            for (char c : t)
                if (std::isdigit(static_cast<unsigned char>(c)) || (c == '-' && out.empty())) out += c;
            break;
        case ContentType::DecimalNumber: {
            bool dot = false;
            for (char c : t) {
                if (std::isdigit(static_cast<unsigned char>(c)) || (c == '-' && out.empty())) {
                    // Only the first dot is kept, so "1.2.3" becomes "1.23".
                    out += c;
                } else if (c == '.' && !dot) {
                    dot = true;
                    out += c;
                }
            }
            break;
        }
        case ContentType::Pin:
            for (char c : t)
                if (std::isdigit(static_cast<unsigned char>(c))) out += c;
            break;
        case ContentType::Alphanumeric:
            for (char c : t)
                if (std::isalnum(static_cast<unsigned char>(c))) out += c;
            break;
        default: out = t; break;
    }
    // The limit applies after filtering, so dropped characters do not use it up.
    if (characterLimit_ > 0 && Utf8Length(out) > static_cast<std::size_t>(characterLimit_))
        out = Utf8Prefix(out, static_cast<std::size_t>(characterLimit_));
    return out;
}

void InputField::Set(std::string t, bool notify) {
    t = Filter(t);
    // Compares the filtered text: in an integer field, "12x" over "12" changes nothing and raises
    // no event.
    if (t == text_) return;
    text_ = std::move(t);
    Refresh();
    if (notify) onValueChanged.Invoke(text_);
}

void InputField::Refresh() {
    if (Text* t = textComponent_.Get()) {
        // Masked types show one star per character, not per byte; text_ keeps the real content.
        if (contentType_ == ContentType::Password || contentType_ == ContentType::Pin)
            t->SetText(std::string(Utf8Length(text_), '*'));
        else
            t->SetText(text_);
    }
    if (Graphic* p = placeholder_.Get()) p->SetEnabled(text_.empty());
}

void InputField::SetTextComponent(Text* t) {
    textComponent_ = t;
    Refresh();
}
void InputField::SetPlaceholder(Graphic* g) {
    placeholder_ = g;
    Refresh();
}

UiResult InputField::Type(const std::string& text, bool submit) {
    UiResult r = CheckReachable();
    if (!r) return r;
    // Read-only blocks typing alone; SetText still changes the field.
    if (readOnly_) return UiResult::FailAt(transform().GetPath(), " is read-only");
    focused_ = true;
    Set(text, true);
    focused_ = false;
    // Raised even when the text did not change, and passes the filtered text_ rather than the
    // argument. Focus is already cleared by then.
    onEndEdit.Invoke(text_);
    if (submit) onSubmit.Invoke(text_);
    return r;
}

void InputField::OnPointerClick(PointerEventData&) {
    if (isActiveAndEnabled() && IsInteractable()) focused_ = true;
}

}  // namespace engine
