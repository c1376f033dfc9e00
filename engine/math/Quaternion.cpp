/*
 * Converts rotations between quaternions, Euler angles, axis and angle, and basis vectors, and
 * interpolates between them. Trigonometry runs mostly in double and is narrowed to float at the
 * end. Degenerate input, such as a zero axis or a zero quaternion, falls back to a fixed answer
 * instead of dividing by nearly nothing. Vector3::Slerp and the vectors' text output live here
 * too, because they lean on AngleAxis and AppendFixed.
 */
#include "engine/math/Quaternion.h"

#include <array>
#include <charconv>
#include <cmath>

namespace engine {

namespace {

constexpr double kDeg2Rad = 3.14159265358979323846 / 180.0;
constexpr double kRad2Deg = 180.0 / 3.14159265358979323846;

// Wraps degrees into 0..360, never giving 360 itself.
float Wrap360(double deg) {
    double r = std::fmod(deg, 360.0);
    if (r < 0.0) r += 360.0;
    // Narrowing can round a value just below 360 up to 360, so the limit is tested again on the
    // float.
    float f = static_cast<float>(r);
    return f >= 360.0f ? 0.0f : f;
}

// The three axes must be unit length and perpendicular, with right x up = forward. Each branch
// solves first for a component known to be large and divides by it, which keeps the divisor well
// away from zero.
Quaternion FromBasis(Vector3 right, Vector3 up, Vector3 forward) {
    // Columns are the rotated axes; standard matrix-to-quaternion conversion.
    float m00 = right.x, m01 = up.x, m02 = forward.x;
    float m10 = right.y, m11 = up.y, m12 = forward.y;
    float m20 = right.z, m21 = up.z, m22 = forward.z;
    float trace = m00 + m11 + m22;
    Quaternion q;
    // The trace is 4w² - 1, so here w is above one half and s is 4w. For identity the trace is 3,
    // s is 4 and w is 1.
    if (trace > 0.0f) {
        float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        // x is the largest part. A half turn about x has a diagonal of 1, -1, -1, so s is 4, x is
        // 1 and w is 0.
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return Quaternion::Normalize(q);
}

// to_chars ignores the locale, so the decimal mark is a point everywhere. The largest float has 39
// digits before the point, which leaves room in 64 characters for the sign and the decimals used
// here. On failure nothing is appended.
void AppendFixed(std::string& out, float v, int decimals) {
    std::array<char, 64> buf{};
    auto [end, ec] =
        std::to_chars(buf.data(), buf.data() + buf.size(), v, std::chars_format::fixed, decimals);
    if (ec == std::errc()) out.append(buf.data(), end);
}

}  // namespace

Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
    // q = qy * qx * qz: roll about z first, then pitch about x, then yaw about y.
    double hx = xDeg * kDeg2Rad * 0.5, hy = yDeg * kDeg2Rad * 0.5, hz = zDeg * kDeg2Rad * 0.5;
    double sx = std::sin(hx), cx = std::cos(hx);
    double sy = std::sin(hy), cy = std::cos(hy);
    double sz = std::sin(hz), cz = std::cos(hz);
    // The product of the three half-angle quaternions, written out. Yaw 90 alone leaves sy = cy =
    // 0.7071, giving (0, 0.7071, 0, 0.7071).
    double qx = cy * sx * cz + sy * cx * sz;
    double qy = sy * cx * cz - cy * sx * sz;
    double qz = cy * cx * sz - sy * sx * cz;
    double qw = cy * cx * cz + sy * sx * sz;
    return {static_cast<float>(qx), static_cast<float>(qy), static_cast<float>(qz), static_cast<float>(qw)};
}

Vector3 Quaternion::eulerAngles() const {
    double qx = x, qy = y, qz = z, qw = w;
    double n = qx * qx + qy * qy + qz * qz + qw * qw;
    if (n < 1e-20) return Vector3::zero();
    // Scaling by the squared length makes the matrix right for quaternions that are not
    // normalised.
    double s = 2.0 / n;
    // The rotation matrix R = Ry * Rx * Rz; pitch comes from m12 = -sin(pitch).
    double m00 = 1.0 - s * (qy * qy + qz * qz);
    double m02 = s * (qx * qz + qw * qy);
    double m10 = s * (qx * qy + qw * qz);
    double m11 = 1.0 - s * (qx * qx + qz * qz);
    double m12 = s * (qy * qz - qw * qx);
    double m20 = s * (qx * qz - qw * qy);
    double m22 = 1.0 - s * (qx * qx + qy * qy);
    double sinPitch = -m12;
    double ex, ey, ez;
    // The limit lies about 0.06 degrees from the pole. There m02, m22, m10 and m11 all shrink with
    // cos(pitch), so their atan2 would be mostly rounding noise.
    if (sinPitch > 0.9999995 || sinPitch < -0.9999995) {
        // Looking straight up or down: yaw and roll turn about the same axis; keep roll 0.
        ex = sinPitch > 0 ? 90.0 : -90.0;
        // At pitch 90 these terms hold yaw minus roll: yaw 50 with roll 20 reads back as yaw 30,
        // roll 0, which is the same rotation.
        ey = std::atan2(-m20, m00) * kRad2Deg;
        ez = 0.0;
    } else {
        ex = std::asin(sinPitch) * kRad2Deg;
        ey = std::atan2(m02, m22) * kRad2Deg;
        ez = std::atan2(m10, m11) * kRad2Deg;
    }
    return {Wrap360(ex), Wrap360(ey), Wrap360(ez)};
}

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
    Vector3 n = axis.normalized();
    // normalized() gives zero for an axis of length 1e-5 or less, and the angle is then ignored.
    if (n.sqrMagnitude() == 0.0f) return identity();
    double half = degrees * kDeg2Rad * 0.5;
    float s = static_cast<float>(std::sin(half));
    return {n.x * s, n.y * s, n.z * s, static_cast<float>(std::cos(half))};
}

