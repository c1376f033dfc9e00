#pragma once

#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

#include "engine/resources/Resources.h"
#include "game/services/sheets/util/XmlRecords.h"

namespace QEL::GoogleDriveAccess {

// File and XML helpers of the sheet tool, by full path. Writes are atomic (the engine's
// temporary file and rename); reads take regular files only and are bounded.
struct FileHelper {
    static constexpr std::size_t MaxReadBytes = 64u << 20;

    // Creates the folder of `path` when missing, then replaces the file with the text.
    static bool WriteAllText(const std::filesystem::path& path, std::string_view text);
    // The whole file, or none (logged unless the file is simply missing).
    static std::optional<std::string> ReadAllText(const std::filesystem::path& path);
    static bool DoesFileExist(const std::filesystem::path& path);
    // Copies an existing file beside itself with "_backup" before its extension
    // ("list.json" -> "list_backup.json"), replacing an earlier copy.
    static bool BackupFile(const std::filesystem::path& path);
    // Deletes everything in the folder. A link is removed itself; what it leads to is
    // never touched. False when something could not be deleted.
    static bool ClearDirectory(const std::filesystem::path& path);

    // The running tool has no editor: no asset paths, nothing to refresh.
    static std::string GetEditorAssetPath(std::string_view /*asset*/) { return {}; }
    static bool IsEditor() { return false; }
    static void RefreshIfEditor() {}
    static void RefreshIfEditor(std::string_view /*assetPath*/) {}

    // XML of a record with a field list (see XmlRecords.h); the root element is named after T.
    // No document type or external entity is ever read.
    template <class T>
    static std::optional<T> GetFromXMLText(std::string_view text) {
        pugi::xml_document doc;
        if (!doc.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8))
            return std::nullopt;
        pugi::xml_node root = doc.child(kordavin::PlainTypeName<T>().c_str());
        if (!root) return std::nullopt;
        T value{};
        if (!xml_detail::ReadMembers(root, value)) return std::nullopt;
        return value;
    }
    template <class T>
    static std::optional<T> GetFromXMLFile(const std::filesystem::path& path) {
        auto text = ReadAllText(path);
        return text ? GetFromXMLText<T>(*text) : std::nullopt;
    }
    template <class T>
    static std::optional<T> GetFromXMLResource(std::string_view resourcePath) {
        auto text = engine::Resources::LoadText(resourcePath);
        return text ? GetFromXMLText<T>(*text) : std::nullopt;
    }
    // Indented by one TAB per level.
    template <class T>
    static std::string XMLTextFromObject(const T& object) {
        pugi::xml_document doc;
        auto declaration = doc.append_child(pugi::node_declaration);
        declaration.append_attribute("version") = "1.0";
        declaration.append_attribute("encoding") = "utf-8";
        xml_detail::WriteMembers(doc.append_child(kordavin::PlainTypeName<T>().c_str()), object);
        std::ostringstream out;
        doc.save(out, "\t", pugi::format_default, pugi::encoding_utf8);
        return out.str();
    }
    template <class T>
    static bool XMLFileFromObject(const std::filesystem::path& path, const T& object) {
        return WriteAllText(path, XMLTextFromObject(object));
    }
};

}  // namespace QEL::GoogleDriveAccess
