#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"

// The game's own labels for 3D text meshes. They have no start-up redraw: they draw only
// when called.
class FontLabelMesh : public engine::Behaviour {
public:
    engine::Handle<engine::Text> display;

    // The current language's font, or the built-in default when it has none.
    virtual void Refresh();
};

// A 3D text mesh showing the text of a localization id: "#ARGH" for a missing entry or
// an empty id, "#FOARGH" for a text that does not format. No size factor, no explicit text.
class LocalizedLabelMesh : public FontLabelMesh {
public:
    std::string localizationId;
    std::vector<std::string> localizationParams;

    std::string text() const;
    void SetText(const std::string& value);

    void Refresh() override;
    void Refresh(std::string_view id);
    void Refresh(std::string_view id, const std::vector<std::string>& locParams);
    std::string GetTag() const { return "[LocalizedLabel] "; }
};
