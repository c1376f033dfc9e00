/*
 * Turns three drop-down choices into a birth date. The lists are filled at start and may be
 * preselected from the configuration; on confirmation the choices are joined into one text and
 * parsed. A date before today goes to the ad helper and closes the window, while anything else
 * shows the error and leaves it open. Showing and hiding switch the root object and raise events
 * that all windows share.
 */
#include "game/ads/game/AgeTagWindow.h"

#include <optional>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/StaticReset.h"
#include "engine/format/DateTime.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/ads/mediation/AdHelper.h"
#include "game/ads/mediation/AgeTagManager.h"
#include "game/core/util/PrivacyPolicy.h"

namespace {

engine::Event<>& WindowShownEvent() {
    static engine::Event<> event;
    return event;
}
engine::Event<>& WindowClosedEvent() {
    static engine::Event<> event;
    return event;
}
// The events outlive any window, so a static reset has to drop their listeners.
[[maybe_unused]] const bool resetRegistered = engine::RegisterStaticReset([] {
    WindowShownEvent().Clear();
    WindowClosedEvent().Clear();
});

constexpr const char* kTag = "[AgeTagWindow] ";

// The numbers `from` to `to`, in two digits at least ("01").
std::vector<std::string> Numbers(int from, int to) {
    std::vector<std::string> out;
    // 9 becomes "09" and 10 stays "10", which fits the two-digit day and month of the date
    // pattern.
    for (int n = from; n <= to; ++n) out.push_back(n < 10 ? "0" + std::to_string(n) : std::to_string(n));
    return out;
}

// A missing list or a choice outside its options gives an empty text. The joined date then lacks a
// part, as in "-05-2000", and is refused by the parse.
std::string Option(const engine::Dropdown* list) {
    if (!list) return {};
    const auto& options = list->options();
    const int chosen = list->value();
    return chosen >= 0 && chosen < static_cast<int>(options.size())
               ? options[static_cast<std::size_t>(chosen)].text
               : std::string();
}

}  // namespace

engine::Event<>& AgeTagWindow::WindowShown() { return WindowShownEvent(); }
engine::Event<>& AgeTagWindow::WindowClosed() { return WindowClosedEvent(); }

const engine::Prefab* AgeTagWindow::Template() { return engine::FindPrefabResource(kTemplatePath); }

void AgeTagWindow::Start() { FillLists(); }

void AgeTagWindow::FillLists() {
    const int currentYear = engine::DateTime::Today().year();
    if (auto* d = day.Get()) d->AddOptions(Numbers(1, 31));
    if (auto* m = month.Get()) m->AddOptions(Numbers(1, 12));
    if (auto* y = year.Get()) {
        std::vector<std::string> years;
        // Newest year first, so an entry's index is its distance from the current year.
        for (int i = 0; i < kYearsListed; ++i) years.push_back(std::to_string(currentYear - i));
        y->AddOptions(years);
    }
    const auto& config = QEL::Ads::AgeTagManager::currentConfig;
    // Runs after the lists are filled, since a selection needs its options to exist.
    if (config.AutoComplete) Preselect(config.DefaultDate, currentYear);
}

void AgeTagWindow::Preselect(const std::string& defaultDate, int currentYear) {
    const std::optional<engine::DateTime> date =
        engine::DateTime::ParseExact(defaultDate, kDefaultDatePattern);
    // With 2024 as the current year, a default in 2000 gives index 24, the entry "2000". A future
    // year gives a negative index and is refused like a text that does not parse.
    const int yearIndex = date ? currentYear - date->year() : -1;
    if (!date || yearIndex < 0 || yearIndex >= kYearsListed) {
        // Nothing is chosen for the player rather than a date the configuration did not mean.
        engine::Debug::LogWarning(std::string(kTag) + "default date \"" + defaultDate +
                                  "\" is not a listed date in the form dd.MM.yyyy: nothing is preselected");
        return;
    }
    auto select = [](engine::Dropdown* list, int index) {
        if (!list) return;
        list->SetValue(index);
        list->RefreshShownValue();
    };
    // Days and months are listed from 1 but indexed from 0: day 15 is index 14.
    select(day.Get(), date->day() - 1);
    select(month.Get(), date->month() - 1);
    select(year.Get(), yearIndex);
}

void AgeTagWindow::Show() {
    if (auto* root = parent.Get()) root->SetActive(true);
    isShown = true;
    // Raised after the flag is set, and even when no root object is bound.
    WindowShown().Raise();
}

void AgeTagWindow::Hide() {
    if (auto* root = parent.Get()) root->SetActive(false);
    isShown = false;
    WindowClosed().Raise();
}

std::string AgeTagWindow::ChosenText() const {
    // The order and the dashes must match `pattern`, with which SetAge parses this text.
    return Option(day.Get()) + "-" + Option(month.Get()) + "-" + Option(year.Get());
}

void AgeTagWindow::SetAge() {
    const std::optional<engine::DateTime> date = engine::DateTime::ParseExact(ChosenText(), pattern);
    // The lists allow dates that do not exist, such as 31-02-2001; these fail the parse. Today
    // itself is refused, because the comparison is strict.
    if (date && *date < engine::DateTime::Today()) {
        QEL::Ads::AdHelper::SetAgeFilter(*date);
        Hide();
        return;
    }
    if (auto* label = error.Get()) label->SetText(kWrongDate);
    if (auto* shown = errorText.Get()) shown->SetActive(true);
    if (auto* prompt = firstText.Get()) prompt->SetActive(false);
}

void AgeTagWindow::PrivacyPolicy() { OpenPrivacyPolicy(kTag); }
