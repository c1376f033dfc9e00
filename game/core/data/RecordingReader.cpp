/*
 * Turns the text of a recorded ride into a checked BotRecordingData or a refusal with a reason.
 * Read tests the byte size before parsing, then hands the parsed ride to Check, where an empty
 * string means accepted and the first failed test ends the checking. Check also fills the value
 * caches inside the poses and input entries, and these travel along when the ride is moved into
 * the Result. Fits applies the two entry limits to a ride on the recording side.
 */
#include "game/core/data/RecordingReader.h"

#include <vector>

#include "engine/core/Log.h"
#include "engine/format/NumberFormat.h"
#include "engine/json/Json.h"

namespace RecordingReader {

namespace {

// Empty when every entry has exactly seven short texts.
template <class Entry>
std::string CheckValueTexts(const std::vector<Entry>& entries, std::string_view what) {
    // Once this passes, indices 0 to 6 exist in each entry, which the pose and time reads rely on.
    for (const Entry& entry : entries) {
        if (entry.d.size() != kValueTexts)
            return std::string(what) + " has " + engine::NumberFormat::ToString(static_cast<int>(entry.d.size())) +
                   " texts instead of 7";
        for (const std::string& text : entry.d)
            if (text.size() > kMaxValueTextLength) return std::string(what) + " text is longer than 32 characters";
    }
    return {};
}

std::string Check(BotRecordingData& ride, const std::optional<Request>& request) {
    // The counts are tested first, so the loops below run over at most 50000 entries each. The
    // limits are inclusive: 50000 passes, 50001 is refused.
    if (ride.inputData.size() > kMaxEntries) return "more than 50000 input changes";
    if (ride.playerPosData.size() > kMaxEntries) return "more than 50000 poses";
    if (ride.currentParts.size() > kMaxParts) return "more than 64 parts";
    if (ride.partsLevels.size() > kMaxParts) return "more than 64 part levels";
    if (ride.spawnPoint != 0 && ride.spawnPoint != 1) return "a start position other than 0 or 1";
    if (request && ride.championshipId != request->championshipId) return "a recording of another championship";
    if (request && ride.mapId != request->mapId) return "a recording of another map";
    if (std::string why = CheckValueTexts(ride.inputData, "an input change"); !why.empty()) return why;
    if (std::string why = CheckValueTexts(ride.playerPosData, "a pose"); !why.empty()) return why;
    for (const PlayerPosAndRot& pose : ride.playerPosData)
        if (std::string why = pose.Parse(); !why.empty()) return why;
    // Inputs and times are read leniently and never refuse a recording; reading them now
    // keeps text parsing out of the race.
    for (const PlayerInputDataTime& entry : ride.inputData) {
        entry.GetInput();
        entry.GetTime();
    }
    return {};
}

Result Refuse(std::string reason) {
    // The message has to be built before the next line moves the reason away.
    engine::Debug::LogWarning("[RecordingReader] no recording: " + reason);
    return Result{std::nullopt, std::move(reason)};
}

}  // namespace

Result Read(std::string_view text, const std::optional<Request>& request) {
    if (text.size() > kMaxTextBytes) return Refuse("the text is larger than 8 MB");
    auto parsed = engine::JsonUtility::FromJson<BotRecordingData>(text);
    if (!parsed) return Refuse("the text is not a JSON object");
    BotRecordingData ride = parsed.take();
    if (std::string why = Check(ride, request); !why.empty()) return Refuse(std::move(why));
    return Result{std::move(ride), {}};
}

// Looks at the two entry counts only; text size and part lists are left to Read.
bool Fits(const BotRecordingData& ride) {
    return ride.inputData.size() <= kMaxEntries && ride.playerPosData.size() <= kMaxEntries;
}

}  // namespace RecordingReader
