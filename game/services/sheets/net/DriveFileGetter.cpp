/*
 * Sends the files request through the Requester and passes the outcome first to this component,
 * then to the caller.
 */
#include "game/services/sheets/net/DriveFileGetter.h"

#include "game/services/sheets/net/Requester.h"
#include "game/services/sheets/net/SheetEndpoints.h"

namespace QEL::GoogleDriveAccess {

std::string DriveFileGetter::GetFilesUrl() { return SheetEndpoints::FilesUrl(); }

void DriveFileGetter::GetFileList(Request::TextCallback OnComplete, Request::TextCallback OnFailure) {
    Requester* requester = Requester::Instance();
    // Without a Requester neither callback runs.
    if (requester == nullptr) return;
    // The reply comes in a later frame, when this component may be gone. The handle then gives
    // null, and the caller's callback still runs.
    const engine::Handle<DriveFileGetter> self(this);
    requester->StartRequest<AuthorizedRequest>(
        GetFilesUrl(),
        [self, OnComplete](const std::string& response) {
            if (DriveFileGetter* getter = self.Get()) getter->FileListCompleted(response);
            if (OnComplete) OnComplete(response);
        },
        [self, OnFailure](const std::string& error) {
            if (DriveFileGetter* getter = self.Get()) getter->FileListFailed(error);
            if (OnFailure) OnFailure(error);
        });
}

std::optional<DriveFileList> DriveFileGetter::FileListCompleted(const std::string& response) {
    auto parsed = engine::JsonMapper::Deserialize<DriveFileList>(response);
    // A reply that does not parse gives none here, yet the caller's OnComplete still gets its raw
    // text.
    if (!parsed) return std::nullopt;
    return parsed.take();
}

}  // namespace QEL::GoogleDriveAccess
