#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Transform;
}

namespace QEL::Localization {

// A component that gives its text the current language's font.
class IFontLabel {
public:
    virtual ~IFontLabel() = default;
    virtual void Refresh() = 0;
    virtual engine::Transform& GetTransform() = 0;
};

// Font labels derive from it virtually, so that a localized label built on a font label
// is one IFontLabel.
//
// A font label that also shows the text of a localization id.
class ILocalizedLabel : public virtual IFontLabel {
public:
    using IFontLabel::Refresh;
    virtual void Refresh(std::string_view id) = 0;
    virtual void Refresh(std::string_view id, const std::vector<std::string>& locParams) = 0;
    virtual void RefreshExplicit(const std::string& text) = 0;
    virtual bool IsReferenceSizeMatched() const = 0;
    virtual void MatchReferenceSizeToCurrent() = 0;
};

}  // namespace QEL::Localization
