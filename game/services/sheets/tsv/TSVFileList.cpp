/*
 * Keeps tabs as a vector of key and tab pairs, so they stay in the order of adding and a lookup
 * walks them from the start, comparing keys. FromJson fills a list tab by tab, dropping or
 * defaulting what does not fit instead of failing the whole text, and ToJson writes the same
 * members back. Lookups hand out pointers into the vector, so a pointer may go stale once a tab is
 * added or removed.
 */
#include "game/services/sheets/tsv/TSVFileList.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "game/services/sheets/base/SheetSettings.h"
#include "game/services/sheets/tsv/TableName.h"

namespace QEL::GoogleDriveAccess {

namespace {

using ordered = nlohmann::ordered_json;

void Warn(std::string_view name, std::string_view member, std::string_view why) {
    engine::Debug::LogWarning("TSVFileList: tab \"" + std::string(name) + "\": " + std::string(member) + " " +
                              std::string(why));
}

// A missing or null member leaves `out` untouched without a warning, so the default set by TSVFile
// stays.
void ReadText(const ordered& entry, const char* member, std::string_view name, std::string& out) {
    auto it = entry.find(member);
    if (it == entry.end() || it->is_null()) return;
    if (it->is_string())
        out = it->get<std::string>();
    else
        Warn(name, member, "is not a text; kept as it was");
}

// Unlike ReadText, a member of another type counts as no override and is not logged.
std::optional<std::string> ReadOverride(const ordered& json, const char* member) {
    auto it = json.find(member);
    if (it == json.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

}  // namespace

// FromJson starts from this constructor too, so its list holds the sample until cleared there.
TSVFileList::TSVFileList() {
    Add(TSVFile(SampleName, SheetSettings::Current().service.sampleDocumentId, "0"));
}

TSVFile* TSVFileList::operator[](std::string_view internalName) {
    for (auto& [key, file] : tsvs)
        if (key == internalName) return &file;
    return nullptr;
}

const TSVFile* TSVFileList::operator[](std::string_view internalName) const {
    for (const auto& [key, file] : tsvs)
        if (key == internalName) return &file;
    return nullptr;
}

void TSVFileList::Add(TSVFile file) {
    // Replacing in place keeps the tab's position and its key; pointers to that tab now see the
    // new contents.
    if (TSVFile* existing = (*this)[file.internalName]) {
        *existing = std::move(file);
        return;
    }
    // The key is copied out first, because moving `file` may empty its internalName.
    std::string key = file.internalName;
    tsvs.emplace_back(std::move(key), std::move(file));
}

bool TSVFileList::Remove(std::string_view internalName) {
    return std::erase_if(tsvs, [&](const auto& entry) { return entry.first == internalName; }) > 0;
}

bool TSVFileList::TryGetValue(std::string_view internalName, TSVFile*& file) {
    file = (*this)[internalName];
    return file != nullptr;
}

// The key wins: an internalName changed through a pointer is put back.
void TSVFileList::RefreshKeys() {
    for (auto& [key, file] : tsvs) file.internalName = key;
}

std::string TSVFileList::ToJson() const {
    ordered json = ordered::object();
    // A default-built `ordered` is JSON null, so an unset override is still written as a member.
    json["editorTSVStorageOverride"] =
        editorTSVStorageOverride ? ordered(*editorTSVStorageOverride) : ordered();
    json["externalTSVStorageOverride"] =
        externalTSVStorageOverride ? ordered(*externalTSVStorageOverride) : ordered();
    ordered tabs = ordered::object();
    for (const auto& [key, file] : tsvs) {
        // Status and progress are not written, and internalName appears only as the member's key.
        ordered entry = ordered::object();
        entry["displayName"] = file.displayName;
        entry["id"] = file.id;
        entry["gid"] = file.gid;
        entry["modifiedDate"] =
            file.modifiedDate ? ordered(file.modifiedDate->ToString(TSVFile::DateFormat)) : ordered();
        entry["descriptorRow"] = file.descriptorRow;
        tabs[key] = std::move(entry);
    }
    json["tsvs"] = std::move(tabs);
    // Text that is not UTF-8 is written with replacement characters rather than lost whole.
    return json.dump(2, ' ', false, ordered::error_handler_t::replace) + "\n";
}

std::optional<TSVFileList> TSVFileList::FromJson(std::string_view text) {
    // With exceptions off, malformed text gives a discarded value, which is no object and so ends
    // in none.
    ordered json = ordered::parse(text, nullptr, false);
    if (!json.is_object()) return std::nullopt;
    TSVFileList list;
    list.editorTSVStorageOverride = ReadOverride(json, "editorTSVStorageOverride");
    list.externalTSVStorageOverride = ReadOverride(json, "externalTSVStorageOverride");
    auto tabs = json.find("tsvs");
    // Without "tsvs" the sample tab stays, while an empty "tsvs" object gives an empty list.
    if (tabs == json.end() || tabs->is_null()) return list;
    if (!tabs->is_object()) return std::nullopt;
    list.tsvs.clear();
    for (const auto& [name, entry] : tabs->items()) {
        if (!IsValidTableName(name)) {
            engine::Debug::LogError("TSVFileList: tab \"" + name +
                                    "\" refused: a tab name has 1 to 64 letters, digits, '_' or '-'");
            continue;
        }
        if (!entry.is_object()) {
            Warn(name, "entry", "is not an object; left out");
            continue;
        }
        TSVFile file;
        file.internalName = name;
        ReadText(entry, "displayName", name, file.displayName);
        ReadText(entry, "id", name, file.id);
        ReadText(entry, "gid", name, file.gid);
        if (auto it = entry.find("modifiedDate"); it != entry.end() && !it->is_null()) {
            std::optional<engine::DateTime> date;
            if (it->is_string())
                date = engine::DateTime::ParseExact(it->get<std::string>(), TSVFile::DateFormat);
            // The text carries no time zone, so the date is marked local, matching the local time
            // SaveTSV stamps.
            if (date)
                file.modifiedDate = date->SpecifyKind(engine::DateTimeKind::Local);
            else
                Warn(name, "modifiedDate", "does not read as MM/dd/yyyy HH:mm:ss; taken as never");
        }
        if (auto it = entry.find("descriptorRow"); it != entry.end() && !it->is_null()) {
            // The range is checked at 64 bits before narrowing to int: 3000000000 is refused
            // instead of wrapping, and 2.5 fails the integer test.
            if (it->is_number_integer() && it->get<std::int64_t>() >= -1000000 &&
                it->get<std::int64_t>() <= 1000000)
                file.descriptorRow = it->get<int>();
            else
                Warn(name, "descriptorRow", "is not a whole number; the default is used");
        }
        list.Add(std::move(file));
    }
    list.RefreshKeys();
    return list;
}

}  // namespace QEL::GoogleDriveAccess
