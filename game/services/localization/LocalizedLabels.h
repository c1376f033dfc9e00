#pragma once

#include <string>
#include <vector>

#include "game/services/localization/FontLabels.h"

namespace QEL::Localization {

struct LocalizedText;

// A font label that shows the text of a localization id, optionally formatted with
// parameters, with its font size scaled by the entry's size factor: floor(referenceSize
// x sizeMod). An explicit text (RefreshExplicit) survives every plain redraw, the one at
// start and LocalizationManager::RefreshLabels() included; Refresh(true), Refresh(id),
// Refresh(id, params) and RefreshParams clear it. Missing entries show "#ARGH", texts that
// do not format "#FOARGH"; nothing is logged.
template <class FontBase>
class LocalizedLabelOf : public FontBase, public ILocalizedLabel {
public:
    std::string localizationId;
    std::vector<std::string> localizationParams;
    bool isExplicitlySet = false;
    float currentSizeMod = 1.0f;
    float referenceSize = 1.0f;

    void Refresh() override {
        FontBase::RefreshFont();
        RefreshText();
    }
    void Refresh(bool clearExplicit) {
        if (clearExplicit) isExplicitlySet = false;
        Refresh();
    }
    void Refresh(std::string_view id) override {
        isExplicitlySet = false;
        localizationId = id;
        Refresh();
    }
    // A bare literal would pick Refresh(bool): ids go through TextId.
    void Refresh(const char*) = delete;
    void Refresh(std::string_view id, const std::vector<std::string>& locParams) override {
        isExplicitlySet = false;
        localizationId = id;
        localizationParams = locParams;
        Refresh();
    }
    void RefreshParams(const std::vector<std::string>& locParams) {
        isExplicitlySet = false;
        localizationParams = locParams;
        Refresh();
    }
    // Shows `text` as it is; the font is not refreshed.
    void RefreshExplicit(const std::string& text) override;
    // The text the display shows now.
    std::string text() const;
    bool IsReferenceSizeMatched() const override;
    void MatchReferenceSizeToCurrent() override;
    // Only the editor redraws here.
    void EditorRefresh() {}
    std::string GetTag() const;

private:
    void RefreshText();
    // The kit's texts keep their size while their container sizes them.
    bool SizesItself() const;
};

// A UI text, a 3D text mesh and a text of the text kit.
using LocalizedLabel = LocalizedLabelOf<FontLabel>;
using TMLocalizedLabel = LocalizedLabelOf<TMFontLabel>;
using TMProLocalizedLabel = LocalizedLabelOf<TMProFontLabel>;

extern template class LocalizedLabelOf<FontLabel>;
extern template class LocalizedLabelOf<TMFontLabel>;
extern template class LocalizedLabelOf<TMProFontLabel>;

// floor(referenceSize x sizeMod), worked in float as the labels draw it (10 x 0.7 is 7).
float ScaledFontSize(float referenceSize, float sizeMod);

}  // namespace QEL::Localization
