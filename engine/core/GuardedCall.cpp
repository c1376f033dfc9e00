/*
 * Builds one log line per failure; a null message selects the "unknown" wording and leaves out the
 * colon part.
 */
#include "engine/core/GuardedCall.h"

#include "engine/core/Log.h"

namespace engine::detail {

void LogGuardedCallFailure(std::string_view what, const char* message) {
    std::string line = message ? "exception in " : "unknown exception in ";
    line.append(what);
    if (message) {
        line += ": ";
        line += message;
    }
    Debug::LogError(line);
}

}  // namespace engine::detail
