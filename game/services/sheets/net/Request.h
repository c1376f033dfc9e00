#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"
#include "engine/net/WebRequest.h"
#include "game/services/sheets/base/UniversalCoroutine.h"

namespace QEL::GoogleDriveAccess {

// One download (a GET) run by a routine on this component: progress each frame, then the
// reply's text or the failure's. Every request has the settings' time-out and takes at most
// 8 MB.
class Request : public engine::Behaviour {
public:
    static constexpr const char* FullTypeName = "QEL.GoogleDriveAccess.Request";
    static constexpr std::size_t MaxResponseBytes = 8u << 20;

    using TextCallback = std::function<void(const std::string&)>;
    using ProgressCallback = std::function<void(float)>;

    // The running download's handle, or none.
    std::shared_ptr<UniversalCoroutine> getCoro;

    // Stops a download this request still runs, then starts GetCoro under a new handle.
    void Get(std::string url, TextCallback OnComplete, TextCallback OnFailure,
             ProgressCallback OnProgressChange);

    // The web request for `url`; none, with the reason, when it may not be made.
    virtual std::optional<engine::WebRequest> GetWWW(const std::string& url, std::string& refusal);
    // Progress reports the bytes received so far, then 1 once done; then OnComplete with the
    // text, or OnFailure with the error; then Finish().
    virtual engine::Routine GetCoro(std::string url, TextCallback OnComplete, TextCallback OnFailure,
                                    ProgressCallback OnProgressChange);
    virtual void Finish();
    virtual void Stop();

protected:
    // The plain download routine (GetWWW gives its web request).
    engine::Routine Download(std::string url, TextCallback OnComplete, TextCallback OnFailure,
                             ProgressCallback OnProgressChange);
    // Starts a routine under a new handle in getCoro, unless the routine's own start has
    // already put a newer one there.
    void Launch(engine::Routine routine, std::function<void()> finishAction = {});

private:
    std::uint64_t launches_ = 0;
};

}  // namespace QEL::GoogleDriveAccess
