#pragma once
// A mesh bent by a skeleton: each vertex follows up to four joints of its
// mesh's skin, and the joints are bone objects found by name. The renderer
// sends one matrix a joint each frame and the GPU moves the vertices; the same
// sum on the CPU gives the posed mesh where no GPU is (bounds, tests).

#include <cstddef>
#include <vector>

#include "platform/core/handle.h"
#include "platform/render/mesh_renderer.h"

namespace engine {

class Transform;

struct MeshBounds {
    Vector3 min{0, 0, 0}, max{0, 0, 0};
};

class SkinnedMeshRenderer : public MeshRenderer {
public:
    // The bones a skinned draw can take at once (the vertex stage's uniform room on every target).
    static constexpr std::size_t kMaxJoints = 48;

    // Where the bones are looked for by name; unset: the nearest ancestor that holds the first joint.
    Handle<Transform> rootBone;

    // Each joint's matrix from the mesh's bind space into this object's space, in the skin's
    // order. Empty without a skinned mesh; a joint whose bone is missing stays at its bind pose.
    const std::vector<Matrix4x4>& JointMatrices() const;
    // The mesh as posed (positions and normals bent, the rest copied), in this object's space.
    MeshData PosedMesh() const;
    // The box around the posed mesh, in world space.
    MeshBounds worldBounds() const;

    static void Bind(TypeBuilder<SkinnedMeshRenderer>& t);

private:
    void FindBones() const;

    mutable const MeshSkin* boundSkin_ = nullptr;
    mutable std::vector<Handle<Transform>> bones_;  // by joint; empty handle: no bone of that name
    // Joints in an order that puts every parent before its children, and each one's parent joint (-1: none).
    mutable std::vector<std::size_t> order_;
    mutable std::vector<int> parentJoint_;
    mutable std::vector<Matrix4x4> world_, joints_;
};

// The weighted sum of up to four joint matrices (weights normalised; none: the identity).
Matrix4x4 SkinMatrix(const std::vector<Matrix4x4>& joints, const glm::uvec4& index, const Vector4& weight);

}  // namespace engine
