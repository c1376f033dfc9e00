#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/resources/Resources.h"
#include "game/core/data/tables/GlobalVariables.h"
#include "game/core/data/tables/TableText.h"

// The built-in tables ship as the designers' sheets (tab-separated rows) under
// content/resources/; each is built through its Init when first used.
namespace table_resources {

// A table built from the resource's rows; an empty table when the resource is missing.
template <class Table>
std::shared_ptr<Table> LoadTable(std::string_view path) {
    auto table = std::make_shared<Table>();
    if (auto text = engine::Resources::LoadText(path)) table->Init(table_text::SplitLines(*text));
    return table;
}

// The constants table, plus the values set on the asset rather than in the sheet, from
// the resource `path` + "Asset" (a JSON object, e.g. {"outOfBoundsSpeedDist": 25}).
std::shared_ptr<GlobalVariables> LoadGlobalVariables(std::string_view path);

}  // namespace table_resources
