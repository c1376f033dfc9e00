/*
 * Checks the math value types against numbers worked out by hand. The quaternion tests compare
 * with per-axis rotations written in plain sine and cosine, so a wrong sign or a wrong order in
 * the quaternion code cannot cancel itself out. Interpolation, vector, scalar, rectangle and
 * colour checks follow, mostly at the edges: clamping, wrapping, zero lengths and shared borders.
 * The tests share only the small helpers at the top and keep no state between them.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/Color.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

using engine::Color;
using engine::Mathf;
using engine::Quaternion;
using engine::Rect;
using engine::Vector2;
using engine::Vector3;

namespace {

// Rotations written out by hand, independent of the quaternion code: the engine turns a
// positive angle clockwise when looking along the axis (left-handed frame).
Vector3 RotX(Vector3 v, float deg) {
    // The sums run in double and are rounded once at the end, which keeps the reference well
    // inside the 2e-6 tolerance used below. At 90 degrees (0, 0, 1) becomes (0, -1, 0), so a
    // positive pitch points forward down.
    double a = deg * 3.14159265358979323846 / 180.0, c = std::cos(a), s = std::sin(a);
    return {v.x, static_cast<float>(v.y * c - v.z * s), static_cast<float>(v.y * s + v.z * c)};
}
// The minus sign sits on the other sine than in RotX and RotZ: at 90 degrees (0, 0, 1) becomes (1,
// 0, 0), forward to right.
Vector3 RotY(Vector3 v, float deg) {
    double a = deg * 3.14159265358979323846 / 180.0, c = std::cos(a), s = std::sin(a);
    return {static_cast<float>(v.x * c + v.z * s), v.y, static_cast<float>(-v.x * s + v.z * c)};
}
// At 90 degrees (1, 0, 0) becomes (0, 1, 0), right to up.
Vector3 RotZ(Vector3 v, float deg) {
    double a = deg * 3.14159265358979323846 / 180.0, c = std::cos(a), s = std::sin(a);
    return {static_cast<float>(v.x * c - v.y * s), static_cast<float>(v.x * s + v.y * c), v.z};
}

// Compares by component with a tolerance the caller picks, because the vector's own equality has a
// fixed one.
void ExpectNear(Vector3 a, Vector3 b, float tol, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, tol) << what;
    EXPECT_NEAR(a.y, b.y, tol) << what;
    EXPECT_NEAR(a.z, b.z, tol) << what;
}

// fmod keeps the sign of its input, so a negative remainder is lifted by a full turn: -170 gives
// 190, while 400 gives 40.
float Wrap(float deg) {
    float r = std::fmod(deg, 360.0f);
    return r < 0 ? r + 360.0f : r;
}

// Angular distance that treats 0 and 359.9999 as neighbours.
float AngleDiff(float a, float b) { return std::fabs(Mathf::DeltaAngle(a, b)); }

}  // namespace

TEST(Quaternion, AxesFollowTheLeftHandedConvention) {
    ExpectNear(Quaternion::Euler(0, 90, 0) * Vector3::forward(), Vector3::right(), 1e-6f,
               "yaw turns forward to right");
    ExpectNear(Quaternion::Euler(90, 0, 0) * Vector3::forward(), Vector3::down(), 1e-6f,
               "pitch turns forward down");
    ExpectNear(Quaternion::Euler(0, 0, 90) * Vector3::right(), Vector3::up(), 1e-6f,
               "roll turns right to up");
    // A quaternion stores the half angle, so 90 degrees about x gives sin 45 in x and cos 45 in w,
    // both the square root of 0.5.
    Quaternion q = Quaternion::Euler(90, 0, 0);
    EXPECT_NEAR(q.x, std::sqrt(0.5f), 1e-6f);
    EXPECT_NEAR(q.w, std::sqrt(0.5f), 1e-6f);
    EXPECT_TRUE(Quaternion::AngleAxis(90, Vector3::up()) == Quaternion::Euler(0, 90, 0));
}

// Golden round trips in every octant: Euler applies Z, then X, then Y, and reads back the
// same angles in 0..360 while the pitch stays inside -90..90.
TEST(Quaternion, EulerRoundTripsInEveryOctant) {
    // Pitch stops at 75 to stay clear of 90, where yaw and roll can no longer be told apart. Yaw
    // 300 and roll 400 are there to be wrapped, 400 coming back as 40.
    const float xs[] = {-75.0f, -30.0f, -5.0f, 5.0f, 30.0f, 75.0f};
    const float ys[] = {-170.0f, -100.0f, -45.0f, -1.0f, 1.0f, 45.0f, 100.0f, 170.0f, 300.0f};
    const float zs[] = {-150.0f, -60.0f, -10.0f, 10.0f, 60.0f, 150.0f, 400.0f};
    // The three axes pin down the whole rotation; the last probe mixes all components at once.
    const Vector3 probes[] = {Vector3::forward(), Vector3::up(), Vector3::right(),
                              Vector3(0.3f, -0.5f, 0.8f)};
    for (float x : xs) {
        for (float y : ys) {
            for (float z : zs) {
                std::string what = "euler " + Vector3(x, y, z).ToString();
                Quaternion q = Quaternion::Euler(x, y, z);
                EXPECT_NEAR(std::sqrt(Quaternion::Dot(q, q)), 1.0f, 1e-6f) << what;
                // The innermost call acts first, which gives the order Z, X, Y.
                for (Vector3 p : probes) ExpectNear(q * p, RotY(RotX(RotZ(p, z), x), y), 2e-6f, what);
                Vector3 e = q.eulerAngles();
                for (int i = 0; i < 3; ++i) {
                    EXPECT_GE(e[i], 0.0f) << what;
                    EXPECT_LT(e[i], 360.0f) << what;
                }
                EXPECT_LT(AngleDiff(e.x, Wrap(x)), 2e-3f) << what;
                EXPECT_LT(AngleDiff(e.y, Wrap(y)), 2e-3f) << what;
                EXPECT_LT(AngleDiff(e.z, Wrap(z)), 2e-3f) << what;
                // Rebuilding from the angles just read must give the same rotation, whatever the
                // single angles look like.
                EXPECT_LT(Quaternion::Angle(Quaternion::Euler(e), q), 0.01f) << what;
            }
        }
    }
}

TEST(Quaternion, EulerAnglesOutsidePitchRangeAndAtTheGimbal) {
    // A pitch beyond 90 reads back as the equivalent rotation with the pitch folded.
    Vector3 e = Quaternion::Euler(100, 0, 0).eulerAngles();
    // The pitch folds to 180 - 100 = 80, and yaw and roll each turn by 180 to make up for it.
    ExpectNear(e, Vector3(80, 180, 180), 1e-3f, "folded pitch");
    // Straight down: yaw and roll share an axis; the rotation survives the round trip.
    for (float yaw : {0.0f, 30.0f, 250.0f}) {
        // At pitch 90 only yaw minus roll matters: yaw 30 with roll 20 is the same rotation as yaw
        // 10 with roll 0. Yaw and roll are therefore not compared one by one.
        Quaternion q = Quaternion::Euler(90, yaw, 20);
        Vector3 g = q.eulerAngles();
        EXPECT_NEAR(g.x, 90.0f, 1e-2f);
        EXPECT_TRUE(Quaternion::Angle(Quaternion::Euler(g), q) < 0.05f) << yaw;
    }
    EXPECT_EQ(Quaternion::identity().eulerAngles(), Vector3::zero());
    // A tiny negative yaw has to come back just under a full turn, not as a negative angle.
    EXPECT_NEAR(Quaternion::Euler(0, -0.0001f, 0).eulerAngles().y, 359.9999f, 1e-3f);
}

TEST(Quaternion, LookRotationAngleAxisAndComposition) {
    ExpectNear(Quaternion::LookRotation(Vector3::right()).eulerAngles(), Vector3(0, 90, 0), 1e-3f,
               "look right");
    ExpectNear(Quaternion::LookRotation(Vector3::back()).eulerAngles(), Vector3(0, 180, 0), 1e-3f,
               "look back");
    Vector3 dir = Vector3(1, -2, 3).normalized();
    Quaternion look = Quaternion::LookRotation(dir, Vector3::up());
    ExpectNear(look * Vector3::forward(), dir, 1e-5f, "forward");
    EXPECT_NEAR(Vector3::Dot(look * Vector3::right(), Vector3::up()), 0.0f, 1e-5f);  // no roll
    EXPECT_GT((look * Vector3::up()).y, 0.0f);
    // A zero direction gives no orientation to build, so the result is the identity.
    EXPECT_TRUE(Quaternion::LookRotation(Vector3::zero()) == Quaternion::identity());
    // Looking along the up vector leaves the roll open, so only the forward direction is checked.
    ExpectNear(Quaternion::LookRotation(Vector3::up()) * Vector3::forward(), Vector3::up(), 1e-5f,
               "parallel up");

    Quaternion a = Quaternion::Euler(10, 20, 30), b = Quaternion::Euler(-40, 5, 70);
    Vector3 v(0.2f, 0.7f, -1.1f);
    ExpectNear((a * b) * v, a * (b * v), 1e-5f, "b first then a");
    ExpectNear(Quaternion::Inverse(a) * (a * v), v, 1e-5f, "inverse");
    // The axis v is not of unit length; the angle comes out as 37 only if its length does not
    // count.
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), Quaternion::AngleAxis(37, v)), 37.0f, 1e-3f);
    ExpectNear(Quaternion::FromToRotation(Vector3::up(), v) * Vector3::up(), v.normalized(), 1e-5f,
               "from-to");
    // Opposite vectors have a zero cross product and so no unique turning axis; the test accepts
    // whichever half turn is chosen.
    ExpectNear(Quaternion::FromToRotation(Vector3::up(), Vector3::down()) * Vector3::up(), Vector3::down(),
               1e-5f, "opposite");
    float angle;
    Vector3 axis;
    // An axis of length 2 goes in and a unit axis has to come out.
    Quaternion::AngleAxis(64, Vector3(0, 0, 2)).ToAngleAxis(angle, axis);
    EXPECT_NEAR(angle, 64.0f, 1e-3f);
    ExpectNear(axis, Vector3::forward(), 1e-5f, "axis");
}

TEST(Quaternion, InterpolationIsNormalisedAndTakesTheShortArc) {
    Quaternion a = Quaternion::identity(), b = Quaternion::Euler(0, 90, 0);
    // The plain average of these two quaternions has length cos 22.5, about 0.92, so a length of 1
    // shows that the result is normalised.
    Quaternion mid = Quaternion::Lerp(a, b, 0.5f);
    EXPECT_NEAR(Quaternion::Dot(mid, mid), 1.0f, 1e-6f);
    EXPECT_NEAR(mid.eulerAngles().y, 45.0f, 1e-3f);
    EXPECT_TRUE(Quaternion::Lerp(a, b, 2.0f) == b);  // clamped
    EXPECT_TRUE(Quaternion::Lerp(a, b, -1.0f) == a);
    // The bound is loose on purpose of shape: a normalised straight blend reaches about 124
    // degrees here and an even turn 135, and both pass.
    Quaternion over = Quaternion::LerpUnclamped(a, b, 1.5f);
    EXPECT_NEAR(Quaternion::Dot(over, over), 1.0f, 1e-6f);
    EXPECT_GT(over.eulerAngles().y, 100.0f);
    // -b is the same rotation: interpolation must not swing the long way round.
    Quaternion negB(-b.x, -b.y, -b.z, -b.w);
    EXPECT_NEAR(Quaternion::Lerp(a, negB, 0.5f).eulerAngles().y, 45.0f, 1e-3f);
    // Slerp turns at an even rate, so a quarter of 90 is 22.5; a normalised straight blend would
    // give about 21.6.
    EXPECT_NEAR(Quaternion::Slerp(a, negB, 0.25f).eulerAngles().y, 22.5f, 1e-3f);
    EXPECT_NEAR(Quaternion::Slerp(a, Quaternion::Euler(0, 170, 0), 0.5f).eulerAngles().y, 85.0f, 1e-3f);
    EXPECT_NEAR(Quaternion::Angle(a, Quaternion::RotateTowards(a, b, 10.0f)), 10.0f, 1e-3f);
}

TEST(Vector3, EqualityAndBasics) {
    // Equality allows a small distance, with the limit somewhere between these two squared
    // distances. The EXPECT_EQ checks on vectors below go through the same operator and are
    // approximate too.
    EXPECT_TRUE(Vector3(1, 2, 3) == Vector3(1.000005f, 2, 3));  // squared distance 2.5e-11
    EXPECT_FALSE(Vector3(1, 2, 3) == Vector3(1.00002f, 2, 3));  // 4e-10
    EXPECT_EQ(Vector3::Cross(Vector3::up(), Vector3::forward()), Vector3::right());
    EXPECT_EQ(Vector3(3, 0, 4).normalized(), Vector3(0.6f, 0, 0.8f));
    // A vector this short is not scaled up to unit length but becomes zero.
    EXPECT_EQ(Vector3(1e-6f, 0, 0).normalized(), Vector3::zero());
    EXPECT_EQ(Vector3::Lerp(Vector3::zero(), Vector3(2, 2, 2), 3.0f), Vector3(2, 2, 2));
    EXPECT_EQ(Vector3::LerpUnclamped(Vector3::zero(), Vector3(2, 2, 2), 1.5f), Vector3(3, 3, 3));
    EXPECT_NEAR(Vector3::Angle(Vector3::forward(), Vector3::right()), 90.0f, 1e-4f);
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward(), Vector3::right(), Vector3::up()), 90.0f, 1e-4f);
    EXPECT_EQ(Vector3::ProjectOnPlane(Vector3(1, 2, 3), Vector3::up()), Vector3(1, 0, 3));
    EXPECT_EQ(Vector3::MoveTowards(Vector3::zero(), Vector3(10, 0, 0), 3.0f), Vector3(3, 0, 0));
    // Direction and length are blended apart: halfway from forward to right is 45 degrees, and
    // halfway from length 1 to 3 is 2.
    EXPECT_EQ(Vector3::Slerp(Vector3::forward(), Vector3::right() * 3.0f, 0.5f),
              Vector3(std::sqrt(0.5f), 0, std::sqrt(0.5f)) * 2.0f);
    EXPECT_EQ(Vector3(1.5f, -2, 0).ToString(), "(1.50, -2.00, 0.00)");
    EXPECT_FALSE(Vector3(NAN, 0, 0).IsFinite());
    EXPECT_TRUE(Vector2(1, 1) == Vector2(1.000001f, 1));
    EXPECT_NEAR(Vector2::SignedAngle(Vector2::right(), Vector2::up()), 90.0f, 1e-4f);
}

TEST(Mathf, Helpers) {
    struct Case {
        float in, rounded;
    };
    // Halves go to the even neighbour, so 2.5 gives 2 but 3.5 gives 4.
    for (Case c : {Case{2.5f, 2}, Case{3.5f, 4}, Case{-2.5f, -2}, Case{2.4f, 2}, Case{2.6f, 3}})
        EXPECT_EQ(Mathf::Round(c.in), c.rounded) << c.in;
    EXPECT_EQ(Mathf::RoundToInt(12.5f), 12);
    // Zero counts as positive, so the sign is 1 here and not 0.
    EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-0.1f), -1.0f);
    // The result lies from 0 up to but not including the length: -10 gives 350, and 360 itself
    // gives 0.
    EXPECT_NEAR(Mathf::Repeat(-10.0f, 360.0f), 350.0f, 1e-4f);
    EXPECT_EQ(Mathf::Repeat(360.0f, 360.0f), 0.0f);
    // The difference is signed and takes the short way: 350 to 10 is +20, and back is -20.
    EXPECT_NEAR(Mathf::DeltaAngle(350.0f, 10.0f), 20.0f, 1e-4f);
    EXPECT_NEAR(Mathf::DeltaAngle(10.0f, 350.0f), -20.0f, 1e-4f);
    // 350 + 20 * 0.5 = 360; the result is not wrapped back to 0.
    EXPECT_NEAR(Mathf::LerpAngle(350.0f, 10.0f, 0.5f), 360.0f, 1e-4f);
    EXPECT_EQ(Mathf::MoveTowards(0.0f, 10.0f, 3.0f), 3.0f);
    // A full step would reach 12, so the move stops at the target.
    EXPECT_EQ(Mathf::MoveTowards(9.0f, 10.0f, 3.0f), 10.0f);
    EXPECT_EQ(Mathf::InverseLerp(2.0f, 4.0f, 3.0f), 0.5f);
    // An empty range would mean dividing by zero; the answer is 0.
    EXPECT_EQ(Mathf::InverseLerp(2.0f, 2.0f, 3.0f), 0.0f);
    EXPECT_EQ(Mathf::Clamp01(1.5f), 1.0f);
    // The value runs up to 2 and back again, so 3 is one step down from the top.
    EXPECT_NEAR(Mathf::PingPong(3.0f, 2.0f), 1.0f, 1e-5f);
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0000001f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.0001f));
}

TEST(RectAndColor, Geometry) {
    Rect r(10, 20, 100, 50);
    EXPECT_EQ(r.xMax(), 110.0f);
    EXPECT_EQ(r.center(), Vector2(60, 45));
    // The min edges belong to the rectangle and the max edges do not, so rectangles that merely
    // touch, as at x = 110 below, do not overlap.
    EXPECT_TRUE(r.Contains(Vector2(10, 20)));
    EXPECT_FALSE(r.Contains(Vector2(110, 20)));  // max edge excluded
    EXPECT_TRUE(r.Overlaps(Rect(100, 60, 10, 10)));
    EXPECT_FALSE(r.Overlaps(Rect(110, 20, 10, 10)));
    // Moving the left edge keeps the right one in place: the width grows from 100 to 110.
    r.SetXMin(0);
    EXPECT_EQ(r.width, 110.0f);
    EXPECT_EQ(r.xMax(), 110.0f);
    // A negative size extends backwards from the corner: x covers 6 to 10 and y covers 4 to 10.
    Rect neg(10, 10, -4, -6);
    EXPECT_EQ(neg.xMin(), 6.0f);
    EXPECT_EQ(neg.yMax(), 10.0f);
    EXPECT_EQ(Rect::MinMaxRect(1, 2, 4, 6), Rect(1, 2, 3, 4));

    EXPECT_EQ(Color::Lerp(Color::black(), Color::white(), 0.5f), Color(0.5f, 0.5f, 0.5f, 1));
    float h, s, v;
    Color::RGBToHSV(Color(0.2f, 0.4f, 0.8f), h, s, v);
    EXPECT_EQ(Color::HSVToRGB(h, s, v), Color(0.2f, 0.4f, 0.8f));
    // Channels are scaled by 255 and rounded: 0.5 gives 127.5 and so 128.
    EXPECT_EQ(engine::Color32(Color(1, 0.5f, 0, 1)), engine::Color32(255, 128, 0, 255));
}
