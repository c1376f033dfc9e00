#pragma once

#include <functional>
#include <optional>
#include <string>

#include "app/kordavin/RunnerModes.h"

namespace engine {
class Engine;
}

// The upload of the ride the local backend got, if any.
using UploadSeen = std::function<std::optional<std::string>()>;

// The single ride on a duel bike whose ride is recorded: the championship entry asks for a
// recording, the hands ride the course, and at the finish the duel's result (won) asks for
// the upload. The upload the local backend got is written to the mode's file. Returns 0
// once written, 3 when the ride or the upload did not come within the frames or the file
// could not be written.
int RunRecord(engine::Engine& game, const RunnerMode& mode, const std::string& scene, int& frame, int lastFrame,
              const UploadSeen& upload, const std::function<void(const std::string&)>& say);
