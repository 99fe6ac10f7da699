#include "platform/render/primitive_mesh.h"

#include <array>
#include <cmath>

#include <glm/geometric.hpp>

namespace engine {

namespace {

constexpr int kSegments = 32;  // around the Y axis
constexpr int kRings = 16;     // pole to pole of a sphere
constexpr float kPi = 3.14159265358979f;

// A point of a profile turned around the Y axis: radius, height and the normal in that plane.
struct ProfilePoint {
    float radius, y, normalRadius, normalY;
};

// Turns the profile around Y; consecutive profile points make a band of quads.
MeshData Lathe(const std::vector<ProfilePoint>& profile) {
    MeshData m;
    // v runs along the profile by its length, so bands keep their proportions.
    std::vector<float> along(profile.size(), 0);
    for (std::size_t i = 1; i < profile.size(); ++i)
        along[i] = along[i - 1] + std::hypot(profile[i].radius - profile[i - 1].radius, profile[i].y - profile[i - 1].y);
    const float length = along.back() > 0 ? along.back() : 1.0f;
    for (std::size_t i = 0; i < profile.size(); ++i)
        for (int j = 0; j <= kSegments; ++j) {
            const ProfilePoint& p = profile[i];
            const float angle = 2 * kPi * static_cast<float>(j) / kSegments;
            const float c = std::cos(angle), s = std::sin(angle);
            m.positions.emplace_back(p.radius * c, p.y, p.radius * s);
            m.normals.push_back(glm::normalize(Vector3(p.normalRadius * c, p.normalY, p.normalRadius * s)));
            m.uvs.emplace_back(static_cast<float>(j) / kSegments, along[i] / length);
        }
    const auto columns = static_cast<std::uint32_t>(kSegments + 1);
    for (std::uint32_t i = 0; i + 1 < profile.size(); ++i)
        for (std::uint32_t j = 0; j < static_cast<std::uint32_t>(kSegments); ++j) {
            const std::uint32_t a = i * columns + j, b = a + 1, c = a + columns, d = c + 1;
            m.indices.insert(m.indices.end(), {a, c, b, b, c, d});
        }
    return m;
}

// A quarter circle of radius 0.5 around height `centerY`, from latitude `from` to `to` (radians).
void AddArc(std::vector<ProfilePoint>& profile, float centerY, float from, float to) {
    const int steps = kRings / 2;
    for (int i = 0; i <= steps; ++i) {
        const float phi = from + (to - from) * static_cast<float>(i) / steps;
        profile.push_back({0.5f * std::cos(phi), centerY + 0.5f * std::sin(phi), std::cos(phi), std::sin(phi)});
    }
}

// A flat rectangle through `center` spanned by `u` and `v` (each the full edge), facing `normal`;
// its texture repeats `repeats` times along each edge.
void AddFace(MeshData& m, Vector3 center, Vector3 u, Vector3 v, Vector3 normal, float repeats = 1) {
    const auto base = static_cast<std::uint32_t>(m.positions.size());
    for (const auto& [a, b] : std::array<std::array<float, 2>, 4>{{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}}}) {
        m.positions.push_back(center + a * u + b * v);
        m.normals.push_back(normal);
        m.uvs.emplace_back((a + 0.5f) * repeats, (b + 0.5f) * repeats);
    }
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

MeshData Box() {
    MeshData m;
    const Vector3 x(1, 0, 0), y(0, 1, 0), z(0, 0, 1);
    AddFace(m, 0.5f * x, z, y, x);
    AddFace(m, -0.5f * x, z, y, -x);
    AddFace(m, 0.5f * y, x, z, y);
    AddFace(m, -0.5f * y, x, z, -y);
    AddFace(m, 0.5f * z, x, y, z);
    AddFace(m, -0.5f * z, x, y, -z);
    return m;
}

MeshData Sphere() {
    std::vector<ProfilePoint> profile;
    AddArc(profile, 0, -kPi / 2, 0);
    AddArc(profile, 0, 0, kPi / 2);
    return Lathe(profile);
}

MeshData Cylinder() {
    // Bottom cap, side, top cap: the repeated rims give the edges their own normals.
    return Lathe({{0, -1, 0, -1}, {0.5f, -1, 0, -1}, {0.5f, -1, 1, 0}, {0.5f, 1, 1, 0}, {0.5f, 1, 0, 1}, {0, 1, 0, 1}});
}

MeshData Capsule() {
    std::vector<ProfilePoint> profile;
    AddArc(profile, -0.5f, -kPi / 2, 0);
    AddArc(profile, 0.5f, 0, kPi / 2);
    return Lathe(profile);
}

}  // namespace

MeshData MakePrimitiveMesh(PrimitiveShape shape) {
    switch (shape) {
        case PrimitiveShape::Box: return Box();
        case PrimitiveShape::Sphere: return Sphere();
        case PrimitiveShape::Cylinder: return Cylinder();
        case PrimitiveShape::Capsule: return Capsule();
        case PrimitiveShape::Plane: {
            MeshData m;
            AddFace(m, {0, 0, 0}, {10, 0, 0}, {0, 0, 10}, {0, 1, 0}, 10);
            return m;
        }
        case PrimitiveShape::Quad: {
            MeshData m;
            AddFace(m, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, -1});
            return m;
        }
    }
    return Box();
}

}  // namespace engine
