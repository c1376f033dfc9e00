#pragma once

#include <string_view>

namespace QEL::GoogleDriveAccess {

// A tab's internal name becomes a file name ("<name>.txt"): only letters, digits, '_' and
// '-', 1 to 64 of them, so that no name can climb out of the tables folder or name
// something else in it.
constexpr bool IsValidTableName(std::string_view name) {
    if (name.empty() || name.size() > 64) return false;
    for (char c : name) {
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                        c == '_' || c == '-';
        if (!ok) return false;
    }
    return true;
}

}  // namespace QEL::GoogleDriveAccess
