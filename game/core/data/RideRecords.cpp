/*
 * Converts a bike's inputs and poses to short number texts and back. The texts in `d` are the
 * stored form; the numbers are derived from them on first use and kept in mutable caches behind
 * flags, so a change to `d` after a read goes unnoticed. Inputs are read leniently, value by
 * value, while a pose is accepted only as a whole. Writers and readers must agree on the index
 * order: six inputs then the time, or position then rotation.
 */
#include "game/core/data/RideRecords.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "engine/core/Transform.h"
#include "engine/format/NumberFormat.h"

namespace {

constexpr std::string_view kNumberText = "0.##";
// Has to match the two decimals of kNumberText, or a rounded throttle would differ from its own
// text.
constexpr int kDecimals = 2;

std::string Text(float value) { return engine::NumberFormat::ToString(value, kNumberText); }

// The lenient reads of the input and time texts.
float LenientFloat(const std::vector<std::string>& texts, std::size_t index) {
    if (index >= texts.size()) return 0.0f;
    float value = engine::NumberParse::FloatOrZero(texts[index]);
    // Must happen before the constructor's clamp: std::clamp would let a NaN through and turn
    // infinity into 1 instead of 0.
    return std::isfinite(value) ? value : 0.0f;
}

std::int32_t LenientInt(const std::vector<std::string>& texts, std::size_t index) {
    return index < texts.size() ? engine::NumberParse::IntOrZero(texts[index]) : 0;
}

}  // namespace

// ---- PlayerInputData

PlayerInputData::PlayerInputData(const PlayerInputData& other)
    : v(engine::RoundHalfEven(other.v, kDecimals)),
      h(other.h),
      rb(other.rb),
      r(other.r),
      fr(other.fr),
      rv(other.rv) {}

PlayerInputData& PlayerInputData::operator=(const PlayerInputData& other) {
    v = engine::RoundHalfEven(other.v, kDecimals);
    h = other.h;
    rb = other.rb;
    r = other.r;
    fr = other.fr;
    rv = other.rv;
    return *this;
}

PlayerInputData::PlayerInputData(bool useBrake) : rb(useBrake ? 1 : 0) {}

PlayerInputData::PlayerInputData(const std::vector<std::string>& texts)
    : v(std::clamp(LenientFloat(texts, 0), -1.0f, 1.0f)),
      h(std::clamp(LenientFloat(texts, 1), -1.0f, 1.0f)),
      rb(LenientInt(texts, 2)),
      r(LenientInt(texts, 3)),
      fr(LenientInt(texts, 4)),
      rv(LenientInt(texts, 5)) {}

std::vector<std::string> PlayerInputData::ToStringList() const {
    using engine::NumberFormat;
    return {Text(v), Text(h), NumberFormat::ToString(rb), NumberFormat::ToString(r), NumberFormat::ToString(fr),
            NumberFormat::ToString(rv)};
}

bool PlayerInputData::CanUpdateData(const PlayerInputData& other) const {
    // Steering of 0.501 against 0.502 counts as a change here, although both are written as "0.5".
    return h != other.h || v != other.v || rb != other.rb || r != other.r || fr != other.fr || rv != other.rv;
}

// ---- PlayerInputDataTime

PlayerInputDataTime::PlayerInputDataTime(const PlayerInputData& input, float time) : d(input.ToStringList()) {
    d.push_back(Text(engine::RoundHalfEven(time, kDecimals)));
}

float PlayerInputDataTime::GetTime() const {
    // A separate flag is needed because 0 is a valid time and cannot mark "not read yet".
    if (!timeParsed) {
        time = LenientFloat(d, 6);
        timeParsed = true;
    }
    return time;
}

const PlayerInputData& PlayerInputDataTime::GetInput() const {
    if (!inputParsed) {
        // The assignment rounds the throttle, so a text of "0.456" is kept as 0.46; steering keeps
        // the value read.
        input = PlayerInputData(d);
        inputParsed = true;
    }
    return input;
}

// ---- PlayerPosAndRot

PlayerPosAndRot PlayerPosAndRot::FromTransform(const engine::Transform& transform) {
    const engine::Vector3 p = transform.position();
    const engine::Quaternion q = transform.rotation();
    PlayerPosAndRot pose;
    pose.d = {Text(p.x), Text(p.y), Text(p.z), Text(q.x), Text(q.y), Text(q.z), Text(q.w)};
    return pose;
}

std::string PlayerPosAndRot::Parse() const {
    if (IsParsed()) return {};
    if (d.size() != 7) return "a pose has " + engine::NumberFormat::ToString(static_cast<int>(d.size())) + " texts";
    std::array<double, 7> values{};
    // Values go into a local array first, so a refusal halfway leaves the cached pose and its
    // flags untouched.
    for (std::size_t i = 0; i < values.size(); ++i) {
        std::optional<double> value = engine::NumberParse::Double(d[i]);
        if (!value || !std::isfinite(*value)) return "a pose text is not a finite number";
        values[i] = *value;
    }
    for (std::size_t i = 0; i < 3; ++i)
        if (std::abs(values[i]) > kMaxCoordinate) return "a pose lies beyond 100 km";
    // A quarter turn written as 0.71 and 0.71 has length about 1.004; dividing by it below
    // restores about 0.7071 each.
    const double length =
        std::sqrt(values[3] * values[3] + values[4] * values[4] + values[5] * values[5] + values[6] * values[6]);
    // This also rejects an all-zero rotation before the division, and huge values whose squares
    // overflow to infinity.
    if (!(length >= kMinRotationLength && length <= kMaxRotationLength))
        return "a pose rotation is not of unit length";
    pos = engine::Vector3(static_cast<float>(values[0]), static_cast<float>(values[1]), static_cast<float>(values[2]));
    rot = engine::Quaternion(static_cast<float>(values[3] / length), static_cast<float>(values[4] / length),
                             static_cast<float>(values[5] / length), static_cast<float>(values[6] / length));
    posParsed = rotParsed = true;
    return {};
}

engine::Vector3 PlayerPosAndRot::GetPos() const {
    // Parse is called for the cache it fills. A refusal is not remembered, so each later call
    // reads the texts again.
    if (!posParsed && !Parse().empty()) return engine::Vector3();
    return pos;
}

engine::Quaternion PlayerPosAndRot::GetRot() const {
    if (!rotParsed && !Parse().empty()) return engine::Quaternion::identity();
    return rot;
}

// ---- BotRecordingData

BotRecordingData::BotRecordingData(std::int32_t mapId, std::int32_t championshipId, std::int32_t rankPoints)
    : rankPoints(rankPoints), championshipId(championshipId), mapId(mapId) {}

// Only the inputs are stored, as texts; the id and the finish flag of the update are dropped.
// Nothing is compared with the previous entry here.
void BotRecordingData::AddPlayerData(const RecordingData& update, float time) {
    inputData.emplace_back(update.inputData, time);
}

void BotRecordingData::AddPlayerPos(PlayerPosAndRot pose) { playerPosData.push_back(std::move(pose)); }
