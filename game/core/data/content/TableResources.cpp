/*
 * Builds the constants table from its sheet, then overlays the one value kept in a separate JSON
 * resource. The sheet must come first, because it creates the table that the overlay writes into.
 */
#include "game/core/data/content/TableResources.h"

#include "engine/json/Json.h"
#include "engine/resources/Resources.h"

namespace {

// What the constants asset sets beside its sheet.
struct GlobalVariablesAsset {
    float outOfBoundsSpeedDist{};
};
ENGINE_JSON_FIELDS(GlobalVariablesAsset, outOfBoundsSpeedDist)

}  // namespace

namespace table_resources {

std::shared_ptr<GlobalVariables> LoadGlobalVariables(std::string_view path) {
    auto table = LoadTable<GlobalVariables>(path);
    // "Data/GlobalVariables" becomes "Data/GlobalVariablesAsset". When that resource is missing or
    // does not parse, the sheet's table is returned with the distance at its default of 0.
    const std::string assetPath = std::string(path) + "Asset";
    if (!engine::Resources::Exists(assetPath)) return table;
    if (auto asset = engine::Resources::LoadText(assetPath)) {
        if (auto values = engine::JsonUtility::FromJson<GlobalVariablesAsset>(*asset))
            table->outOfBoundsSpeedDist = values->outOfBoundsSpeedDist;
    }
    return table;
}

}  // namespace table_resources
