/*
 * Drives the panel from two singletons: each update rewrites the sign-in labels from AuthManager,
 * and the buttons start a sign-in or a test load through TSVManager. A missing singleton or widget
 * makes the step do nothing.
 */
#include "game/services/sheets/ui/Control.h"

#include "game/services/sheets/auth/AuthManager.h"
#include "game/services/sheets/tsv/TSVManager.h"
#include "game/services/sheets/ui/RichTextEscape.h"
#include "game/services/sheets/util/ListExtensions.h"

namespace QEL::GoogleDriveAccess::UI {

void Control::Awake() { AuthManager::Create(); }

void Control::AuthAction() {
    if (AuthManager* auth = AuthManager::Instance()) auth->RequestAuth();
}

void Control::TestLoad() {
    TSVManager* manager = TSVManager::Instance();
    engine::InputField* field = inputField.Get();
    if (manager == nullptr || field == nullptr) return;
    // Cleared before loading, so a failed load does not leave the former table's result standing.
    lastTestLoadText.clear();
    lastTestLoadRows.reset();
    auto table = manager->LoadTSV(field->text());
    if (!table) return;
    lastTestLoadRows = table->Count();
    for (const Row& row : table->rows)
        lastTestLoadText += ListExtensions::ToPrintableString(row.Values()) + "\n";
}

std::string Control::ButtonText(const AuthManager& auth) {
    return auth.IsTokenValid() ? "Force reauth" : "Auth";
}

std::string Control::StatusText(const AuthManager& auth) {
    std::string text(AuthStatusName(auth.Status));
    // The token is read only after IsTokenValid has held; otherwise AccessToken might be empty.
    if (auth.IsTokenValid())
        text += "\nExpiring in: " + std::to_string(auth.AccessToken->ExpirationSeconds());
    else if (auth.Status == AuthStatus::AuthFailed)
        text += "\nReason:\n" + EscapeRichText(auth.AuthFailureReason);
    return text;
}

void Control::RefreshAuth() {
    AuthManager* auth = AuthManager::Instance();
    if (auth == nullptr) return;
    if (engine::Text* label = authButtonLabel.Get()) label->SetText(ButtonText(*auth));
    if (engine::Text* label = authStatusLabel.Get()) label->SetText(StatusText(*auth));
}

}  // namespace QEL::GoogleDriveAccess::UI
