/*
 * Holds the sheet tool's settings in one shared object, reads them from a folder and finds the
 * key's password. Load returns an error text, so none means success.
 */
#include "game/services/sheets/base/SheetSettings.h"

#include <cmath>
#include <cstdlib>

#include "engine/core/StaticReset.h"
#include "game/services/sheets/net/SheetEndpoints.h"
#include "game/services/sheets/util/FileHelper.h"

namespace QEL::GoogleDriveAccess {

SheetSettings& SheetSettings::Current() {
    static SheetSettings settings;
    [[maybe_unused]] static const bool registered =
        engine::RegisterStaticReset([] { settings = SheetSettings{}; });
    return settings;
}

std::optional<std::string> SheetSettings::Load(const std::filesystem::path& folder) {
    settingsFolder = folder;
    // Back to the defaults first, so a failed load leaves those and not the previous folder's
    // values.
    service = SheetsJson{};
    const auto file = folder / SettingsFileName;
    // A missing file is no error: the defaults stand.
    if (!FileHelper::DoesFileExist(file)) return std::nullopt;
    auto text = FileHelper::ReadAllText(file);
    if (!text) return file.string() + " cannot be read";
    auto parsed = engine::JsonMapper::Deserialize<SheetsJson>(*text);
    if (!parsed) return file.string() + " does not read: " + parsed.error();
    SheetsJson loaded = parsed.take();
    for (const std::string* base : {&loaded.apiBase, &loaded.exportBase}) {
        if (!SheetEndpoints::IsAllowedBase(*base))
            return file.string() + ": \"" + *base +
                   "\" is not an https address or an http address on this machine";
    }
    // The finite test is needed because NaN compares false with 0 and would pass the second test.
    if (!std::isfinite(loaded.requestTimeoutSeconds) || loaded.requestTimeoutSeconds <= 0)
        return file.string() + ": requestTimeoutSeconds must be above 0";
    // Taken over only after every check, so a file with one bad value changes nothing.
    service = std::move(loaded);
    return std::nullopt;
}

std::optional<std::string> SheetSettings::KeyPassword() const {
    // A source that is set has the last word: even when it gives none, the environment is not
    // asked.
    if (passwordSource_) return passwordSource_();
    if (const char* value = std::getenv(PasswordVariable)) return std::string(value);
    return std::nullopt;
}

}  // namespace QEL::GoogleDriveAccess
