/*
 * Draws localized labels: the id is looked up in LocalizationManager, the font size is set from
 * the entry's factor, and the text is shown, formatted if there are parameters. The factor last
 * applied stays in currentSizeMod, which the two reference-size methods use to relate the shown
 * size to referenceSize. Without a display, nothing is drawn.
 */
#include "game/services/localization/LocalizedLabels.h"

#include <cmath>
#include <type_traits>

#include "game/services/localization/LocalizationManager.h"

namespace QEL::Localization {

namespace {
constexpr float kSizeTolerance = 1e-4f;
}

float ScaledFontSize(float referenceSize, float sizeMod) {
    // The product is rounded to float before the floor. 0.7f lies just below 0.7, so in double 10
    // x 0.7f would floor to 6; as a float it is exactly 7.
    const float product = referenceSize * sizeMod;
    return std::floor(product);
}

template <class FontBase>
bool LocalizedLabelOf<FontBase>::SizesItself() const {
    if constexpr (std::is_same_v<FontBase, TMProFontLabel>) {
        const engine::Text* shown = this->display.Get();
        return shown && shown->autoSize();
    } else {
        return false;
    }
}

template <class FontBase>
void LocalizedLabelOf<FontBase>::RefreshText() {
    engine::Text* shown = this->display.Get();
    if (!shown || isExplicitlySet || localizationId.empty()) return;
    const LocalizedText* entry = LocalizationManager::Get(localizationId);
    // The marker is shown at the size the label already has, and currentSizeMod keeps its last
    // value.
    if (!entry) {
        shown->SetText(LocalizationManager::kMissing);
        return;
    }
    if (!SizesItself()) {
        currentSizeMod = entry->sizeMod;
        shown->SetFontSize(ScaledFontSize(referenceSize, entry->sizeMod));
    }
    shown->SetText(localizationParams.empty() ? entry->text
                                              : LocalizationManager::Format(*entry, localizationParams));
}

template <class FontBase>
void LocalizedLabelOf<FontBase>::RefreshExplicit(const std::string& value) {
    // Set even without a display; from here RefreshText returns early until one of the clearing
    // refreshes runs.
    isExplicitlySet = true;
    if (engine::Text* shown = this->display.Get()) shown->SetText(value);
}

template <class FontBase>
std::string LocalizedLabelOf<FontBase>::text() const {
    const engine::Text* shown = this->display.Get();
    return shown ? shown->text() : std::string();
}

template <class FontBase>
bool LocalizedLabelOf<FontBase>::IsReferenceSizeMatched() const {
    if (SizesItself()) return true;
    const engine::Text* shown = this->display.Get();
    if (!shown) return false;
    return std::fabs(shown->fontSize() - ScaledFontSize(referenceSize, currentSizeMod)) < kSizeTolerance;
}

template <class FontBase>
void LocalizedLabelOf<FontBase>::MatchReferenceSizeToCurrent() {
    const engine::Text* shown = this->display.Get();
    if (SizesItself() || !shown) return;
    // Undoes the scaling: a shown size of 15 with factor 0.75 gives a reference of 20, which
    // scales back to 15.
    referenceSize = shown->fontSize() / currentSizeMod;
}

template <class FontBase>
std::string LocalizedLabelOf<FontBase>::GetTag() const {
    return std::is_same_v<FontBase, TMProFontLabel> ? "[TMProLocalizedLabel] " : "[LocalizedLabel] ";
}

// The member templates are defined in this file, so a label over another font base needs an
// instantiation here and its extern declaration in the header.
template class LocalizedLabelOf<FontLabel>;
template class LocalizedLabelOf<TMFontLabel>;
template class LocalizedLabelOf<TMProFontLabel>;

}  // namespace QEL::Localization
