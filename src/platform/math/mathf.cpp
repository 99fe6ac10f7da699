/*
 * Scalar, vector and rotation helpers that keep no state of their own; the spring velocity of
 * SmoothDamp lives in a reference the caller passes back on the next call. Angle differences are
 * built on Repeat, and the rotation builders on Normalized, whose exact zero result tells them
 * that an input has no direction. Both text forms deal with NaN and infinities through
 * FormatSpecial before they print digits.
 */
#include "platform/math/mathf.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace engine {

namespace {

// Factor of the critically damped spring for one step (a cheap fit of exp(-x)).
float SpringDecay(float omega, float deltaTime) {
    // For x = 1 the fit gives 1 / 2.715 = 0.368, close to exp(-1). With x >= 0 the result stays
    // within 0..1, so a long frame damps the spring instead of blowing it up.
    const float x = omega * deltaTime;
    return 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
}

float WrapDegrees(float degrees) {
    // fmod keeps the sign of its input: -90 stays -90 and needs the added turn to become 270.
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped < 0.0f) wrapped += 360.0f;
    // -tiny + 360 rounds to 360, which is 0 again.
    return wrapped >= 360.0f ? 0.0f : wrapped;
}

// Negative zero compares equal to 0.0f, so it is replaced by the positive literal and prints
// without a sign.
float CleanZero(float f) { return f == 0.0f ? 0.0f : f; }

bool FormatSpecial(float f, std::string& out) {
    if (std::isnan(f)) {
        out = "NaN";
    } else if (std::isinf(f)) {
        out = f > 0 ? "Infinity" : "-Infinity";
    } else {
        return false;
    }
    return true;
}

// Fixed one decimal as the engine prints a float: first to 7 significant digits,
// then ties away from zero (0.25 -> "0.3", 0.45f -> "0.5"), where printf would
// round the exact binary value half to even (0.25 -> "0.2", 0.45f -> "0.4").
std::string FormatOneDecimal(float f) {
    std::string special;
    if (FormatSpecial(f, special)) return special;
    char buffer[64];
    // Six decimals in exponent form are 7 significant digits: 0.45f, stored just below 0.45,
    // becomes 4.500000e-01, so tenths is round(4.5) = 5. The 64 bytes also hold the largest float
    // in the %.1f form below, 39 digits before the point.
    std::snprintf(buffer, sizeof buffer, "%.6e", static_cast<double>(f));
    const double tenths = std::round(std::strtod(buffer, nullptr) * 10.0);
    if (tenths == 0.0) return "0.0";  // no "-0.0" for tiny negatives
    std::snprintf(buffer, sizeof buffer, "%.1f", tenths / 10.0);
    return buffer;
}

}  // namespace

bool Approximately(float a, float b) {
    // Relative for ordinary sizes: near 1000 the tolerance is 0.001. The kEpsilon term keeps it
    // above zero when both values are zero, since the comparison is strict.
    const float tolerance = std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), kEpsilon * 8.0f);
    return std::fabs(b - a) < tolerance;
}

// NaN fails both comparisons and is returned as it came.
float Clamp(float value, float min, float max) {
    if (value < min) return min;
    if (value > max) return max;
    return value;
}

int SaturatingAdd(int a, int b) {
    int sum = 0;
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    // A sum overflows just when both operands have the same sign, so the sign of b alone tells
    // which limit was passed.
    return b > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
}

int Clamp(int value, int min, int max) {
    if (value < min) return min;
    if (value > max) return max;
    return value;
}

float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }

float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }

float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }

float InverseLerp(float a, float b, float value) {
    if (a == b) return 0.0f;
    // Also works for a falling range: InverseLerp(10, 0, 2.5) is -7.5 / -10 = 0.75.
    return Clamp01((value - a) / (b - a));
}

// Returns target itself once it is within reach, so repeated calls end exactly on it. A negative
// maxDelta fails that test and moves away from target.
float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}

float Repeat(float t, float length) {
    if (length == 0.0f) return 0.0f;  // nothing to wrap into (and no 0 / 0)
    // floor rounds down, so negatives wrap upwards: Repeat(-30, 360) is -30 + 360 = 330. Clamp
    // absorbs rounding that lands slightly outside the range.
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float PingPong(float t, float length) {
    // One period covers the way up and back: for t = 4 and length = 3, wrapped is 4 and the result
    // is 3 - 1 = 2.
    const float wrapped = Repeat(t, length * 2.0f);
    return length - std::fabs(wrapped - length);
}

float DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.0f);
    // From 10 to 350 Repeat gives 340, which becomes -20. An exact half turn stays +180.
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}

float MoveTowardsAngle(float current, float target, float maxDelta) {
    const float delta = DeltaAngle(current, target);
    if (-maxDelta < delta && delta < maxDelta) return target;
    // The goal is target unwrapped next to current: from 350 to 10 with maxDelta 5 this is
    // MoveTowards(350, 370, 5) = 355. The result is not wrapped, so it can pass 360, until the
    // test above returns target in its own form.
    return MoveTowards(current, current + delta, maxDelta);
}

