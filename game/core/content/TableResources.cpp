/*
 * Reads resource text by path and builds the global variables from two resources: the table
 * itself, then a companion asset that overrides one field. Without the engine's resources header,
 * every text load yields nothing.
 */
#include "game/core/content/TableResources.h"

#include "engine/json/Json.h"

#if __has_include("engine/resources/Resources.h")
#include "engine/resources/Resources.h"
#define KORDAVIN_HAVE_RESOURCES 1
#endif

namespace {

// What the constants asset sets beside its sheet.
struct GlobalVariablesAsset {
    float outOfBoundsSpeedDist{};
};
ENGINE_JSON_FIELDS(GlobalVariablesAsset, outOfBoundsSpeedDist)

}  // namespace

namespace table_resources {

std::optional<std::string> LoadText(std::string_view path) {
#ifdef KORDAVIN_HAVE_RESOURCES
    return engine::Resources::LoadText(std::string(path));
#else
    (void)path;
    return std::nullopt;
#endif
}

std::shared_ptr<GlobalVariables> LoadGlobalVariables(std::string_view path) {
    auto table = LoadTable<GlobalVariables>(path);
    // The companion path is the table's path plus "Asset", so "Globals" also reads "GlobalsAsset".
    // If its text is absent or gives no values, the table's own distance stays.
    if (auto asset = LoadText(std::string(path) + "Asset")) {
        if (auto values = engine::JsonUtility::FromJson<GlobalVariablesAsset>(*asset))
            table->outOfBoundsSpeedDist = values->outOfBoundsSpeedDist;
    }
    return table;
}

}  // namespace table_resources
