#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/storage/Files.h"
#include "game/services/sheets/base/MonoSingleton.h"
#include "game/services/sheets/tsv/TSVData.h"
#include "game/services/sheets/tsv/TSVFileList.h"

namespace QEL::GoogleDriveAccess {

// Keeps the list of tabs ("tsvcfg.json" in the tables folder, else the shipped resource
// "tsvcfg"), downloads each tab as TSV into the tables folder as "<internalName>.txt", and
// parses tables. Every file goes through an engine::FileStore rooted at the tables folder,
// and only names of letters, digits, '_' and '-' are used as file names.
class TSVManager : public MonoSingleton<TSVManager> {
public:
    static constexpr const char* ResourcesConfigPath = "tsvcfg";
    static constexpr const char* ConfigFileName = "tsvcfg.json";
    static constexpr const char* TSVFileExtension = ".txt";
    static constexpr std::size_t MaxConfigBytes = 1u << 20;

    // The designers' copy of the list: "tsvcfg.json" among the shipped resources.
    static std::filesystem::path DefaultEditorConfigPath();
    // The designers' tables, where the game reads them: the resources' "Data" folder.
    static std::filesystem::path DefaultEditorTSVPath();
    // The tool's own cache: "QEL/GoogleDriveAccess/TSV" in the persistent data folder.
    static std::filesystem::path DefaultExternalTSVPath();
    // The tables folder: the one set, else the cache above. Reset with every engine.
    static std::filesystem::path ExternalTSVPath();
    static void SetExternalTSVPath(std::filesystem::path folder);
    static std::filesystem::path ExternalConfigPath();

    TSVFileList files;

    void Init() override;
    void Load();
    bool Save();
    TSVFileList& Files() { return files; }

    static std::filesystem::path GetTSVPath(std::string_view internalName, bool external);
    // Writes the table and stamps the tab with the local date and time; false (logged) when
    // the name may not be a file name or the file cannot be written.
    bool SaveTSV(std::string_view internalName, std::string_view tsvText);
    // The cached download, else the designers' table; none for an unknown or refused name or
    // a table that is nowhere (logged).
    std::optional<TSVData> LoadTSV(std::string_view internalName);
    static std::string GetResourcesTSVPath(std::string_view internalName);

    // A name not in the list: nothing happens, neither callback runs.
    void DownloadTSV(std::string internalName, std::function<void()> onSuccess,
                     std::function<void()> onFailure);
    static std::string GetUrlForTSV(std::string_view id, std::string_view gid);
    void OnDownloadProgressChange(std::string_view internalName, float progress);
    // An empty reply or one with a NUL byte fails; so does a table that cannot be written.
    void OnDownloadSuccess(const std::string& internalName, const std::string& data,
                           const std::function<void()>& finishAction,
                           const std::function<void()>& failAction);
    void OnDownloadFailure(const std::string& internalName, const std::string& reason,
                           const std::function<void()>& finishAction);

    // Deletes everything in the tables folder, then loads the list again; only when that folder
    // is a strict subfolder of the persistent data folder (compared as canonical paths) and
    // neither holds nor lies in the designers' resources. Links are removed, never followed.
    bool ClearCache();
    // The running tool keeps no editor copies.
    std::optional<std::filesystem::path> FindEditorConfigPath() const;
    std::optional<std::filesystem::path> FindEditorTSVPath() const;

private:
    engine::FileStore Tables() const { return engine::FileStore(ExternalTSVPath()); }
    void SetAsideConfig();
};

}  // namespace QEL::GoogleDriveAccess
