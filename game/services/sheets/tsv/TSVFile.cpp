/*
 * Builds a tab's one-line text; a tab with no download date prints nothing after "modifiedDate=",
 * and descriptorRow, status and progress are left out.
 */
#include "game/services/sheets/tsv/TSVFile.h"

namespace QEL::GoogleDriveAccess {

std::string TSVFile::ToString() const {
    return "[TSVFile: displayName=" + displayName + ", internalName=" + internalName + ", id=" + id +
           ", gid=" + gid + ", modifiedDate=" + (modifiedDate ? modifiedDate->ToString() : std::string()) +
           "]";
}

}  // namespace QEL::GoogleDriveAccess
