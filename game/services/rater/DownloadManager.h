#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"
#include "engine/net/WebRequest.h"

namespace QEL::Rater {

// A one-shot text download with a 5 s limit counted in real time, so that the limit holds
// while the game's time runs slower or stands still. Each download lives on its own object,
// destroyed once it has answered.
class DownloadManager : public engine::Behaviour {
public:
    static constexpr double kTimeLimitSeconds = 5.0;
    static constexpr float kPollSeconds = 0.1f;

    // Fetches the request's address with a GET. `onFailure` receives "No internet" (no
    // request is made), "Timed out" or the request's own error text.
    static void GetText(engine::WebRequest request, std::function<void(const std::string&)> onSuccess,
                        std::function<void(const std::string&)> onFailure);

private:
    engine::Routine Download(std::function<void(const std::string&)> onSuccess,
                             std::function<void(const std::string&)> onFailure);

    std::optional<engine::WebRequest> request_;
};

}  // namespace QEL::Rater
