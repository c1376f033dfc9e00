/*
 * Pins down how a tuning curve evaluates, stores and serialises its keys. A key is written as
 * time, value, incoming tangent and outgoing tangent. Keys stay sorted by time, whether they come
 * from AddKey or from JSON, and evaluation depends on that order to find the segment around a
 * given time.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/json/Json.h"
#include "game/core/config/TuningCurve.h"

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

TEST(TuningCurve, EvaluatesAtAndBeyondItsEndsQuietly) {
    engine::LogCapture log;
    TuningCurve rising({{0, 0, 0, 0}, {1, 10, 0, 0}, {2, 20, 10, 10}});
    struct Case {
        float time;
        float expected;
    };
    // Finite times outside the keys are clamped, so -5 reads 0 and 7 reads 20. Infinity is not
    // clamped to the last key but gives 0, like a value that is not a number. At 0.5 the flat
    // tangents give half of 10.
    const Case cases[] = {
        {-5, 0}, {0, 0}, {0.5f, 5}, {1, 10}, {2, 20}, {7, 20}, {kInf, 0}, {-kInf, 0}, {kNaN, 0},
    };
    for (const auto& c : cases) {
        float v = rising.Evaluate(c.time);
        EXPECT_TRUE(std::isfinite(v)) << c.time;
        EXPECT_NEAR(v, c.expected, 1e-5f) << c.time;
    }
    EXPECT_FLOAT_EQ(rising.FirstTime(), 0);
    EXPECT_FLOAT_EQ(rising.LastTime(), 2);
    // Inputs that are not numbers are the ride's everyday hazard, not an error to log.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
}

TEST(TuningCurve, HermiteSegmentsStepsConstantsAndEmpty) {
    // Flat tangents: the smooth step 3t^2 - 2t^3.
    TuningCurve smooth({{0, 0, 0, 0}, {1, 1, 0, 0}});
    // At t = 0.25 the formula gives 0.1875 - 0.03125 = 0.15625, well below the 0.25 of a straight
    // line.
    EXPECT_NEAR(smooth.Evaluate(0.25f), 0.15625f, 1e-6f);
    // A linear segment with matching tangents is a straight line.
    EXPECT_NEAR(TuningCurve::Linear(0, 2, 4, 10).Evaluate(1), 4, 1e-5f);
    // An infinite tangent holds the earlier value up to the next key.
    TuningCurve step({{0, 1, 0, kInf}, {1, 5, 0, 0}});
    // Just before the second key the value is still 1; it jumps to 5 exactly at that key's time.
    EXPECT_FLOAT_EQ(step.Evaluate(0.99f), 1);
    EXPECT_FLOAT_EQ(step.Evaluate(1), 5);
    EXPECT_FLOAT_EQ(TuningCurve::Constant(3).Evaluate(-100), 3);
    EXPECT_FLOAT_EQ(TuningCurve().Evaluate(1), 0);
}

TEST(TuningCurve, KeysAreOrderedAndARepeatedTimeIsRefused) {
    TuningCurve curve;
    // AddKey returns the index where the key landed. The key at time 0 is added second yet also
    // gets index 0, pushing the earlier one to index 1.
    EXPECT_EQ(curve.AddKey({1, 1, 0, 0}), 0);
    EXPECT_EQ(curve.AddKey({0, 0, 0, 0}), 0);
    // A refused key returns -1 and the first key at that time keeps its value. Times and values
    // that are not finite are refused in the same way.
    EXPECT_EQ(curve.AddKey({1, 9, 0, 0}), -1);
    EXPECT_EQ(curve.AddKey({kNaN, 9, 0, 0}), -1);
    EXPECT_EQ(curve.AddKey({2, kInf, 0, 0}), -1);
    EXPECT_EQ(engine::JsonUtility::ToJson(curve),
              R"({"keys":[{"time":0,"value":0,"inTangent":0,"outTangent":0},)"
              R"({"time":1,"value":1,"inTangent":0,"outTangent":0}]})");
    ASSERT_EQ(curve.length(), 2);
    EXPECT_FLOAT_EQ(curve.keys()[1].value, 1);
}

TEST(TuningCurve, ReadsFromJsonInAnyOrderAndWritesBack) {
    auto curve = engine::JsonUtility::FromJson<TuningCurve>(
        R"({"keys":[{"time":1,"value":10},{"time":0,"value":0},{"time":1,"value":99},{"time":0.5,"value":5,"inTangent":null}]})");
    ASSERT_TRUE(curve.ok());
    // Four keys are read but three remain: the second one at time 1 is dropped, so the value there
    // is 10 and not 99. Missing or null tangents do not make the read fail.
    ASSERT_EQ(curve->length(), 3);
    EXPECT_FLOAT_EQ(curve->Evaluate(1), 10);
    EXPECT_FLOAT_EQ(curve->Evaluate(0.5f), 5);
    EXPECT_EQ(engine::JsonUtility::ToJson(TuningCurve::Constant(2)),
              R"({"keys":[{"time":0,"value":2,"inTangent":0,"outTangent":0}]})");
}

}  // namespace
