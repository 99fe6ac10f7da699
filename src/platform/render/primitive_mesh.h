#pragma once
// The built-in meshes, in the sizes content expects: a unit box, a sphere of
// diameter 1, a cylinder and a capsule 2 high and 1 across (along Y), a 10 x 10
// plane facing +Y and a unit quad facing -Z (towards a camera looking along +Z).
// Texture coordinates: once over each box face and the quad, ten times over the
// plane (one repeat per world unit), around and along the round shapes.

#include <cstdint>
#include <vector>

#include "platform/core/enum_values.h"
#include "platform/math/types.h"

namespace engine {

enum class PrimitiveShape { Box, Sphere, Cylinder, Capsule, Plane, Quad };

struct MeshData {
    std::vector<Vector3> positions;
    std::vector<Vector3> normals;  // one per position, unit length
    // One per position: (0, 0) the picture's bottom left, (1, 1) its top right;
    // beyond 1 the texture repeats. Empty for a mesh file that gives none.
    std::vector<Vector2> uvs;
    std::vector<std::uint32_t> indices;  // triangles
};

MeshData MakePrimitiveMesh(PrimitiveShape shape);

template <>
struct EnumValues<PrimitiveShape> : EnumUpTo<PrimitiveShape::Quad> {};

}  // namespace engine
