// A recorded ride from the backend: another player's upload, outside input. Read by the
// recording reader, which either refuses it with a reason or hands out a ride whose every
// input and pose is read and within the limits a race relies on.
#include <cmath>
#include <string>

#include "fuzz/support/FuzzSupport.h"
#include "game/core/data/RecordingReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz_support::BeginInput();
    const std::string_view text = fuzz_support::Text(data, size);
    // Half the inputs are read as the answer to a request for championship 1 on map 4.
    const bool asked = size % 2 == 0;
    RecordingReader::Result read =
        RecordingReader::Read(text, asked ? std::optional(RecordingReader::Request{1, 4}) : std::nullopt);
    if (!read.ride) {
        FUZZ_CHECK(!read.reason.empty(), "a refusal without a reason");
        return 0;
    }
    FUZZ_CHECK(read.reason.empty(), "a reason for a ride that was read");
    BotRecordingData& ride = *read.ride;
    FUZZ_CHECK(ride.inputData.size() <= RecordingReader::kMaxEntries, "too many input changes kept");
    FUZZ_CHECK(ride.playerPosData.size() <= RecordingReader::kMaxEntries, "too many poses kept");
    FUZZ_CHECK(ride.currentParts.size() <= RecordingReader::kMaxParts, "too many parts kept");
    FUZZ_CHECK(ride.partsLevels.size() <= RecordingReader::kMaxParts, "too many part levels kept");
    FUZZ_CHECK(ride.spawnPoint == 0 || ride.spawnPoint == 1, "a start position other than 0 or 1");
    if (asked) FUZZ_CHECK(ride.championshipId == 1 && ride.mapId == 4, "a ride of another championship or map");
    for (PlayerInputDataTime& entry : ride.inputData) {
        FUZZ_CHECK(entry.d.size() == 7, "an input change without seven texts");
        FUZZ_CHECK(std::isfinite(entry.GetTime()), "a time that is not finite");
        const PlayerInputData& input = entry.GetInput();
        FUZZ_CHECK(std::fabs(input.v) <= 1.0f && std::fabs(input.h) <= 1.0f, "an input outside -1..1");
    }
    for (PlayerPosAndRot& pose : ride.playerPosData) {
        FUZZ_CHECK(pose.IsParsed(), "a pose left unread");
        const engine::Vector3 p = pose.GetPos();
        const engine::Quaternion q = pose.GetRot();
        FUZZ_CHECK(std::fabs(p.x) <= 1e5f && std::fabs(p.y) <= 1e5f && std::fabs(p.z) <= 1e5f,
                   "a pose beyond 100 km");
        const float length = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
        FUZZ_CHECK(std::fabs(length - 1.0f) < 1e-3f, "a rotation that is not of unit length");
    }
    return 0;
}
