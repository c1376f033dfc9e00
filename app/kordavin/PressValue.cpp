/*
 * Sets one dropdown, slider or input field from a PATH:VALUE text. Make splits the text, and
 * Advance then looks the object up anew at each call and returns false until the control has
 * accepted the value. Each failed try past the first sighting leaves its reason in failure_, which
 * Pending prints if the run ends first.
 */
#include "app/kordavin/PressValue.h"

#include "engine/format/NumberFormat.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiFind.h"

namespace {

// The option of `list` that VALUE names: its index, else the first with that text; -1 for none.
int OptionIndex(const engine::Dropdown& list, const std::string& value) {
    const auto& options = list.options();
    // An index in range wins over a text. With options "10" and "20", the value "1" picks index 1,
    // while "20" is out of range as an index and is then found as a text, also giving 1.
    if (auto index = engine::NumberParse::Int(value);
        index && *index >= 0 && *index < static_cast<int>(options.size()))
        return *index;
    for (std::size_t i = 0; i < options.size(); ++i)
        if (options[i].text == value) return static_cast<int>(i);
    return -1;
}

}  // namespace

std::unique_ptr<RunnerItem> PressValueItem::Make(std::string_view value, std::string& reason) {
    // The split is at the last colon, so a path may contain colons but a value may not: "A:B:3"
    // gives the path "A:B" and the value "3".
    const auto colon = value.rfind(':');
    if (colon == std::string_view::npos || colon == 0 || colon + 1 >= value.size()) {
        reason = "--press PATH:VALUE needs an object path and a value";
        return nullptr;
    }
    return std::make_unique<PressValueItem>(std::string(value.substr(0, colon)),
                                            std::string(value.substr(colon + 1)));
}

void PressValueItem::Begin(RunnerContext&, bool) {}

bool PressValueItem::Advance(RunnerContext& context) {
    engine::GameObject* object = engine::FindByPath(path_);
    if (!object) {
        failure_ = "no object at the path";
        return false;
    }
    // Like a press: the control's behaviours have started before it is used.
    if (!seen_) {
        // The first call that finds the object gives up its turn, so the control is used on a
        // later call at the earliest.
        seen_ = true;
        return false;
    }
    engine::UiResult result;
    if (auto* list = object->GetComponent<engine::Dropdown>()) {
        const int index = OptionIndex(*list, value_);
        if (index < 0) {
            failure_ = "the dropdown has no option '" + value_ + "'";
            return false;
        }
        result = list->Choose(index);
    } else if (auto* slider = object->GetComponent<engine::Slider>()) {
        const auto number = engine::NumberParse::Float(value_);
        if (!number) {
            failure_ = "'" + value_ + "' is no number for a slider";
            return false;
        }
        result = slider->SlideTo(*number);
    } else if (auto* field = object->GetComponent<engine::InputField>()) {
        result = field->Type(value_, true);
    } else {
        failure_ = "no dropdown, slider or input field there";
        return false;
    }
    if (!result) {
        // A refusal by the control is not final: its reason is kept and the next call tries again.
        failure_ = result.reason;
        return false;
    }
    context.say("set: " + path_ + ":" + value_);
    return true;
}

std::string PressValueItem::Pending(const RunnerContext&) const {
    return "could not set '" + path_ + "' to '" + value_ + "': " + failure_;
}
