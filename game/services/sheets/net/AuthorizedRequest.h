#pragma once

#include "game/services/sheets/net/Request.h"

namespace QEL::GoogleDriveAccess {

// A download that first waits for the service account's sign-in, then sends the access
// token ("Authorization: Bearer ..."), and only to the sheet service's configured hosts.
class AuthorizedRequest : public Request {
public:
    static constexpr const char* FullTypeName = "QEL.GoogleDriveAccess.AuthorizedRequest";
    static constexpr double AuthTimeout = 10.0;
    static constexpr double AuthCheckInterval = 2.0;

    std::optional<engine::WebRequest> GetWWW(const std::string& url, std::string& refusal) override;
    // One frame, then WaitForAuth under a new handle whose end starts the download.
    engine::Routine GetCoro(std::string url, TextCallback OnComplete, TextCallback OnFailure,
                            ProgressCallback OnProgressChange) override;

    // Ends at once with a valid token; otherwise asks for a sign-in whenever one can be
    // asked for, checking every 2 s of real time, and fails with "Timed out authing" once
    // more than 10 s have been spent (at the sixth check, 12 s after the start).
    engine::Routine WaitForAuth(TextCallback OnFailure);
    void ContinueRequesting(std::string url, TextCallback OnComplete, TextCallback OnFailure,
                            ProgressCallback OnProgressChange);
};

}  // namespace QEL::GoogleDriveAccess
