#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/services/sheets/tsv/TSVFile.h"

namespace QEL::GoogleDriveAccess {

// The tool's list of tabs, "tsvcfg.json": in the order they were added, each under its
// internal name. A new list holds the sample tab "testfile" (the settings' sample document,
// gid "0").
class TSVFileList {
public:
    static constexpr const char* SampleName = "testfile";

    TSVFileList();

    std::optional<std::string> editorTSVStorageOverride;
    // Kept in the file; nothing reads it.
    std::optional<std::string> externalTSVStorageOverride;

    // The tab of that name, or null.
    TSVFile* operator[](std::string_view internalName);
    const TSVFile* operator[](std::string_view internalName) const;
    // Keyed by the tab's internal name; a tab of that name is replaced in place.
    void Add(TSVFile file);
    bool Remove(std::string_view internalName);
    bool TryGetValue(std::string_view internalName, TSVFile*& file);
    int Count() const { return static_cast<int>(tsvs.size()); }

    // The list as an indented JSON object: "editorTSVStorageOverride",
    // "externalTSVStorageOverride", then "tsvs" with one member per tab ("displayName", "id",
    // "gid", "modifiedDate" as "MM/dd/yyyy HH:mm:ss" or null, "descriptorRow").
    std::string ToJson() const;
    // None when the text is no JSON object or its "tsvs" is no object. Members are matched by
    // name and others skipped; a tab whose name may not be a file name is left out and
    // logged; a member of the wrong type keeps its default (logged).
    static std::optional<TSVFileList> FromJson(std::string_view json);
    // Every tab's internal name from its key.
    void RefreshKeys();

    auto begin() { return tsvs.begin(); }
    auto end() { return tsvs.end(); }
    auto begin() const { return tsvs.begin(); }
    auto end() const { return tsvs.end(); }

    std::vector<std::pair<std::string, TSVFile>> tsvs;
};

}  // namespace QEL::GoogleDriveAccess