float Sign(float f) { return f >= 0.0f ? 1.0f : -1.0f; }

float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                 float maxSpeed, float deltaTime) {
    // Keeps omega finite when smoothTime is zero or negative.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float decay = SpringDecay(omega, deltaTime);
    const float maxChange = maxSpeed * smoothTime;
    const float change = Clamp(current - target, -maxChange, maxChange);
    const float goal = current - change;  // target pulled within reach of maxSpeed
    // From 0 to 10 at rest, with smoothTime 1, no speed cap and a 0.5 step: omega = 2, decay =
    // 0.368, change = -10 and temp = -10. The velocity becomes 7.37 and output 10 - 20 * 0.368 =
    // 2.63.
    const float temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * decay;
    float output = goal + (change + temp) * decay;
    // Never overshoot the real target. Resting there means zero velocity (not
    // 0 / deltaTime, which is NaN for a zero frame time).
    if ((target - current > 0.0f) == (output > target)) {
        output = target;
        currentVelocity = 0.0f;
    }
    return output;
}

float Magnitude(const Vector3& v) { return glm::length(v); }

float Distance(const Vector3& a, const Vector3& b) { return glm::length(a - b); }

Vector3 Normalized(const Vector3& v) {
    const float magnitude = glm::length(v);
    // The cutoff avoids dividing by a near-zero length. Callers compare the result with
    // Vector3(0.0f) exactly, so short input must yield true zeros.
    return magnitude > 1e-5f ? v / magnitude : Vector3(0.0f);
}

Vector3 Lerp(const Vector3& a, const Vector3& b, float t) { return LerpUnclamped(a, b, Clamp01(t)); }

Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * t; }

Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta) {
    const Vector3 toTarget = target - current;
    const float squared = glm::dot(toTarget, toTarget);
    // Squaring loses the sign of maxDistanceDelta, so it is tested first; a negative one moves
    // away from target. The zero test prevents 0 / 0 in the division below.
    if (squared == 0.0f || (maxDistanceDelta >= 0.0f && squared <= maxDistanceDelta * maxDistanceDelta)) {
        return target;
    }
    return current + toTarget / std::sqrt(squared) * maxDistanceDelta;
}

float Angle(const Vector3& from, const Vector3& to) {
    const float denominator = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
    if (denominator < 1e-15f) return 0.0f;
    // Rounding can push the quotient of parallel vectors just past 1, where acos returns NaN.
    const float cosine = Clamp(glm::dot(from, to) / denominator, -1.0f, 1.0f);
    return std::acos(cosine) * kRad2Deg;
}

Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& currentVelocity,
                   float smoothTime, float maxSpeed, float deltaTime) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float decay = SpringDecay(omega, deltaTime);
    const float maxChange = maxSpeed * smoothTime;
    Vector3 change = current - target;
    const float squared = glm::dot(change, change);
    // Limits the length of change rather than each axis, so the direction is kept. With an
    // infinite maxSpeed the test is false and infinity never enters the product.
    if (squared > maxChange * maxChange) change = change / std::sqrt(squared) * maxChange;
    const Vector3 goal = current - change;
    const Vector3 temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * decay;
    Vector3 output = goal + (change + temp) * decay;
    // A positive dot product means output lies beyond target as seen from current, the vector
    // counterpart of the scalar overshoot test.
    if (glm::dot(target - current, output - target) > 0.0f) {
        output = target;
        currentVelocity = Vector3(0.0f);
    }
    return output;
}

Quaternion Euler(const Vector3& degrees) { return Euler(degrees.x, degrees.y, degrees.z); }

Quaternion Euler(float x, float y, float z) {
    // The rightmost factor acts on a vector first, so this order has to match the matrix entries
    // that EulerAngles reads.
    return AngleAxis(y, Vector3(0, 1, 0)) * AngleAxis(x, Vector3(1, 0, 0)) * AngleAxis(z, Vector3(0, 0, 1));
}

