#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "game/core/util/PrivacyPolicy.h"

namespace engine {
class Dropdown;
class GameObject;
class Text;
struct Prefab;
}  // namespace engine

// The age window: asks once for the birth date, when the age gate is on and no age is
// stored, and turns it into the stored age and the ad content filter. The loader makes it
// from the template "AgeTagCanvas" and waits while it is shown.
class AgeTagWindow : public engine::Behaviour {
public:
    // The window's template among the resources.
    static constexpr const char* kTemplatePath = "AgeTagCanvas";
    static constexpr const char* kWrongDate = "Wrong date!";
    // The years listed: this year and the 150 before it.
    static constexpr int kYearsListed = 151;
    // The form of the configuration's default date.
    static constexpr const char* kDefaultDatePattern = "dd.MM.yyyy";
    // The project parameter holding the privacy policy's address (https only).
    static constexpr const char* kPrivacyPolicyParameter = ::kPrivacyPolicyParameter;

    static engine::Event<>& WindowShown();
    static engine::Event<>& WindowClosed();
    // The template, or null when the build has none.
    static const engine::Prefab* Template();

    // Designer settings, bound in the template.
    engine::Handle<engine::Dropdown> day;
    engine::Handle<engine::Dropdown> month;
    engine::Handle<engine::Dropdown> year;
    engine::Handle<engine::GameObject> parent;
    engine::Handle<engine::GameObject> firstText;
    engine::Handle<engine::GameObject> errorText;
    engine::Handle<engine::Text> error;

    bool isShown = false;
    std::string pattern = "dd-MM-yyyy";

    // Fills the lists, and chooses the configuration's default date when it asks for one.
    void Start() override;
    void Show();
    void Hide();
    // The confirm button: a real date before today becomes the stored age and the window
    // closes; anything else shows "Wrong date!" and the window stays.
    void SetAge();
    // The privacy button: opens the privacy policy in the system's browser.
    void PrivacyPolicy();

private:
    void FillLists();
    void Preselect(const std::string& defaultDate, int currentYear);
    std::string ChosenText() const;
};
