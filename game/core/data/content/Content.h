#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "game/core/data/content/ContentData.h"

class GlobalVariables;
class PartsData;
class IapData;
class SpecialPacksData;

// What became of a downloaded content document.
enum class ContentDownload {
    // An empty answer: the held content may stay.
    Kept,
    // The document is the current content now, and cached.
    Installed,
    // Not a content document: nothing changed.
    Refused,
};

// The downloaded balance data and its cache on the device, and the built-in tables.
//
// The cache is the file "data.json" in the folder "content" under the persistent data
// folder, written whole (pretty JSON) on every download. A cache or a download that does
// not parse never replaces the content held: the held content stays, and an unreadable
// cache counts as no cache, so the next version exchange asks for the whole document.
// Main thread only. Every engine start and stop clears what is held.
class Content {
public:
    Content() = delete;

    static std::string folderPath;
    static std::string filePath;
    // The current content; absent until loaded or downloaded. Read it at the moment of use.
    static std::shared_ptr<ContentData> data;

    static void InitPath();
    // Makes the cached document the current content; a missing or unreadable file leaves
    // the content as it was.
    static void LoadLocal();
    // Writes the current content to the cache, atomically: a crash mid-write leaves the
    // previous file. Answers whether the file was written.
    static bool SaveLocal();
    static void RemoveLocal();

    // The held content's version; 0 without content.
    static int LocalVersion();
    // Content is held and has all seven sections (version and gameVersion not tested).
    static bool IsContentValid();
    // Installs a downloaded document and caches it. An empty answer keeps the cache; a
    // document that does not parse is refused (logged, the reason also in `error`) and
    // changes nothing.
    static ContentDownload InitDownloadableContent(std::string_view json, std::string* error = nullptr);

    // The built-in tables, each loaded from its resource on first use and kept.
    static std::shared_ptr<GlobalVariables> globalVariables();
    static std::shared_ptr<PartsData> partsData();
    static std::shared_ptr<IapData> iapsData();
    static std::shared_ptr<SpecialPacksData> specialPacksData();

    // The largest cache file or download that is read at all.
    static constexpr std::size_t kMaxDocumentBytes = 8u << 20;

    // Parses a content document with the object mapper; none (with the reason in `error`)
    // when it is not one.
    static std::shared_ptr<ContentData> Parse(std::string_view json, std::string* error = nullptr);
};
