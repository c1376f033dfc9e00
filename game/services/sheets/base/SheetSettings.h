#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "engine/json/Json.h"

namespace QEL::GoogleDriveAccess {

// "sheets.json" in the settings folder: where the sheet service answers, and the sample
// document of a new tab list. Missing members keep the service's own addresses.
struct SheetsJson {
    std::string apiBase = "https://www.googleapis.com";
    std::string exportBase = "https://docs.google.com";
    std::string sampleDocumentId;
    double requestTimeoutSeconds = 60.0;
};
ENGINE_JSON_FIELDS(SheetsJson, apiBase, exportBase, sampleDocumentId, requestTimeoutSeconds)

// The tool's settings, all from outside the source tree: the settings folder (with
// "AuthParams/jwtParams.json" and "sheets.json"), the service addresses, and where the key
// container's password comes from (the environment unless a source is put in place).
// Reset with every engine.
class SheetSettings {
public:
    static constexpr const char* SettingsFileName = "sheets.json";
    static constexpr const char* JWTParamsFile = "AuthParams/jwtParams.json";
    static constexpr const char* PasswordVariable = "KORDAVIN_SHEETS_KEY_PASSWORD";

    static SheetSettings& Current();

    // Reads "sheets.json" from `folder` (a missing file keeps the defaults); the reason
    // when it does not read or names an address that may not carry a token.
    std::optional<std::string> Load(const std::filesystem::path& folder);

    std::filesystem::path settingsFolder;
    SheetsJson service;

    // The key container's password, or none.
    std::optional<std::string> KeyPassword() const;
    using PasswordSource = std::function<std::optional<std::string>()>;
    void SetPasswordSource(PasswordSource source) { passwordSource_ = std::move(source); }

private:
    PasswordSource passwordSource_;
};

}  // namespace QEL::GoogleDriveAccess
