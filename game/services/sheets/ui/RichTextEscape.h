#pragma once

#include <string>
#include <string_view>

namespace QEL::GoogleDriveAccess::UI {

// Outside text (failure reasons, tab names from "tsvcfg.json") for a rich-text label:
// every '<' is followed by a zero-width space, so no tag can start and the text reads as
// it was. Control characters other than line breaks and TABs become blanks.
std::string EscapeRichText(std::string_view text);

}  // namespace QEL::GoogleDriveAccess::UI
