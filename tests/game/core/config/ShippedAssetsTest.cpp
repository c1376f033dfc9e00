/*
 * Loads the shipped tuning assets and checks that their numbers meet the conditions the ride code
 * relies on. AssetLoader hands back a default object when a load fails, so a non-null result
 * proves nothing; the tests watch the error log through a LogCapture instead. Most assets come
 * straight from AssetLoader, while the ride tuning comes through
 * PlayerParameters::GetGlobalConfig, which also builds the inverted lean curve that the tests
 * inspect.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/core/Log.h"
#include "game/core/config/AssetLoader.h"
#include "game/core/config/BikeTexturesSO.h"
#include "game/core/config/JumpAssets.h"
#include "game/core/config/PlayerParameters.h"
#include "game/core/config/PresentationAssets.h"
#include "game/core/config/RideTuningAssets.h"
#include "tests/support/EngineTest.h"

namespace {

// The designer data under content/resources/Tuning loads whole and gives a ride that
// cannot divide by zero or read an empty camera array.
class ShippedAssets : public testing_support::EngineTest {};

// Samples the curve at 101 evenly spaced points, both ends included, and stops at the first value
// that is infinite or not a number. From -1 to 2 the step is 0.03, so i = 50 reads the curve at
// 0.5.
bool Finite(const TuningCurve& curve, float from, float to) {
    for (int i = 0; i <= 100; ++i)
        if (!std::isfinite(curve.Evaluate(from + (to - from) * static_cast<float>(i) / 100.0f))) return false;
    return true;
}

TEST_F(ShippedAssets, EveryAssetLoadsWithoutAnError) {
    // The capture has to exist before the first load, since it is the only witness of a failure:
    // the returned objects are discarded.
    engine::LogCapture log;
    AssetLoader::Load<PlayerGlobalParametersSO>("Tuning/PlayerGlobalParameters");
    AssetLoader::Load<AudioConfigSO>("Tuning/AudioConfig");
    AssetLoader::Load<PlayerParametersSO>("Tuning/PlayerParameters");
    // The opponent's statistics use the player's type, so both assets share one set of fields.
    AssetLoader::Load<PlayerParametersSO>("Tuning/EnemyParameters");
    AssetLoader::Load<MapDataSO>("Tuning/MapData");
    AssetLoader::Load<BoostersDataSO>("Tuning/BoostersData");
    AssetLoader::Load<DivisionsDataSO>("Tuning/DivisionsData");
    AssetLoader::Load<LeagueIconsSO>("Tuning/LeagueIcons");
    AssetLoader::Load<LootboxMenuSO>("Tuning/LootboxMenu");
    AssetLoader::Load<NamedAvatarsSO>("Tuning/NamedAvatars");
    AssetLoader::Load<NamedSpritesSO>("Tuning/NamedSprites");
    AssetLoader::Load<PartIconsSO>("Tuning/PartIcons");
    AssetLoader::Load<SpritesSO>("Tuning/Sprites");
    AssetLoader::Load<JumpEventSO>("Tuning/JumpEvent");
    AssetLoader::Load<RideQteConfigsSO>("Tuning/RideQteConfigs");
    AssetLoader::Load<PartsPresetSO>("Tuning/PartsPreset");
    // One total covers the whole list of loads, so a failure here shows that something went wrong,
    // not which asset caused it.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
}

TEST_F(ShippedAssets, BikeTexturesCoverEveryPartTypeAndRarity) {
    engine::LogCapture log;
    auto textures = AssetLoader::Load<BikeTexturesSO>(BikeTexturesSO::kResourcePath);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
    EXPECT_EQ(textures->rarityTextures.size(), 4u);
    EXPECT_FALSE(textures->opponentBikerTextures.empty());
    EXPECT_FALSE(textures->playerBikerTexture.empty());
    // A set, because several materials may belong to the same part type; only the distinct types
    // matter.
    std::set<int> types;
    for (const auto& part : textures->partsMaterials) {
        types.insert(static_cast<int>(part.partType));
        EXPECT_FALSE(part.material.empty());
        EXPECT_FALSE(part.menuMaterial.empty());
        // Overrides are all or nothing: a part either has none or has as many as rarityTextures,
        // which is four. A list of two would leave some rarities without an entry.
        for (std::size_t n : {part.overrideRarityTextures.size(), part.overrideRarityNormals.size()})
            EXPECT_TRUE(n == 0 || n == 4);
    }
    // Equality works both ways: a type missing from 0 to 7 fails, and so does a type outside that
    // range.
    EXPECT_EQ(types, (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(textures->jumpEventPartTextures.size(), 8u);
}

TEST_F(ShippedAssets, MissingOrBrokenAssetGivesANewOne) {
    engine::LogCapture log;
    // A failed load still returns an object that can be read. The value 10 is what a newly built
    // JumpEventSO holds, so callers that ignore the log run on defaults.
    auto missing = AssetLoader::Load<JumpEventSO>("Tuning/NoSuchAsset");
    EXPECT_EQ(missing->qteSteps, 10);
    // The text stops inside the open array, so it cannot be parsed, and the result is a new object
    // with no maps rather than a half-read one.
    auto broken = AssetLoader::FromText<MapDataSO>("{\"maps\": [", "broken");
    EXPECT_TRUE(broken->maps.empty());
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 2u);
}

TEST_F(ShippedAssets, RideTuningIsSafeToDivideByAndToInvert) {
    // Fetched through PlayerParameters and not AssetLoader, because the inverted curve checked
    // below is filled by the initialisation that this call triggers.
    auto global = PlayerParameters::GetGlobalConfig();
    EXPECT_NE(global->massModifier, 0);
    EXPECT_NE(global->damperModifier, 0);
    // The gap between the two thresholds keeps pedalling from flickering. With 0.5 and 0.75 of a
    // base maximum of 50, pedalling may stop from 37.5 and resume only below 25; equal thresholds
    // would let both answers change at a single speed.
    EXPECT_LT(global->speedToResumePedaling, global->speedToStopPedaling);
    EXPECT_GT(global->pedalsSpeedMultiplier, 0);
    for (float rate : {global->terrainRotLerpSpeed, global->inputRotLerpSpeed, global->noInputRotLerpSpeed,
                       global->pedalsRotLerpSpeed})
        EXPECT_GT(rate, 0);

    // The no-input lean curve strictly falls, so its inversion keeps every key.
    const auto& source = global->playerNoInputRotationOverTime.keys();
    // With fewer than two keys the loop below would compare nothing and pass.
    ASSERT_GE(source.size(), 2u);
    for (std::size_t i = 1; i < source.size(); ++i) EXPECT_LT(source[i].value, source[i - 1].value);
    // Inversion turns values into times, and a curve refuses a repeated time. Equal lengths
    // therefore show that no key was dropped on the way.
    EXPECT_EQ(global->inversedPlayerNoInputRotationOverTime.length(), static_cast<int>(source.size()));

    // Every camera array has an element for the fallback version.
    for (std::size_t n : {global->offsetsMin.size(),
                          global->offsetsMax.size(),
                          global->offsetsLerpSpeed.size(),
                          global->offsetsYtoAdd.size(),
                          global->offsetsYmaxAngle.size(),
                          global->offsetsZtoAdd.size(),
                          global->offsetsZmaxAngle.size(),
                          global->offsetXCurves.size(),
                          global->offsetYCurves.size(),
                          global->offsetZCurves.size(),
                          global->playerInputXOffsetCurves.size(),
                          global->cameraScreenYvalues.size(),
                          global->screensYToAdd.size(),
                          global->screensYMaxAngle.size(),
                          global->cameraScreenYLerps.size(),
                          global->jumpOffsetsMin.size(),
                          global->jumpOffsetsMax.size(),
                          global->jumpOffsetsYtoAdd.size(),
                          global->jumpOffsetsYmaxAngle.size(),
                          global->jumpOffsetsZtoAdd.size(),
                          global->jumpOffsetsZmaxAngle.size(),
                          global->cameraScreenYCurves.size(),
                          global->jumpOffsetXCurves.size(),
                          global->jumpOffsetYCurves.size(),
                          global->jumpOffsetZCurves.size(),
                          global->maxAmplitudesGain.size(),
                          global->maxAmplitudesGainJump.size(),
                          global->fovCurves.size(),
                          global->fovsMin.size(),
                          global->fovsMax.size()})
        EXPECT_GE(n, 1u);

    // Drive fades to nothing at top speed, steering narrows with speed.
    EXPECT_FLOAT_EQ(global->accelerationCurve.Evaluate(0), 1);
    EXPECT_FLOAT_EQ(global->accelerationCurve.Evaluate(1), 0);
    // Only the two ends are compared, so designers are free to shape the curve between them.
    EXPECT_GT(global->steeringAngleOverSpeedCurve.Evaluate(0),
              global->steeringAngleOverSpeedCurve.Evaluate(1));
    // The range runs past 0 to 1 on both sides because the argument is a speed divided by a
    // maximum: rolling backwards makes it negative, and going over top speed takes it above 1.
    EXPECT_TRUE(Finite(global->accelerationCurve, -1, 2));
    EXPECT_TRUE(Finite(global->playerRotWhilePedalingCurve, 0, 1.4f));
    // The getter falls back to the first curve for an unknown index, so the list needs at least
    // one element for that fallback to mean anything.
    ASSERT_FALSE(global->distanceToGroundToRotatePlayer.empty());
}

TEST_F(ShippedAssets, MapsHaveTwoStartPointsAndUniqueIds) {
    auto maps = AssetLoader::Load<MapDataSO>("Tuning/MapData");
    ASSERT_GE(maps->maps.size(), 3u);
    std::set<int> ids;
    for (const auto& map : maps->maps) {
        // insert reports false when the id is already in the set, which is how a duplicate is
        // caught; the id is printed to find it.
        EXPECT_TRUE(ids.insert(map.mapId).second) << map.mapId;
        EXPECT_FALSE(map.sceneName.empty());
        // Asserted, not expected, because the next line reads both spawn points by index.
        ASSERT_EQ(map.playerStartPositions.size(), 2u);
        // The two starts must lie more than one unit apart, so the bikes are not placed on top of
        // each other.
        EXPECT_GT((map.GetSpawnPoint(0) - map.GetSpawnPoint(1)).magnitude(), 1.0f);
    }
    // The championships of the shipped content draw maps 0 to 5.
    for (int id = 0; id <= 5; ++id) EXPECT_NE(maps->GetMap(id), nullptr) << id;
}

TEST_F(ShippedAssets, JumpDifficultiesHaveCurvesWithinTheSlider) {
    auto sets = AssetLoader::Load<RideQteConfigsSO>("Tuning/RideQteConfigs");
    for (const RideQteConfigSO* set : {&sets->easyConfigs, &sets->mediumConfigs, &sets->hardConfigs}) {
        // An empty set would let the loops below pass without evaluating a single curve.
        ASSERT_FALSE(set->configs.empty());
        for (const auto& curve : set->configs)
            for (int i = 0; i <= 20; ++i) {
                // Dividing by 20 walks the slider in steps of 0.05, with both 0 and 1 included.
                float c = curve.Evaluate(static_cast<float>(i) / 20.0f);
                // The target is a band around the curve, not a point, so its lower and upper edges
                // must both stay within 0 to 1. With a half-width of 0.1, for instance, the curve
                // itself could only move between 0.1 and 0.9.
                EXPECT_GE(c - RideQteConfigSO::minMaxDifference, 0.0f);
                EXPECT_LE(c + RideQteConfigSO::minMaxDifference, 1.0f);
            }
    }
    EXPECT_EQ(sets->hardConfigs.difficulty, EventDifficulty::Hard);
}

}  // namespace
