#pragma once

#include <optional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

namespace QEL::GoogleDriveAccess {
class AuthManager;
}

namespace QEL::GoogleDriveAccess::UI {

// The panel's sign-in block and test-load field. The status shows the state, and the
// seconds the token has left (never the token) or why the sign-in failed.
class Control : public engine::Behaviour {
public:
    engine::Handle<engine::Text> authButtonLabel;
    engine::Handle<engine::Text> authStatusLabel;
    engine::Handle<engine::Image> authBG;
    engine::Handle<engine::InputField> inputField;

    // What the last test load made of the table (one row a line), and its row count (none
    // when no table came back); neither is displayed.
    std::string lastTestLoadText;
    std::optional<int> lastTestLoadRows;

    void Awake() override;
    void Update() override { RefreshAuth(); }

    // The sign-in button.
    void AuthAction();
    // The test-load button: the table named in the field.
    void TestLoad();
    void RefreshAuth();

    // "Force reauth" while signed in with a token, else "Auth".
    static std::string ButtonText(const AuthManager& auth);
    // The state's name; with a token "\nExpiring in: " and the seconds left; for a failure
    // "\nReason:\n" and the reason, escaped.
    static std::string StatusText(const AuthManager& auth);
};

}  // namespace QEL::GoogleDriveAccess::UI