void Quaternion::ToAngleAxis(float& degrees, Vector3& axis) const {
    Quaternion q = Normalize(*this);
    // Rounding can leave w a little above 1, for which acos would give NaN.
    float cw = Mathf::Clamp(q.w, -1.0f, 1.0f);
    degrees = static_cast<float>(2.0 * std::acos(static_cast<double>(cw)) * kRad2Deg);
    float s = std::sqrt(Mathf::Max(0.0f, 1.0f - cw * cw));
    // s is the sine of the half angle. A turn of 0 or 360 degrees has no axis to recover, so x
    // stands in.
    if (s < 1e-6f) {
        axis = Vector3::right();
    } else {
        axis = Vector3(q.x / s, q.y / s, q.z / s);
    }
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
    Vector3 a = from.normalized(), b = to.normalized();
    if (a.sqrMagnitude() == 0.0f || b.sqrMagnitude() == 0.0f) return identity();
    float d = Vector3::Dot(a, b);
    // Directions closer than about 0.08 degrees count as equal.
    if (d > 0.999999f) return identity();
    if (d < -0.999999f) {
        // Opposite: half a turn about any axis perpendicular to `from`.
        Vector3 axis = Vector3::Cross(Vector3::right(), a);
        // `from` lies along x, so its cross product with right vanishes; up is then certain to be
        // perpendicular enough.
        if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::up(), a);
        return AngleAxis(180.0f, axis);
    }
    Vector3 c = Vector3::Cross(a, b);
    // The cross product has length sin(a) and w is 1 + cos(a), whose ratio is tan(a/2), so
    // normalising yields the half-angle form without trigonometry.
    return Normalize({c.x, c.y, c.z, 1.0f + d});
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 upwards) {
    Vector3 f = forward.normalized();
    if (f.sqrMagnitude() == 0.0f) return identity();
    // The operand order matters: up x forward is right in this frame, and swapping them would
    // mirror the basis. A zero `upwards` also gives a zero product and takes the branch below.
    Vector3 r = Vector3::Cross(upwards, f);
    if (r.sqrMagnitude() < 1e-12f) {
        // Up is parallel to forward: turn forward onto the wanted direction directly.
        return FromToRotation(Vector3::forward(), f);
    }
    r.Normalize();
    Vector3 u = Vector3::Cross(f, r);
    return FromBasis(r, u, f);
}

// The absolute value makes q and -q measure 0 apart and keeps the result in 0..180. Both inputs
// should be unit length. Angles below about 0.16 degrees read as exactly 0.
float Quaternion::Angle(Quaternion a, Quaternion b) {
    float d = Mathf::Min(Mathf::Abs(Dot(a, b)), 1.0f);
    return d > 0.999999f ? 0.0f : static_cast<float>(std::acos(static_cast<double>(d)) * 2.0 * kRad2Deg);
}

