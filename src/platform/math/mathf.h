#pragma once
// Engine-convention math on the GLM value types: approximate equality, clamped
// lerp, angles in degrees, smooth damp, rotations, and the default text forms.
//
// Rotation convention (right-handed world, as GLM): an object's
//   forward = rotation * (0, 0, 1), up = rotation * (0, 1, 0), right = rotation * (1, 0, 0).
// Positive angles turn counter-clockwise seen from the tip of the axis (right-hand rule).
// Euler angles are degrees; Euler(x, y, z) turns about Z first, then X, then Y:
//   q = AngleAxis(y, Y) * AngleAxis(x, X) * AngleAxis(z, Z).

#include <limits>
#include <string>

#include "platform/math/types.h"

namespace engine {

inline constexpr float kPi = 3.14159265358979f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;
inline constexpr float kInfinity = std::numeric_limits<float>::infinity();
// The smallest positive float (a denormal), as the engine's Epsilon.
inline constexpr float kEpsilon = std::numeric_limits<float>::denorm_min();

// Scalars.
bool Approximately(float a, float b);
float Clamp(float value, float min, float max);
int Clamp(int value, int min, int max);
// a + b held at INT_MIN / INT_MAX instead of overflowing (counters from stored values).
int SaturatingAdd(int a, int b);
float Clamp01(float value);
float Lerp(float a, float b, float t);  // t clamped to 0..1
float LerpUnclamped(float a, float b, float t);
float InverseLerp(float a, float b, float value);  // clamped; 0 when a == b
float MoveTowards(float current, float target, float maxDelta);
float Repeat(float t, float length);    // t wrapped into 0..length
float PingPong(float t, float length);  // t bounced between 0 and length
float DeltaAngle(float current, float target);  // shortest difference, -180..180
float MoveTowardsAngle(float current, float target, float maxDelta);
float Sign(float f);  // 1 for zero and positives, -1 for negatives
// Critically damped spring towards target; pass kInfinity for no speed cap.
float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                 float maxSpeed, float deltaTime);

// Vectors.
float Magnitude(const Vector3& v);
float Distance(const Vector3& a, const Vector3& b);
Vector3 Normalized(const Vector3& v);  // zero for vectors shorter than 1e-5
Vector3 Lerp(const Vector3& a, const Vector3& b, float t);  // t clamped
Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t);
Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta);
float Angle(const Vector3& from, const Vector3& to);  // degrees, 0..180; 0 if either is zero
Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& currentVelocity,
                   float smoothTime, float maxSpeed, float deltaTime);

// Rotations.
Quaternion Euler(const Vector3& degrees);
Quaternion Euler(float x, float y, float z);
Vector3 EulerAngles(const Quaternion& rotation);  // each in 0..360
Quaternion AngleAxis(float degrees, const Vector3& axis);  // identity for a zero axis
// Turns +Z onto forward with +Y as close to up as it can; identity for a zero forward.
Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vector3(0, 1, 0));
Quaternion FromToRotation(const Vector3& from, const Vector3& to);
Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);  // t clamped, shortest path
Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);  // normalised, t clamped
Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta);
float Angle(const Quaternion& a, const Quaternion& b);  // degrees, 0..180
Quaternion Inverse(const Quaternion& rotation);

// Text forms: "(12.0, 34.5, 0.0)" (one decimal, ties away from zero) and up to 7
// significant digits ("1.5", "1.234568E+07"). Negative zero and tiny negatives print
// without a sign; NaN and infinities as "NaN", "Infinity", "-Infinity".
std::string FormatVector3(const Vector3& v);
std::string FormatFloat(float f);

}  // namespace engine
