/*
 * Checks keyframe curves in three ways: evaluating them at given times, editing their keys in
 * place, and sending them to JSON and back. Expected values come from the cubic Hermite formula
 * worked by hand. The editing test is one running sequence, so each returned index depends on the
 * calls before it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/animation/AnimationCurve.h"
#include "engine/core/Log.h"

using engine::AnimationCurve;
using engine::Keyframe;

TEST(AnimationCurve, HermiteBetweenKeysAndHeldEnds) {
    // With no keys the value is 0, and a single key holds its value even before its own time.
    AnimationCurve none;
    EXPECT_EQ(none.Evaluate(3), 0.0f);
    EXPECT_EQ(AnimationCurve({Keyframe(1, 7)}).Evaluate(-5), 7.0f);

    // Keys given out of order come back sorted; a second key at one time is dropped.
    AnimationCurve c({Keyframe(2, 4, 0, 0), Keyframe(0, 0, 0, 0), Keyframe(2, 9), Keyframe(1, 1, 2, 2)});
    // Of the two keys at time 2 the first given wins, so index 2 holds 4 and not 9.
    ASSERT_EQ(c.length(), 3);
    EXPECT_EQ(c[0].time, 0.0f);
    EXPECT_EQ(c[2].value, 4.0f);
    struct Case {
        float t, expected;
    };
    // Segment 0..1: v0 0, v1 1, m0 0, m1 2 -> 3s^2 - 2s^3 + 2(s^3 - s^2) = s^2.
    // Segment 1..2: v0 1, v1 4, m0 2, m1 0.
    for (Case k : {Case{-1, 0}, Case{0, 0}, Case{0.5f, 0.25f}, Case{1, 1},
                   Case{1.5f, 1 + 0.125f * 2 + 0.5f * 3}, Case{2, 4}, Case{10, 4}})
        EXPECT_NEAR(c.Evaluate(k.t), k.expected, 1e-5f) << k.t;

    // A quarter of the way from 10 to 30 is 10 + 20 / 4 = 15.
    EXPECT_NEAR(AnimationCurve::Linear(0, 10, 4, 30).Evaluate(1), 15.0f, 1e-5f);
    EXPECT_NEAR(AnimationCurve::EaseInOut(0, 0, 1, 1).Evaluate(0.5f), 0.5f, 1e-5f);
    // An infinite tangent makes a step.
    AnimationCurve step({Keyframe(0, 1, 0, INFINITY), Keyframe(1, 5)});
    EXPECT_EQ(step.Evaluate(0.99f), 1.0f);
    EXPECT_EQ(step.Evaluate(1.0f), 5.0f);

    // A time that is not finite gives 0 and logs one error per call.
    engine::LogCapture log;
    EXPECT_EQ(c.Evaluate(NAN), 0.0f);
    EXPECT_EQ(c.Evaluate(INFINITY), 0.0f);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 2u);
}

TEST(AnimationCurve, EditingKeepsKeysSorted) {
    AnimationCurve c;
    // AddKey returns the index where the key landed: 5 goes in first, 1 lands before it, 3 between
    // them.
    EXPECT_EQ(c.AddKey(5, 1), 0);
    EXPECT_EQ(c.AddKey(1, 2), 0);
    EXPECT_EQ(c.AddKey(3, 3), 1);
    EXPECT_EQ(c.AddKey(3, 9), -1);
    EXPECT_EQ(c.AddKey(NAN, 9), -1);
    // Moving time 1 to 9 passes the keys at 3 and 5, so the key ends at index 2.
    EXPECT_EQ(c.MoveKey(0, Keyframe(9, 2)), 2);
    EXPECT_EQ(c.MoveKey(0, Keyframe(5, 0)), -1);  // time taken: the key stays put
    EXPECT_EQ(c[0], Keyframe(3, 3));
    // An index past the end is ignored; index 0 then removes time 3, leaving 5 and 9.
    c.RemoveKey(7);
    c.RemoveKey(0);
    EXPECT_EQ(c.length(), 2);
    EXPECT_EQ(c.firstTime(), 5.0f);
    EXPECT_EQ(c.lastTime(), 9.0f);
}

TEST(AnimationCurve, JsonRoundTripAndBadAssets) {
    // JSON has no number for infinity, so the infinite tangent tests that a step survives the
    // round trip.
    AnimationCurve c({Keyframe(0, 0, 0, 1.5f), Keyframe(10, 20, -0.25f, INFINITY), Keyframe(20, 5)});
    auto back = AnimationCurve::FromJson(c.ToJson());
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, c);
    // A plain list is accepted too: its keys get sorted and an absent tangent reads as 0.
    auto bare = AnimationCurve::FromJson(R"([{"time":1,"value":2},{"time":0,"value":1,"outTangent":1}])");
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->length(), 2);
    EXPECT_EQ((*bare)[0], Keyframe(0, 1, 0, 1));
    struct Bad {
        const char* text;
        const char* why;
    };
    for (Bad b : {Bad{"", "not JSON"}, Bad{"{\"keys\":3}", "not a list"}, Bad{"{}", "no \"keys\""},
                  Bad{"[{\"time\":\"a\",\"value\":1}]", "numeric time"}, Bad{"[5]", "not an object"},
                  Bad{"[{\"time\":1,\"value\":1,\"inTangent\":true}]", "inTangent"},
                  Bad{"[{\"time\":1e300,\"value\":1}]", "out of range"}}) {
        std::string error;
        EXPECT_FALSE(AnimationCurve::FromJson(b.text, &error)) << b.text;
        // Only a fragment is matched, so the rest of the message may be reworded.
        EXPECT_NE(error.find(b.why), std::string::npos) << b.text << " -> " << error;
    }
}