Quaternion Quaternion::Inverse(Quaternion q) {
    float n = Dot(q, q);
    if (n < 1e-20f) return identity();
    // Dividing the conjugate by the squared length gives a true inverse even when q is not
    // normalised.
    return {-q.x / n, -q.y / n, -q.z / n, q.w / n};
}

Quaternion Quaternion::Normalize(Quaternion q) {
    float m = std::sqrt(Dot(q, q));
    if (m < 1e-12f) return identity();
    return {q.x / m, q.y / m, q.z / m, q.w / m};
}

Quaternion Quaternion::LerpUnclamped(Quaternion a, Quaternion b, float t) {
    // q and -q are the same rotation; flipping b picks the one on a's side, so the blend takes the
    // shorter arc.
    if (Dot(a, b) < 0.0f) b = {-b.x, -b.y, -b.z, -b.w};
    return Normalize(
        {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t});
}

Quaternion Quaternion::SlerpUnclamped(Quaternion a, Quaternion b, float t) {
    a = Normalize(a);
    b = Normalize(b);
    double d = Dot(a, b);
    if (d < 0.0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    // Below about 1.8 degrees sin(theta) is too small to divide by comfortably, and the straight
    // blend is nearly identical.
    if (d > 0.9995) return LerpUnclamped(a, b, t);
    double theta = std::acos(d);
    double st = std::sin(theta);
    double wa = std::sin((1.0 - t) * theta) / st;
    double wb = std::sin(t * theta) / st;
    auto mix = [&](float p, float q) { return static_cast<float>(wa * p + wb * q); };
    return Normalize({mix(a.x, b.x), mix(a.y, b.y), mix(a.z, b.z), mix(a.w, b.w)});
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta) {
    float angle = Angle(from, to);
    // Also keeps the division below away from zero.
    if (angle == 0.0f) return to;
    // The step as a share of the whole: 10 of 40 degrees is 0.25. The cap at 1 prevents
    // overshooting.
    return SlerpUnclamped(from, to, Mathf::Min(1.0f, maxDegreesDelta / angle));
}

std::string Quaternion::ToString() const {
    std::string s = "(";
    AppendFixed(s, x, 5);
    s += ", ";
    AppendFixed(s, y, 5);
    s += ", ";
    AppendFixed(s, z, 5);
    s += ", ";
    AppendFixed(s, w, 5);
    s += ")";
    return s;
}

std::string Vector2::ToString() const {
    std::string s = "(";
    AppendFixed(s, x, 2);
    s += ", ";
    AppendFixed(s, y, 2);
    s += ")";
    return s;
}

std::string Vector3::ToString() const {
    std::string s = "(";
    AppendFixed(s, x, 2);
    s += ", ";
    AppendFixed(s, y, 2);
    s += ", ";
    AppendFixed(s, z, 2);
    s += ")";
    return s;
}

Vector3 Vector3::Slerp(Vector3 a, Vector3 b, float t) {
    t = Mathf::Clamp01(t);
    float la = a.magnitude(), lb = b.magnitude();
    // A zero vector has no direction to rotate, so the components are blended instead.
    if (la < 1e-6f || lb < 1e-6f) return LerpUnclamped(a, b, t);
    Vector3 na = a / la, nb = b / lb;
    float d = Mathf::Clamp(Dot(na, nb), -1.0f, 1.0f);
    float len = la + (lb - la) * t;
    if (d > 0.9995f) return LerpUnclamped(na, nb, t).normalized() * len;
    Vector3 axis = Cross(na, nb);
    // Directions this far apart with no cross product are opposite, so a perpendicular axis is
    // picked for the half turn.
    if (axis.sqrMagnitude() < 1e-12f) {
        axis = Cross(Vector3::right(), na);
        if (axis.sqrMagnitude() < 1e-6f) axis = Cross(Vector3::up(), na);
    }
    // From (1, 0, 0) to (0, 0, 3) at 0.5 this is 45 degrees with length 2, giving about (1.41, 0,
    // 1.41).
    float angle = std::acos(d) * Mathf::Rad2Deg * t;
    return (Quaternion::AngleAxis(angle, axis) * na) * len;
}

}  // namespace engine
