/*
 * Prints the items through the shared list printer, leaving out the list's own `kind`.
 */
#include "game/services/sheets/tsv/DriveFile.h"

#include "game/services/sheets/util/ListExtensions.h"

namespace QEL::GoogleDriveAccess {

std::string DriveFileList::ToString() const { return ListExtensions::ToPrintableString(items); }

}  // namespace QEL::GoogleDriveAccess
