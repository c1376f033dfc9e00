#pragma once

#include <optional>
#include <string>

#include "game/services/sheets/base/MonoSingleton.h"
#include "game/services/sheets/net/Request.h"
#include "game/services/sheets/tsv/DriveFile.h"

namespace QEL::GoogleDriveAccess {

// Asks the Drive files list of the service account. Nothing in the tool calls it.
class DriveFileGetter : public MonoSingleton<DriveFileGetter> {
public:
    static std::string GetFilesUrl();

    // An authorised request through the Requester, without progress; the callbacks get the
    // reply's text or the failure's.
    void GetFileList(Request::TextCallback OnComplete, Request::TextCallback OnFailure);
    // Reads the reply as a DriveFileList (none when it does not read); nothing is kept.
    std::optional<DriveFileList> FileListCompleted(const std::string& response);
    void FileListFailed(const std::string& /*error*/) {}
};

}  // namespace QEL::GoogleDriveAccess
