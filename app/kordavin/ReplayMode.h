#pragma once

#include <functional>
#include <optional>
#include <string>

#include "game/core/data/RideRecords.h"

namespace engine {
class Engine;
}

// The recorded ride in `path`, read as a downloaded one is; none with `reason` for a file
// that cannot be read or that the reader refuses.
std::optional<BotRecordingData> LoadRecording(const std::string& path, std::string& reason);

// The scene of the recording's map, or none when no map has that id or its scene was not built.
std::optional<std::string> RecordingScene(const BotRecordingData& ride);

// Seconds from the race start to the recording's first pose inside the finish trigger, and
// that pose's index; none when no pose is inside it (or the scene has no finish).
struct RecordedFinish {
    float time = 0.0f;
    int pose = 0;
};
std::optional<RecordedFinish> FindRecordedFinish(const BotRecordingData& ride);

// The recording replayed alone on its map: the single ride's bike becomes the opponent's
// bike, its input and poses replayed from the race start. Prints the recorded finish, the
// replay's race time at its finish contact and the largest gap between the bike and the
// poses it follows. Returns 0 once the replay crossed the finish, 3 when it did not.
int RunReplay(engine::Engine& game, const BotRecordingData& ride, const std::string& scene, int& frame,
              int lastFrame, const std::function<void(const std::string&)>& say);
