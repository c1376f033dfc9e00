/*
 * Holds the current balance document in memory, mirrors it to a cache file, and hands out the
 * built-in tables. Cached and downloaded text both pass through Parse, and the shared pointer is
 * swapped only after parsing succeeds. A download is then written back through SaveLocal. The
 * tables follow a separate path: each is built on first request and kept in a file-local pointer
 * until the static reset drops it together with the document and the paths.
 */
#include "game/core/data/content/Content.h"

#include <filesystem>
#include <system_error>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/StaticReset.h"
#include "engine/json/Json.h"
#include "engine/storage/FileIo.h"
#include "game/core/data/content/TableResources.h"
#include "game/core/data/tables/GlobalVariables.h"
#include "game/core/data/tables/IapData.h"
#include "game/core/data/tables/PartsData.h"
#include "game/core/data/tables/SpecialPacksData.h"

std::string Content::folderPath;
std::string Content::filePath;
std::shared_ptr<ContentData> Content::data;

namespace {

std::shared_ptr<GlobalVariables> _globalVariables;
std::shared_ptr<PartsData> _partsData;
std::shared_ptr<IapData> _iapsData;
std::shared_ptr<SpecialPacksData> _specialPacksData;

// Any new static that holds state has to be cleared here too, or it would survive into the next
// engine run. Clearing the paths makes InitPath derive them again from the persistent data folder.
const bool registered = engine::RegisterStaticReset([] {
    Content::folderPath.clear();
    Content::filePath.clear();
    Content::data.reset();
    _globalVariables.reset();
    _partsData.reset();
    _iapsData.reset();
    _specialPacksData.reset();
});

void Log(const std::string& message) { engine::Debug::LogWarning("[Content] " + message); }

}  // namespace

// Only empty paths are filled, so a path assigned beforehand is kept. The folder comes first
// because the file path is built from it.
void Content::InitPath() {
    (void)registered;
    if (folderPath.empty()) folderPath = (engine::Application::persistentDataPath() / "content").string();
    if (filePath.empty()) filePath = (std::filesystem::path(folderPath) / "data.json").string();
}

std::shared_ptr<ContentData> Content::Parse(std::string_view json, std::string* error) {
    // Checked before the parser runs, so an oversized text costs no parsing. The limit is 8 << 20
    // = 8388608 bytes, and a document of exactly that size still passes.
    if (json.size() > kMaxDocumentBytes) {
        if (error) *error = "the document is too large";
        return nullptr;
    }
    auto parsed = engine::JsonMapper::Deserialize<ContentData>(json);
    if (!parsed) {
        if (error) *error = parsed.error();
        return nullptr;
    }
    return std::make_shared<ContentData>(parsed.take());
}

void Content::LoadLocal() {
    InitPath();
    std::error_code ec;
    // The error_code overload does not throw on a filesystem error; such an error reads as "does
    // not exist" and returns without a log line.
    if (!std::filesystem::exists(filePath, ec)) return;
    std::string why;
    auto bytes = engine::ReadFileBounded(filePath, kMaxDocumentBytes, &why);
    if (!bytes) {
        Log("the cache file cannot be read (" + why + "); it counts as no cache");
        return;
    }
    std::string error;
    auto loaded = Parse(*bytes, &error);
    if (!loaded) {
        Log("the cache file is not a content document (" + error + "); it counts as no cache");
        return;
    }
    // Reached only with a parsed document, so each earlier return leaves the held content as it
    // was.
    data = std::move(loaded);
}

bool Content::SaveLocal() {
    InitPath();
    if (!data) return false;
    std::error_code ec;
    std::filesystem::create_directories(folderPath, ec);
    // The error code is tested rather than the return value, because create_directories also
    // returns false when the folder already exists.
    if (ec) {
        Log("cannot create the cache folder: " + ec.message());
        return false;
    }
    std::string error;
    if (!engine::WriteFileAtomically(filePath, engine::JsonUtility::ToJson(*data, true), &error)) {
        Log("the cache was not written: " + error);
        return false;
    }
    return true;
}

// Deletes only the file. Content already in memory stays, so LocalVersion still answers its
// version until the content is replaced or reset.
void Content::RemoveLocal() {
    InitPath();
    std::error_code ec;
    if (std::filesystem::exists(folderPath, ec) && std::filesystem::exists(filePath, ec))
        std::filesystem::remove(filePath, ec);
}

int Content::LocalVersion() { return data ? data->version : 0; }

// Tests presence only: a section that parsed but holds empty lists still counts. The leading test
// of data keeps the later dereferences from touching a null pointer.
bool Content::IsContentValid() {
    return data && data->rarity && data->cards && data->lootboxes && data->partsBonuses &&
           data->championshipData && data->adRewardsData && data->divisionsData;
}

ContentDownload Content::InitDownloadableContent(std::string_view json, std::string* error) {
    if (json.empty()) return ContentDownload::Kept;
    std::string reason;
    auto downloaded = Parse(json, &reason);
    if (!downloaded) {
        Log("the downloaded content is not a content document (" + reason + "); the held content stays");
        if (error) *error = std::move(reason);
        return ContentDownload::Refused;
    }
    // The document goes live before it is saved, since SaveLocal writes whatever data points to. A
    // failed save is logged there and the answer is still Installed.
    data = std::move(downloaded);
    SaveLocal();
    return ContentDownload::Installed;
}

std::shared_ptr<GlobalVariables> Content::globalVariables() {
    // The loader returns an empty table, not null, for a missing resource. That empty table is
    // kept as well, so the resource is not tried again until the reset; the three getters below
    // behave the same.
    if (!_globalVariables) _globalVariables = table_resources::LoadGlobalVariables("Data/GlobalVariables");
    return _globalVariables;
}

std::shared_ptr<PartsData> Content::partsData() {
    if (!_partsData) _partsData = table_resources::LoadTable<PartsData>("Data/PartsData");
    return _partsData;
}

std::shared_ptr<IapData> Content::iapsData() {
    if (!_iapsData) _iapsData = table_resources::LoadTable<IapData>("Data/IapData");
    return _iapsData;
}

std::shared_ptr<SpecialPacksData> Content::specialPacksData() {
    if (!_specialPacksData)
        _specialPacksData = table_resources::LoadTable<SpecialPacksData>("Data/SpecialPacksData");
    return _specialPacksData;
}
