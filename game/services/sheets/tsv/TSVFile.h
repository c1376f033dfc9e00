#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/format/DateTime.h"

namespace QEL::GoogleDriveAccess {

enum class FileUpdateStatus : std::int32_t { Ready = 0, Working = 1, Error = 2 };

// One spreadsheet tab of the tool's list.
struct TSVFile {
    // How "tsvcfg.json" writes a download's date.
    static constexpr const char* DateFormat = "MM/dd/yyyy HH:mm:ss";

    std::string displayName = " ";
    // The entry's key in the list; also the table's file name.
    std::string internalName = " ";
    std::string id = " ";
    std::string gid = " ";
    // Local date and time of the last download.
    std::optional<engine::DateTime> modifiedDate;
    // Line of the column names, from 1; -1 stands for the default 2.
    int descriptorRow = -1;
    // In memory only.
    FileUpdateStatus status = FileUpdateStatus::Ready;
    float progress = 0.0f;

    TSVFile() = default;
    TSVFile(std::string internalName_, std::string id_, std::string gid_)
        : displayName(internalName_),
          internalName(std::move(internalName_)),
          id(std::move(id_)),
          gid(std::move(gid_)) {}

    // "[TSVFile: displayName=..., internalName=..., id=..., gid=..., modifiedDate=...]"
    std::string ToString() const;
};

}  // namespace QEL::GoogleDriveAccess
