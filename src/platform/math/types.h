#pragma once
// The engine's value types for math. GLM does the arithmetic; math/mathf.h
// adds the engine conventions (approximate equality, clamped lerp, Euler degrees...).

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;  // w, x, y, z; identity is Quaternion(1, 0, 0, 0)
using Matrix4x4 = glm::mat4;

struct Color {
    // A constructor, not only an aggregate: clang 14 has no Color(r, g, b) for aggregates.
    constexpr Color() = default;
    constexpr Color(float red, float green, float blue, float alpha = 1) : r(red), g(green), b(blue), a(alpha) {}
    float r = 1, g = 1, b = 1, a = 1;
    friend bool operator==(const Color&, const Color&) = default;
};

inline Quaternion IdentityRotation() { return Quaternion(1.0f, 0.0f, 0.0f, 0.0f); }

}  // namespace engine