Vector3 EulerAngles(const Quaternion& rotation) {
    const Quaternion q = glm::normalize(rotation);
    // Entries of the rotation matrix R = Ry * Rx * Rz (row, column).
    const float m01 = 2.0f * (q.x * q.y - q.w * q.z);
    const float m02 = 2.0f * (q.x * q.z + q.w * q.y);
    const float m00 = 1.0f - 2.0f * (q.y * q.y + q.z * q.z);
    const float m10 = 2.0f * (q.x * q.y + q.w * q.z);
    const float m11 = 1.0f - 2.0f * (q.x * q.x + q.z * q.z);
    const float m12 = 2.0f * (q.y * q.z - q.w * q.x);
    const float m22 = 1.0f - 2.0f * (q.x * q.x + q.y * q.y);
    // m12 = -sin x and (m10, m11) = cos x * (sin z, cos z).
    const float cosX = std::sqrt(m10 * m10 + m11 * m11);
    // cosX is never negative, so x lies in -90..90 before wrapping. Other inputs come back as an
    // equal rotation: Euler(100, 0, 0) reads as about (80, 180, 180).
    const float x = std::atan2(-m12, cosX);
    float y = 0.0f;
    float z = 0.0f;
    // Close to the poles the arguments of both atan2 calls shrink with cos x and rounding would
    // decide the angles. Within about 0.03 degrees of a pole the roll is folded into y: Euler(90,
    // 30, 10) reads as (90, 20, 0).
    if (cosX > 5e-4f) {
        y = std::atan2(m02, m22);
        z = std::atan2(m10, m11);
    } else if (m12 < 0.0f) {
        y = std::atan2(m01, m00);  // x = +90: only y - z is defined, keep z = 0
    } else {
        y = std::atan2(-m01, m00);  // x = -90: only y + z is defined
    }
    return Vector3(WrapDegrees(x * kRad2Deg), WrapDegrees(y * kRad2Deg), WrapDegrees(z * kRad2Deg));
}

Quaternion AngleAxis(float degrees, const Vector3& axis) {
    const Vector3 unit = Normalized(axis);
    if (unit == Vector3(0.0f)) return IdentityRotation();
    return glm::angleAxis(degrees * kDeg2Rad, unit);
}

Quaternion LookRotation(const Vector3& forward, const Vector3& up) {
    const Vector3 f = Normalized(forward);
    if (f == Vector3(0.0f)) return IdentityRotation();
    const Vector3 r = Normalized(glm::cross(up, f));
    // Up along forward (or zero) leaves roll open: take the shortest turn.
    if (r == Vector3(0.0f)) return FromToRotation(Vector3(0, 0, 1), f);
    // f and r are perpendicular unit vectors, so u has unit length already. The order f, r makes
    // the three columns a right-handed basis, which quat_cast needs.
    const Vector3 u = glm::cross(f, r);
    return glm::normalize(glm::quat_cast(glm::mat3(r, u, f)));
}

Quaternion FromToRotation(const Vector3& from, const Vector3& to) {
    const Vector3 a = Normalized(from);
    const Vector3 b = Normalized(to);
    if (a == Vector3(0.0f) || b == Vector3(0.0f)) return IdentityRotation();
    const float cosine = glm::dot(a, b);
    if (cosine < -1.0f + 1e-6f) {
        // Opposite: half a turn about any axis perpendicular to from.
        Vector3 axis = glm::cross(Vector3(1, 0, 0), a);
        // from lies along X here, so its cross product with X vanishes and Y serves instead.
        if (glm::dot(axis, axis) < 1e-6f) axis = glm::cross(Vector3(0, 1, 0), a);
        return glm::angleAxis(kPi, glm::normalize(axis));
    }
    const Vector3 axis = glm::cross(a, b);
    // 1 + cos and the cross product are the half-angle quaternion scaled by 2 * cos(angle / 2), so
    // normalising gives the turn without trigonometry. That scale goes to zero for opposite
    // vectors, hence the branch above.
    return glm::normalize(Quaternion(1.0f + cosine, axis.x, axis.y, axis.z));
}

Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return SlerpUnclamped(a, b, Clamp01(t));
}

Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    // glm::slerp expects unit input. A t outside 0..1 continues the turn past either end.
    return glm::normalize(glm::slerp(glm::normalize(a), glm::normalize(b), t));
}

Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t) {
    t = Clamp01(t);
    // q and -q are the same rotation; without the flip the blend could take the long way round.
    const Quaternion end = glm::dot(a, b) < 0.0f ? -b : b;  // shortest path
    return glm::normalize(a * (1.0f - t) + end * t);
}

Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta) {
    const float angle = Angle(from, to);
    // Prevents division by zero. Below, a 90 degree gap with a 30 degree step gives t = 1/3, and
    // the cap at 1 stops the turn at to.
    if (angle == 0.0f) return to;
    return SlerpUnclamped(from, to, std::min(1.0f, maxDegreesDelta / angle));
}

float Angle(const Quaternion& a, const Quaternion& b) {
    const Quaternion relative = glm::inverse(glm::normalize(a)) * glm::normalize(b);
    const float sine = glm::length(Vector3(relative.x, relative.y, relative.z));
    // atan2 stays exact for tiny angles, where acos of the dot product does not.
    return 2.0f * std::atan2(sine, std::fabs(relative.w)) * kRad2Deg;
}

Quaternion Inverse(const Quaternion& rotation) { return glm::inverse(rotation); }

std::string FormatVector3(const Vector3& v) {
    return "(" + FormatOneDecimal(v.x) + ", " + FormatOneDecimal(v.y) + ", " + FormatOneDecimal(v.z) + ")";
}

std::string FormatFloat(float f) {
    std::string special;
    if (FormatSpecial(f, special)) return special;
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.7g", static_cast<double>(CleanZero(f)));
    std::string text = buffer;
    std::replace(text.begin(), text.end(), 'e', 'E');
    return text;
}

}  // namespace engine
