#pragma once

#include <string>
#include <vector>

#include "engine/json/JsonFields.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "game/core/config/AssetJson.h"
#include "game/core/config/PresentationAssets.h"
#include "game/core/config/TuningCurve.h"
#include "game/core/data/PartType.h"
#include "game/core/data/tables/TableEnums.h"

// One rating text of the jump event.
struct QteTextData {
    // Localization id.
    std::string text;
    engine::Color color;
    // Inclusive value range: x lowest, y highest.
    engine::Vector2 valuesRange;
};
ENGINE_JSON_FIELDS(QteTextData, text, color, valuesRange)

// The longest-jump event's tuning. Templates, materials and the text animation are named
// and resolved by the event's scene.
struct JumpEventSO {
    float baseMaxSpeed = 50.0f;
    int qteSteps = 10;
    float qteJumpMin = 0.0f;
    float qteJumpMax = 40000.0f;
    float qteFrontTorqueMin = 0.0f;
    float qteFrontTorqueMax = 0.0f;
    float qteRearTorqueMin = 0.0f;
    float qteRearTorqueMax = 0.0f;
    float descendForce = 0.0f;
    float time = 0.0f;
    float perfectTime = 0.0f;
    std::string landingParticleTemplate;
    std::string landingParticleMaterial;
    std::string roadMat;
    float landingLineSize = 0.66f;
    float personalBestLineSize = 0.8f;
    std::string qteTextTemplate;
    std::string qteTextAnimationClip;
    // The clip's length as the asset was saved with it, for when the clip itself is not
    // loaded (a headless run).
    float qteTextAnimationClipLength = 0.0f;
    std::vector<engine::Color> rewardsMarksColors;
    std::vector<engine::Color> landingParticleColors;
    engine::Color landingParticleNoBoxColor;
    std::vector<QteTextData> qteTexts;
    std::vector<QteTextData> landQteTexts;
    float crateShowDelay = 0.3f;

    float GetCrateShowDelay() const { return crateShowDelay; }
    const std::string& GetLandParticle() const { return landingParticleTemplate; }
    float GetLandLineSize() const { return landingLineSize; }
    float GetPersonalBestLineSize() const { return personalBestLineSize; }
    int GetQteSteps() const { return qteSteps; }
    const std::string& GetQteTextTemplate() const { return qteTextTemplate; }
    const std::vector<QteTextData>& GetQteTexts() const { return qteTexts; }
    const std::vector<QteTextData>& GetLandQteTexts() const { return landQteTexts; }
    // The run-up's starting top-speed multiplier (0.5 by default).
    float GetBaseMaxSpeed() const { return baseMaxSpeed / 100.0f; }
    // min + (max - min) x v, v the ride's jump value 0..1.
    float GetQteJumpValue(float v) const { return qteJumpMin + (qteJumpMax - qteJumpMin) * v; }
    float GetQteFrontTorque(float v) const {
        return qteFrontTorqueMin + (qteFrontTorqueMax - qteFrontTorqueMin) * v;
    }
    float GetQteRearTorque(float v) const {
        return qteRearTorqueMin + (qteRearTorqueMax - qteRearTorqueMin) * v;
    }
    // The length of the rating text's animation clip.
    float GetQteTextLifetime() const;
    // The mark colour of a crate index; opaque black past the list.
    engine::Color GetMarkColor(int id) const;
    // The landing colour of a won crate index (`place` < 0: no crate). A place past the
    // colour list also reads as no crate.
    engine::Color GetLandingParticleColor(int place) const;
    // Gives the landing particles ("_Color") and the event road's landing line
    // ("_LandingLineColor") the colour of `place`.
    void SetLandingParticleColor(int place) const;
};
ENGINE_JSON_FIELDS(JumpEventSO, baseMaxSpeed, qteSteps, qteJumpMin, qteJumpMax, qteFrontTorqueMin,
                   qteFrontTorqueMax, qteRearTorqueMin, qteRearTorqueMax, descendForce, time, perfectTime,
                   landingParticleTemplate, landingParticleMaterial, roadMat, landingLineSize,
                   personalBestLineSize, qteTextTemplate, qteTextAnimationClip, qteTextAnimationClipLength,
                   rewardsMarksColors, landingParticleColors, landingParticleNoBoxColor, qteTexts,
                   landQteTexts, crateShowDelay)

enum class EventDifficulty : std::int32_t { Easy = 0, Medium = 1, Hard = 2 };

// The moving sweet-spot window of one difficulty: each curve maps run-up progress 0..1 to
// the window's centre in slider units.
struct RideQteConfigSO {
    // Half the window's width, in single precision as the slider compares it.
    static constexpr float minMaxDifference = 1.0f / 14.0f;

    EventDifficulty difficulty{};
    float lerpSpeed{};
    std::vector<TuningCurve> configs;

    int currentConfigId() const { return currentConfigId_; }
    // Ids outside the curve list become 0.
    void SetCurrentConfig(int id);
    void SetRandomConfig();

    struct Window {
        float lower;
        float upper;
    };
    // The window at `distance` from the ramp's lip of a run-up `maxDistance` long. A run-up
    // of no length (or a distance that is not a number) counts as at the lip; without
    // curves the window is centred on 0.
    Window GetValues(float distance, float maxDistance) const;

private:
    int currentConfigId_ = 0;
};
ENGINE_JSON_FIELDS(RideQteConfigSO, difficulty, lerpSpeed, configs)

struct RideQteConfigsSO {
    RideQteConfigSO easyConfigs;
    RideQteConfigSO mediumConfigs;
    RideQteConfigSO hardConfigs;

    // The difficulty's set (Easy for any other value) after picking one of its curves at random.
    RideQteConfigSO& GetRandomConfig(EventDifficulty difficulty);
    int GetCurrentConfigId(EventDifficulty difficulty);
    RideQteConfigSO& GetDefaultConfig();
};
ENGINE_JSON_FIELDS(RideQteConfigsSO, easyConfigs, mediumConfigs, hardConfigs)

struct StatisticUiValue {
    StatisticsTypes type{};
    float value{};
};
ENGINE_JSON_FIELDS(StatisticUiValue, type, value)

struct StatisticPartValue {
    PartType partType{};
    int partLevel = 1;
    std::string partNameTranslationId;
    SpriteName partIcon;
    Rarity rarity{};
    std::vector<StatisticUiValue> statistics = DefaultStatistics();

    // Seven zero entries, in the order the stat bars list them.
    static std::vector<StatisticUiValue> DefaultStatistics();
};
ENGINE_JSON_FIELDS(StatisticPartValue, partType, partLevel, partNameTranslationId, partIcon, rarity,
                   statistics)

// The fixed bike of the jump event; only the seven stat fields reach the ride, the lists
// are what the stat bars show for it.
struct PartsPresetSO {
    float legsPower{};
    float maxSpeed{};
    float speedLossOnTurn{};
    float mass{};
    float brakesPower{};
    float damper{};
    float maxSteeringAngle{};
    std::vector<StatisticUiValue> statistics = StatisticPartValue::DefaultStatistics();
    std::vector<StatisticPartValue> parts = DefaultParts();

    static std::vector<StatisticPartValue> DefaultParts();

    // Makes these the player's rider statistics.
    void ApplyPreset() const;
};
ENGINE_JSON_FIELDS(PartsPresetSO, legsPower, maxSpeed, speedLossOnTurn, mass, brakesPower, damper,
                   maxSteeringAngle, statistics, parts)
