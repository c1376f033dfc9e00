#pragma once

// The records of a recorded ride: what a duel bike does, sampled while it rides, and the
// ride as it travels to the backend and back as another player's opponent. The JSON form
// is shared with other clients and the backend, so the number texts are fixed: at most
// two decimals, no trailing zeros, the point as the decimal mark ("0.##").

#include <cstdint>
#include <string>
#include <vector>

#include "engine/json/JsonFields.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "game/core/data/Records.h"

namespace engine {
class Transform;
}

// One input snapshot of a bike.
struct PlayerInputData {
    // Throttle, rounded to 2 decimals, ties to even.
    float v = 0.0f;
    // Steering, as read (not rounded: a tilt control changes it on nearly every step).
    float h = 0.0f;
    // Flags, 0 or 1: rear brake, restart onto the track, full restart, reverse.
    std::int32_t rb = 0;
    std::int32_t r = 0;
    std::int32_t fr = 0;
    std::int32_t rv = 0;

    PlayerInputData() = default;
    // A copy rounds `v` again. Rounding is idempotent, so copies of a sampled input are
    // equal to it; only a hand-set throttle changes.
    PlayerInputData(const PlayerInputData& other);
    PlayerInputData& operator=(const PlayerInputData& other);
    // The input of a bike that only brakes: rear brake on when `useBrake`, the rest 0.
    explicit PlayerInputData(bool useBrake);
    // The six texts v, h, rb, r, fr, rv, read leniently: a text that is missing, does not
    // parse or is not finite leaves 0. `v` and `h` are kept within -1..1, the range every
    // control writes, whatever a downloaded recording says.
    explicit PlayerInputData(const std::vector<std::string>& texts);

    // The six texts in the order v, h, rb, r, fr, rv.
    std::vector<std::string> ToStringList() const;
    // Any of the six values differs (`h` compared as read).
    bool CanUpdateData(const PlayerInputData& other) const;
};
ENGINE_JSON_FIELDS(PlayerInputData, v, h, rb, r, fr, rv)

// One input change of a recorded ride and the replay time it happened at.
struct PlayerInputDataTime {
    // Seven texts: the six of PlayerInputData::ToStringList(), then the time in seconds.
    std::vector<std::string> d;

    PlayerInputDataTime() = default;
    // The time is rounded to 2 decimals, ties to even, before it is written: 0.125 -> "0.12".
    PlayerInputDataTime(const PlayerInputData& input, float time);

    // The seventh text, read leniently (0 when it does not parse or is not finite) on
    // first use and kept.
    float GetTime() const;
    // The input read from the first six texts on first use and kept.
    const PlayerInputData& GetInput() const;

private:
    // Filled on first use: a recording read by the recording reader has them all filled.
    mutable PlayerInputData input;
    mutable bool inputParsed = false;
    mutable float time = 0.0f;
    mutable bool timeParsed = false;
};
ENGINE_JSON_FIELDS(PlayerInputDataTime, d)

// One pose of a bike in world space.
struct PlayerPosAndRot {
    // Seven texts: position x, y, z, then the rotation quaternion x, y, z, w.
    std::vector<std::string> d;

    // The furthest a recorded coordinate may lie from the origin, in metres.
    static constexpr double kMaxCoordinate = 100'000.0;
    // The lengths a recorded rotation may have before it is normalised: the texts carry
    // two decimals, so a unit quaternion comes back a little off.
    static constexpr double kMinRotationLength = 0.9;
    static constexpr double kMaxRotationLength = 1.1;

    PlayerPosAndRot() = default;
    // The world position and rotation of a transform.
    static PlayerPosAndRot FromTransform(const engine::Transform& transform);

    // The id of the bike the pose belongs to; never written.
    const std::string& GetId() const { return id; }
    void SetId(std::string value) { id = std::move(value); }

    // Reads all seven texts strictly and keeps the result: the reason when a text is not a
    // finite number, a coordinate lies beyond kMaxCoordinate or the rotation's length lies
    // outside kMinRotationLength..kMaxRotationLength; empty when the pose is kept (its
    // rotation normalised). A pose read once is not read again.
    std::string Parse() const;
    bool IsParsed() const { return posParsed && rotParsed; }
    // The position and rotation, read on first use. A pose whose texts were refused gives
    // the origin and no turn (the reader never lets one into a race).
    engine::Vector3 GetPos() const;
    engine::Quaternion GetRot() const;

private:
    std::string id;
    // Filled on first use: a recording read by the recording reader has them all filled.
    mutable engine::Vector3 pos;
    mutable bool posParsed = false;
    mutable engine::Quaternion rot;
    mutable bool rotParsed = false;
};
ENGINE_JSON_FIELDS(PlayerPosAndRot, d)

// The current ride state of one bike.
struct RecordingData {
    // The bike's player id (not used for the own bike).
    std::string id;
    // Set by the finish line.
    bool isFinished = false;
    PlayerInputData inputData;
};
ENGINE_JSON_FIELDS(RecordingData, id, isFinished, inputData)

// A recorded ride: the input changes and the poses of one bike through one duel.
struct BotRecordingData {
    std::vector<PlayerInputDataTime> inputData;
    std::vector<PlayerPosAndRot> playerPosData;
    std::vector<std::int32_t> currentParts;
    std::vector<std::int32_t> partsLevels;
    std::int32_t rankPoints{};
    std::int32_t championshipId{};
    std::int32_t mapId{};
    // The start position (0 or 1) the recorded bike used.
    std::int32_t spawnPoint{};
    std::int32_t botsVersion{};
    std::int32_t overrideSlowerRide{};
    // Downloaded: the backend's id of the recording; negative when the ride raced against
    // it is not to be uploaded. Uploaded: the id of the recording raced, 0 for none.
    std::int32_t botId{};
    bool playerWon{};
    FacebookData facebookData;

    BotRecordingData() = default;
    BotRecordingData(std::int32_t mapId, std::int32_t championshipId, std::int32_t rankPoints);

    void AddPlayerData(const RecordingData& update, float time);
    void AddPlayerPos(PlayerPosAndRot pose);
};
ENGINE_JSON_FIELDS(BotRecordingData, inputData, playerPosData, currentParts, partsLevels, rankPoints, championshipId,
                   mapId, spawnPoint, botsVersion, overrideSlowerRide, botId, playerWon, facebookData)

// A recording made for the tutorial; nothing sends or reads one.
struct TutorialBotRecordingData {
    std::int32_t abTestId{};
    std::int32_t rideNumber{};
    BotRecordingData botRecordingData;
};
ENGINE_JSON_FIELDS(TutorialBotRecordingData, abTestId, rideNumber, botRecordingData)
