#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/format/DateTime.h"
#include "engine/math/Color.h"
#include "engine/ui/Graphic.h"
#include "game/services/sheets/tsv/TSVFile.h"

namespace QEL::GoogleDriveAccess::UI {

class TSVFileItemList;

// One line of the panel's list: the tab's names, its last download and a tinted indicator.
class TSVFileItem : public engine::Behaviour {
public:
    enum class UpdateStatus : std::int32_t { Ready = 0, Working = 1, Error = 2 };

    static constexpr engine::Color ReadyTint{0.0f, 1.0f, 0.0f, 1.0f};
    static constexpr engine::Color WorkingTint{1.0f, 0.92156863f, 0.015686275f, 1.0f};
    static constexpr engine::Color ErrorTint{1.0f, 0.0f, 0.0f, 1.0f};

    engine::Handle<TSVFileItemList> parent;
    std::string internalName;
    engine::Handle<engine::Text> nameDisplay;
    engine::Handle<engine::Text> internalNameDisplay;
    engine::Handle<engine::Text> lastModifiedDateDisplay;
    engine::Handle<engine::Image> statusIndicator;

    void Setup(TSVFileItemList& list) { parent = engine::Handle<TSVFileItemList>(&list); }
    void Set(const TSVFile& file);
    void SetStatus(UpdateStatus status);
    // The line's refresh button: yellow, and a download of this tab.
    void RefreshAction();

    static engine::Color TintOf(UpdateStatus status);
    // "Never", or "yyyy/MM/dd\nHH:mm:ss".
    static std::string DateText(const std::optional<engine::DateTime>& date);
};

}  // namespace QEL::GoogleDriveAccess::UI
