/*
 * Fills one line of the list from a file record and turns its status into a tint. A press on the
 * line goes to the owning list by tab name, and the list answers later through SetStatus and Set.
 * Each label and the indicator is optional.
 */
#include "game/services/sheets/ui/TSVFileItem.h"

#include "game/services/sheets/ui/RichTextEscape.h"
#include "game/services/sheets/ui/TSVFileItemList.h"

namespace QEL::GoogleDriveAccess::UI {

engine::Color TSVFileItem::TintOf(UpdateStatus status) {
    switch (status) {
        case UpdateStatus::Ready:
            return ReadyTint;
        case UpdateStatus::Working:
            return WorkingTint;
        case UpdateStatus::Error:
            return ErrorTint;
    }
    // Reached only by a value outside the enum, such as a cast integer, which then shows red.
    return ErrorTint;
}

std::string TSVFileItem::DateText(const std::optional<engine::DateTime>& date) {
    if (!date) return "Never";
    return date->ToString("yyyy/MM/dd") + "\n" + date->ToString("HH:mm:ss");
}

void TSVFileItem::Set(const TSVFile& file) {
    internalName = file.internalName;
    if (engine::Text* label = nameDisplay.Get()) label->SetText(EscapeRichText(file.displayName));
    if (engine::Text* label = internalNameDisplay.Get()) label->SetText(EscapeRichText(internalName));
    if (engine::Text* label = lastModifiedDateDisplay.Get()) label->SetText(DateText(file.modifiedDate));
}

void TSVFileItem::SetStatus(UpdateStatus status) {
    if (engine::Image* indicator = statusIndicator.Get()) indicator->SetColor(TintOf(status));
}

void TSVFileItem::RefreshAction() {
    // Set before the request, so an answer given during the call would not be overwritten by
    // yellow.
    SetStatus(UpdateStatus::Working);
    if (TSVFileItemList* list = parent.Get()) list->TSVRefreshRequestFor(internalName);
}

}  // namespace QEL::GoogleDriveAccess::UI
