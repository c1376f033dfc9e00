#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/format/DateTime.h"
#include "engine/json/Json.h"

namespace QEL::GoogleDriveAccess {

// One file of the Drive files list, under the reply's own member names.
struct DriveFile {
    static constexpr const char* FolderMimeType = "application/vnd.google-apps.folder";

    std::string id;
    std::string kind;
    std::string title;
    std::string mimeType;
    // As the reply writes it (RFC 3339); ModifiedDate() reads it.
    std::string modifiedDate;

    bool IsFolder() const { return mimeType == FolderMimeType; }
    std::optional<engine::DateTime> ModifiedDate() const { return engine::DateTime::Parse(modifiedDate); }
    // "[File: kind=..., title=...]"
    std::string ToString() const { return "[File: kind=" + kind + ", title=" + title + "]"; }
};
ENGINE_JSON_FIELDS(DriveFile, id, kind, title, mimeType, modifiedDate)

struct DriveFileList {
    std::string kind;
    std::vector<DriveFile> items;

    // The printable list of its items.
    std::string ToString() const;
};
ENGINE_JSON_FIELDS(DriveFileList, kind, items)

}  // namespace QEL::GoogleDriveAccess
