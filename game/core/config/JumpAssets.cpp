/*
 * Answers queries on the jump tuning assets: colours by id or place, a text lifetime, a value
 * window that depends on distance, and default part lists. For the window, choosing and evaluating
 * are separate steps: a config id is stored in the asset first, and GetValues reads it later. All
 * users of one asset therefore share the current choice.
 */
#include "game/core/config/JumpAssets.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/AnimationClip.h"
#include "engine/core/Random.h"
#include "engine/render/Material.h"
#include "game/core/config/PlayerParameters.h"

engine::Color JumpEventSO::GetMarkColor(int id) const {
    if (id >= 0 && static_cast<std::size_t>(id) < rewardsMarksColors.size())
        return rewardsMarksColors[static_cast<std::size_t>(id)];
    return engine::Color(0.0f, 0.0f, 0.0f, 1.0f);
}

engine::Color JumpEventSO::GetLandingParticleColor(int place) const {
    if (place >= 0 && static_cast<std::size_t>(place) < landingParticleColors.size())
        return landingParticleColors[static_cast<std::size_t>(place)];
    return landingParticleNoBoxColor;
}

// The length of the named clip takes precedence; the stored length serves when no clip is named or
// found.
float JumpEventSO::GetQteTextLifetime() const {
    if (!qteTextAnimationClip.empty())
        if (auto clip = engine::AnimationClip::Find(qteTextAnimationClip)) return clip->length();
    return qteTextAnimationClipLength;
}

// Recolours the materials found by name, so the colour stays until something writes it again. A
// material that is not found is skipped, not created.
void JumpEventSO::SetLandingParticleColor(int place) const {
    engine::Color color = GetLandingParticleColor(place);
    if (!landingParticleMaterial.empty())
        if (auto particles = engine::Material::Find(landingParticleMaterial))
            particles->SetColor("_Color", color);
    if (!roadMat.empty())
        if (auto road = engine::Material::Find(roadMat)) road->SetColor("_LandingLineColor", color);
}

void RideQteConfigSO::SetCurrentConfig(int id) {
    if (id < 0 || static_cast<std::size_t>(id) >= configs.size()) id = 0;
    currentConfigId_ = id;
}

void RideQteConfigSO::SetRandomConfig() {
    // For an empty list, whatever is drawn fails the range check in SetCurrentConfig and becomes
    // 0.
    SetCurrentConfig(engine::Random::Range(0, static_cast<int>(configs.size())));
}

RideQteConfigSO::Window RideQteConfigSO::GetValues(float distance, float maxDistance) const {
    float t = 1.0f;
    // With a maximum of 40, distance 10 gives t = 0.75, and 40 or more gives 0. Unusable numbers
    // keep t at 1, the same as distance 0.
    if (maxDistance > 0.0f && std::isfinite(maxDistance) && std::isfinite(distance))
        t = std::clamp((maxDistance - distance) / maxDistance, 0.0f, 1.0f);
    float c = 0.0f;
    if (!configs.empty()) {
        std::size_t id = static_cast<std::size_t>(currentConfigId_);
        // The id is checked again because 0 is stored even for an empty list and configs can
        // change after the choice.
        c = (id < configs.size() ? configs[id] : configs.front()).Evaluate(t);
    }
    // The bounds are not clamped: a centre of 0.05 with a difference of 0.1 starts at -0.05.
    return {c - minMaxDifference, c + minMaxDifference};
}

RideQteConfigSO& RideQteConfigsSO::GetRandomConfig(EventDifficulty difficulty) {
    RideQteConfigSO& set = difficulty == EventDifficulty::Hard     ? hardConfigs
                           : difficulty == EventDifficulty::Medium ? mediumConfigs
                                                                   : easyConfigs;
    set.SetRandomConfig();
    return set;
}

// Draws a new config before answering, so calling this changes the set's current choice. To read
// the choice without a draw, use currentConfigId on the set.
int RideQteConfigsSO::GetCurrentConfigId(EventDifficulty difficulty) {
    return GetRandomConfig(difficulty).currentConfigId();
}

RideQteConfigSO& RideQteConfigsSO::GetDefaultConfig() {
    easyConfigs.SetRandomConfig();
    return easyConfigs;
}

std::vector<StatisticUiValue> StatisticPartValue::DefaultStatistics() {
    using S = StatisticsTypes;
    return {{S::acceleration, 0}, {S::brakes, 0},    {S::maxSpeed, 0}, {S::steering, 0},
            {S::suspension, 0},   {S::turnAngle, 0}, {S::weight, 0}};
}

std::vector<StatisticPartValue> PartsPresetSO::DefaultParts() {
    std::vector<StatisticPartValue> parts;
    // The bound includes crankset, so there is one entry per type and an entry's index equals its
    // type's number.
    for (int p = 0; p <= static_cast<int>(PartType::crankset); ++p) {
        StatisticPartValue part;
        part.partType = static_cast<PartType>(p);
        parts.push_back(std::move(part));
    }
    return parts;
}

void PartsPresetSO::ApplyPreset() const { PlayerParameters::CalculatePlayerParametersFromPartsPreset(*this); }
