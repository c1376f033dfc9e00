/*
 * Draws localized text on 3D text meshes, font first and then the string looked up in the
 * localization manager. The overloads store the id and parameters before drawing, so a later plain
 * Refresh repeats them in the language then current.
 */
#include "game/services/localization/LabelMesh.h"

#include "game/services/localization/FontLabels.h"
#include "game/services/localization/LocalizationManager.h"

using QEL::Localization::LocalizationManager;

void FontLabelMesh::Refresh() {
    if (engine::Text* shown = display.Get()) QEL::Localization::ApplyCurrentFont(*shown);
}

std::string LocalizedLabelMesh::text() const {
    const engine::Text* shown = display.Get();
    return shown ? shown->text() : std::string();
}

void LocalizedLabelMesh::SetText(const std::string& value) {
    if (engine::Text* shown = display.Get()) shown->SetText(value);
}

void LocalizedLabelMesh::Refresh() {
    FontLabelMesh::Refresh();
    const auto* entry = localizationId.empty() ? nullptr : LocalizationManager::Get(localizationId);
    if (!entry) {
        SetText(LocalizationManager::kMissing);
        return;
    }
    // Without parameters the text is shown unformatted, so a "{0}" in it stays visible.
    SetText(localizationParams.empty() ? entry->text
                                       : LocalizationManager::Format(*entry, localizationParams));
}

void LocalizedLabelMesh::Refresh(std::string_view id) {
    // The stored parameters are kept: after Refresh("a", {"5"}), Refresh("b") formats "b" with
    // "5".
    localizationId = id;
    Refresh();
}

void LocalizedLabelMesh::Refresh(std::string_view id, const std::vector<std::string>& locParams) {
    localizationId = id;
    localizationParams = locParams;
    Refresh();
}
