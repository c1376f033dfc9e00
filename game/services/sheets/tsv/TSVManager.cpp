/*
 * Connects the list of tabs, the downloads and the table files. A download runs from DownloadTSV
 * through the Requester to OnDownloadSuccess, which has SaveTSV write the table, stamp the tab and
 * save the list. LoadTSV goes the other way, from a file or resource to parsed rows. `files` is
 * the shared state: callbacks find their tab in it by name, since Load may replace the whole list
 * while a request runs.
 */
#include "game/services/sheets/tsv/TSVManager.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/StaticReset.h"
#include "engine/resources/Resources.h"
#include "game/services/sheets/auth/AuthManager.h"
#include "game/services/sheets/net/Requester.h"
#include "game/services/sheets/net/SheetEndpoints.h"
#include "game/services/sheets/tsv/TableName.h"
#include "game/services/sheets/util/FileHelper.h"

namespace QEL::GoogleDriveAccess {

namespace fs = std::filesystem;

namespace {

constexpr const char* kLog = "TSVManager: ";

// An empty folder means "not set". The reset hook is registered once, on the first call, and
// clears the setting so that it does not outlast an engine reset.
fs::path& ExternalSetting() {
    static fs::path folder;
    [[maybe_unused]] static const bool registered = engine::RegisterStaticReset([] { folder.clear(); });
    return folder;
}

std::string FileNameOf(std::string_view internalName) {
    return std::string(internalName) + TSVManager::TSVFileExtension;
}

// True means refused, so callers return at once. The logged name is cut to 80 characters to keep
// an overlong one from flooding the log.
bool RefusedName(std::string_view internalName) {
    if (IsValidTableName(internalName)) return false;
    engine::Debug::LogError(std::string(kLog) + "the name \"" + std::string(internalName.substr(0, 80)) +
                            "\" refused: a table name has 1 to 64 letters, digits, '_' or '-'");
    return true;
}

// Links and ".." are resolved as far as the path exists, so a folder not yet created can be
// compared too. An error gives an empty path, which callers must test for.
fs::path Canonical(const fs::path& path) {
    std::error_code ec;
    fs::path out = fs::weakly_canonical(fs::absolute(path, ec), ec);
    // A trailing separator would make "a/" differ from "a".
    if (!out.has_filename() && out.has_parent_path() && out != out.root_path()) out = out.parent_path();
    return ec ? fs::path() : out;
}

// Whether `inner` lies in `outer` or is it.
bool Within(const fs::path& inner, const fs::path& outer) {
    // Comparing whole components keeps "/data/ab" out of "/data/a", which a text prefix test would
    // let in. An empty `outer` holds everything, so callers check for it first.
    auto i = inner.begin();
    for (auto o = outer.begin(); o != outer.end(); ++o, ++i)
        if (i == inner.end() || *i != *o) return false;
    return true;
}

}  // namespace

fs::path TSVManager::DefaultEditorConfigPath() { return engine::Resources::root() / ConfigFileName; }
fs::path TSVManager::DefaultEditorTSVPath() { return engine::Resources::root() / "Data"; }
fs::path TSVManager::DefaultExternalTSVPath() {
    return engine::Application::persistentDataPath() / "QEL" / "GoogleDriveAccess" / "TSV";
}
// Worked out anew on each call, and Tables() asks here each time, so a changed folder counts from
// the next file operation.
fs::path TSVManager::ExternalTSVPath() {
    return ExternalSetting().empty() ? DefaultExternalTSVPath() : ExternalSetting();
}
// The list in memory stays that of the former folder until Load runs.
void TSVManager::SetExternalTSVPath(fs::path folder) { ExternalSetting() = std::move(folder); }
fs::path TSVManager::ExternalConfigPath() { return ExternalTSVPath() / ConfigFileName; }

// The Requester must exist before DownloadTSV can send anything; without one, a download fails at
// once.
void TSVManager::Init() {
    Load();
    AuthManager::Create();
    AuthManager::SetParent(transform());
    Requester::Create();
    Requester::SetParent(transform());
}

void TSVManager::SetAsideConfig() {
    const engine::FileStore tables = Tables();
    // Takes the first free number, so earlier copies stay: with ".corrupt-1" present, the file
    // becomes ".corrupt-2".
    for (int n = 1; n < 1000; ++n) {
        const std::string aside = std::string(ConfigFileName) + ".corrupt-" + std::to_string(n);
        if (tables.FileExists(aside)) continue;
        auto from = tables.Resolve(ConfigFileName);
        auto to = tables.Resolve(aside);
        std::error_code ec;
        // The error code form keeps a failed rename from throwing; it is logged below.
        if (from && to) fs::rename(*from, *to, ec);
        if (from && to && !ec)
            engine::Debug::LogError(std::string(kLog) + ConfigFileName + " does not read; set aside as " +
                                    aside);
        else
            engine::Debug::LogError(std::string(kLog) + ConfigFileName +
                                    " does not read and cannot be set aside");
        return;
    }
}

// Tries the tables folder, then the shipped list, then the built-in sample. A shipped list is not
// written out here; it reaches the tables folder with the next Save, whereas the sample is saved
// at once.
void TSVManager::Load() {
    const engine::FileStore tables = Tables();
    if (tables.FileExists(ConfigFileName)) {
        if (auto text = tables.ReadText(ConfigFileName, MaxConfigBytes)) {
            if (auto parsed = TSVFileList::FromJson(*text)) {
                files = std::move(*parsed);
                return;
            }
            // Never overwritten: the designer's file is kept aside for them to mend.
            SetAsideConfig();
        }
    }
    if (auto shipped = engine::Resources::LoadText(ResourcesConfigPath)) {
        if (auto parsed = TSVFileList::FromJson(*shipped)) {
            files = std::move(*parsed);
            return;
        }
        engine::Debug::LogError(std::string(kLog) + "the shipped resource \"" + ResourcesConfigPath +
                                "\" does not read");
    }
    files = TSVFileList();
    Save();
}

bool TSVManager::Save() {
    if (!Tables().WriteText(ConfigFileName, files.ToJson())) {
        engine::Debug::LogError(std::string(kLog) + "cannot write " + ExternalConfigPath().string());
        return false;
    }
    return true;
}

// The name is not checked here; SaveTSV and LoadTSV refuse bad names before they touch a file.
fs::path TSVManager::GetTSVPath(std::string_view internalName, bool external) {
    return (external ? ExternalTSVPath() : DefaultEditorTSVPath()) / FileNameOf(internalName);
}

std::string TSVManager::GetResourcesTSVPath(std::string_view internalName) {
    // The generic form has forward slashes on every platform, so the search for "Resources/" also
    // works on Windows.
    const std::string editor = GetTSVPath(internalName, false).generic_string();
    const std::size_t at = editor.rfind("Resources/");
    // Skips the 10 characters of "Resources/": "/game/Resources/Data/items.txt" has it at 6, which
    // leaves "Data/items.txt", and cutting the extension gives "Data/items".
    std::string path = at == std::string::npos ? editor : editor.substr(at + 10);
    if (path.size() >= 4 && path.compare(path.size() - 4, 4, TSVFileExtension) == 0)
        path.resize(path.size() - 4);
    return path;
}

bool TSVManager::SaveTSV(std::string_view internalName, std::string_view tsvText) {
    if (RefusedName(internalName)) return false;
    // The table is written before the date is stamped, so a failed write leaves the tab and the
    // saved list as they were.
    if (!Tables().WriteText(FileNameOf(internalName), tsvText)) return false;
    if (TSVFile* file = files[internalName]) file->modifiedDate = engine::DateTime::Now();
    // The result of SaveTSV speaks for the table alone; Save logs its own failure.
    Save();
    return true;
}

std::optional<TSVData> TSVManager::LoadTSV(std::string_view internalName) {
    const TSVFile* file = files[internalName];
    if (file == nullptr) return std::nullopt;
    if (RefusedName(internalName)) return std::nullopt;
    const int descriptor = file->descriptorRow;
    // An existing download settles the matter: if it cannot be read the result is none, not the
    // designers' older table.
    if (const engine::FileStore tables = Tables(); tables.FileExists(FileNameOf(internalName))) {
        auto text = tables.ReadText(FileNameOf(internalName));
        return text ? std::optional(TSVData::GetDataFromTSVText(*text, descriptor)) : std::nullopt;
    }
    // Designers' tables under a "Resources/" folder are loaded as resources, by a path without
    // extension; elsewhere they are read as plain files.
    if (GetTSVPath(internalName, false).generic_string().find("Resources/") != std::string::npos) {
        auto text = engine::Resources::LoadText(GetResourcesTSVPath(internalName));
        return text ? std::optional(TSVData::GetDataFromTSVText(*text, descriptor)) : std::nullopt;
    }
    const engine::FileStore editor(DefaultEditorTSVPath());
    auto text = editor.ReadText(FileNameOf(internalName));
    if (!text) {
        engine::Debug::LogError(std::string(kLog) + "no table \"" + std::string(internalName) +
                                "\": neither downloaded nor among the designers' tables");
        return std::nullopt;
    }
    return TSVData::GetDataFromTSVText(*text, descriptor);
}

std::string TSVManager::GetUrlForTSV(std::string_view id, std::string_view gid) {
    return SheetEndpoints::ExportUrl(id, gid);
}

void TSVManager::DownloadTSV(std::string internalName, std::function<void()> onSuccess,
                             std::function<void()> onFailure) {
    TSVFile* file = files[internalName];
    if (file == nullptr) return;
    file->status = FileUpdateStatus::Working;
    Requester* requester = Requester::Instance();
    if (requester == nullptr) {
        OnDownloadFailure(internalName, "No requester", onFailure);
        return;
    }
    // The callbacks hold a handle and not `this`, as the manager may be gone when the reply comes;
    // then they do nothing, and neither onSuccess nor onFailure runs.
    const engine::Handle<TSVManager> self(this);
    requester->StartRequest<AuthorizedRequest>(
        GetUrlForTSV(file->id, file->gid),
        [self, internalName, onSuccess, onFailure](const std::string& data) {
            if (TSVManager* manager = self.Get())
                manager->OnDownloadSuccess(internalName, data, onSuccess, onFailure);
        },
        [self, internalName, onFailure](const std::string& reason) {
            if (TSVManager* manager = self.Get()) manager->OnDownloadFailure(internalName, reason, onFailure);
        },
        [self, internalName](float progress) {
            if (TSVManager* manager = self.Get()) manager->OnDownloadProgressChange(internalName, progress);
        });
}

void TSVManager::OnDownloadProgressChange(std::string_view internalName, float progress) {
    if (TSVFile* file = files[internalName]) file->progress = progress;
}

void TSVManager::OnDownloadSuccess(const std::string& internalName, const std::string& data,
                                   const std::function<void()>& finishAction,
                                   const std::function<void()>& failAction) {
    // Both checks come before SaveTSV, so a bad reply does not replace a table downloaded earlier.
    if (data.empty()) return OnDownloadFailure(internalName, "the export is empty", failAction);
    if (data.find('\0') != std::string::npos)
        return OnDownloadFailure(internalName, "the export holds a NUL byte", failAction);
    if (!SaveTSV(internalName, data))
        return OnDownloadFailure(internalName, "the table cannot be written", failAction);
    // The status is set before the callback runs, so the callback already sees Ready.
    if (TSVFile* file = files[internalName]) file->status = FileUpdateStatus::Ready;
    if (finishAction) finishAction();
}

void TSVManager::OnDownloadFailure(const std::string& internalName, const std::string& reason,
                                   const std::function<void()>& finishAction) {
    if (TSVFile* file = files[internalName]) file->status = FileUpdateStatus::Error;
    engine::Debug::LogWarning(std::string(kLog) + internalName + " was not downloaded: " + reason);
    if (finishAction) finishAction();
}

bool TSVManager::ClearCache() {
    const fs::path target = Canonical(ExternalTSVPath());
    const fs::path persistent = Canonical(engine::Application::persistentDataPath());
    const fs::path designers = Canonical(engine::Resources::root());
    // With "/save" as the data folder, "/save/QEL" passes, while "/save" itself and "/save2" do
    // not. An empty path, meaning it could not be resolved, refuses as well.
    const bool strictlyInside =
        !target.empty() && !persistent.empty() && target != persistent && Within(target, persistent);
    // Tested both ways, since clearing a parent of the resources would delete them too.
    const bool touchesDesigners =
        !designers.empty() && (Within(target, designers) || Within(designers, target));
    if (!strictlyInside || touchesDesigners) {
        engine::Debug::LogWarning(std::string(kLog) + "the cache was not cleared: " + target.string() +
                                  " is not a folder of the tool's own inside " + persistent.string());
        return false;
    }
    const bool cleared = FileHelper::ClearDirectory(target);
    // The list's own file lies in the cleared folder, so Load then falls back to the shipped list
    // or the sample. It also runs after a failed clearing, to match what is left.
    Load();
    return cleared;
}

std::optional<fs::path> TSVManager::FindEditorConfigPath() const { return std::nullopt; }

std::optional<fs::path> TSVManager::FindEditorTSVPath() const {
    // An override of no characters counts as unset.
    if (files.editorTSVStorageOverride && !files.editorTSVStorageOverride->empty())
        return fs::path(*files.editorTSVStorageOverride);
    return std::nullopt;
}

}  // namespace QEL::GoogleDriveAccess
