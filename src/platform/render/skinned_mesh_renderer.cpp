/*
 * Turns a bone hierarchy into one matrix per skin joint and applies those matrices to vertices on
 * the CPU. worldBounds() asks PosedMesh(), which asks JointMatrices(), which runs FindBones()
 * first when the skin has changed or a bound bone no longer exists. The binding, the joint order
 * and the matrix buffers are mutable caches behind const methods, so two threads must not call
 * these on one renderer at the same time.
 */
#include "platform/render/skinned_mesh_renderer.h"

#include <algorithm>
#include <functional>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/transform.h"
#include "platform/core/transform_search.h"

namespace engine {

namespace {

// Read right to left: scale first, then rotation, then translation, giving the step from the
// bone's space to its parent's.
Matrix4x4 LocalMatrix(const Transform& t) {
    return glm::translate(Matrix4x4(1.0f), t.localPosition()) * glm::mat4_cast(t.localRotation()) *
           glm::scale(Matrix4x4(1.0f), t.localScale());
}

// Indices ordered so that every parent comes before its children.
std::vector<std::size_t> ParentsFirst(const std::vector<int>& parents, std::size_t count) {
    std::vector<std::size_t> order;
    std::vector<bool> placed(count, false);
    // Places a joint's parent before the joint itself, by recursion. With parents {2, -1, 1},
    // place(0) goes to 2, then to 1, and the order becomes 1, 2, 0. Marking `placed` before the
    // recursion is what ends it if the parents form a loop.
    const std::function<void(std::size_t)> place = [&](std::size_t j) {
        if (placed[j]) return;
        placed[j] = true;
        const int parent = j < parents.size() ? parents[j] : -1;
        if (parent >= 0 && static_cast<std::size_t>(parent) < count) place(static_cast<std::size_t>(parent));
        order.push_back(j);
    };
    for (std::size_t j = 0; j < count; ++j) place(j);
    return order;
}

}  // namespace

Matrix4x4 SkinMatrix(const std::vector<Matrix4x4>& joints, const glm::uvec4& index, const Vector4& weight) {
    Matrix4x4 sum(0.0f);
    float total = 0;
    for (int k = 0; k < 4; ++k) {
        // Skipped influences add nothing to `total` either, so the division below spreads their
        // share over the rest: weights 0.5, 0.3 and 0.2 with the last index out of range give a
        // sum scaled by 1 / 0.8.
        if (weight[k] <= 0 || index[k] >= joints.size()) continue;
        sum += joints[index[k]] * weight[k];
        total += weight[k];
    }
    return total > 0 ? sum * (1.0f / total) : Matrix4x4(1.0f);
}

// Works in two passes: joint names are matched to bones along the skin's own parents, then parent
// links are read from the bones as they hang in the scene.
void SkinnedMeshRenderer::FindBones() const {
    const MeshSkin* skin = meshFile ? meshFile->skin.get() : nullptr;
    boundSkin_ = skin;
    bones_.clear();
    order_.clear();
    parentJoint_.clear();
    if (!skin) return;
    const std::size_t count = skin->joints.size();
    const Transform* root = rootBone.get();
    for (const Transform* t = transform().parent(); !root && t; t = t->parent())
        if (FindDescendant(*t, skin->joints.front())) root = t;
    bones_.resize(count);
    std::vector<std::string> missing;
    // A parent's bone must be known before its children are looked up, because the search starts
    // below that bone. If the parent was not found, the search falls back to the root.
    for (const std::size_t j : ParentsFirst(skin->parents, count)) {
        const int parent = j < skin->parents.size() ? skin->parents[j] : -1;
        const Transform* under = parent >= 0 && bones_[static_cast<std::size_t>(parent)]
                                     ? bones_[static_cast<std::size_t>(parent)].get()
                                     : root;
        Transform* bone = under ? FindDescendant(*under, skin->joints[j]) : nullptr;
        if (!bone) missing.push_back(skin->joints[j]);
        bones_[j] = Handle<Transform>(bone);
    }
    if (!missing.empty())
        Debug::LogWarning(gameObject().name() + ": SkinnedMeshRenderer finds no bone named " + missing.front() +
                          (missing.size() > 1 ? " (and " + std::to_string(missing.size() - 1) + " more)" : std::string()) +
                          "; those joints stay in their bind pose");
    // The bones' own hierarchy decides how matrices chain (a scene may hang them differently than the file).
    parentJoint_.assign(count, -1);
    for (std::size_t j = 0; j < count; ++j) {
        const Transform* bone = bones_[j].get();
        if (!bone || !bone->parent()) continue;
        // Only a direct parent counts. A bone with some other object between it and the next joint
        // keeps -1, and JointMatrices() then takes its full world matrix.
        for (std::size_t k = 0; k < count; ++k)
            if (bones_[k].get() == bone->parent()) parentJoint_[j] = static_cast<int>(k);
    }
    order_ = ParentsFirst(parentJoint_, count);
}

const std::vector<Matrix4x4>& SkinnedMeshRenderer::JointMatrices() const {
    const MeshSkin* skin = meshFile ? meshFile->skin.get() : nullptr;
    // A set id that no longer resolves means the bone was destroyed after binding. Handles left
    // empty because no bone was found do not count, or the search and its warning would repeat on
    // each call.
    const bool boneGone = std::any_of(bones_.begin(), bones_.end(), [](const Handle<Transform>& h) {
        return h.id() != SlotId{} && !h;
    });
    if (skin != boundSkin_ || boneGone) FindBones();
    joints_.clear();
    if (!skin) return joints_;
    const Matrix4x4 toThis = transform().worldToLocalMatrix();
    world_.resize(bones_.size());
    joints_.resize(bones_.size());
    for (const std::size_t j : order_) {
        const Transform* bone = bones_[j].get();
        if (!bone) {
            joints_[j] = Matrix4x4(1.0f);
            continue;
        }
        const int parent = parentJoint_[j];
        // order_ guarantees that the parent's world matrix was already computed in this pass.
        world_[j] = parent >= 0 ? world_[static_cast<std::size_t>(parent)] * LocalMatrix(*bone) : bone->localToWorldMatrix();
        // Right to left: bind space to the joint's own space, out to the world by the bone's
        // present pose, then into this object's space.
        joints_[j] = toThis * world_[j] * skin->inverseBindMatrices[j];
    }
    return joints_;
}

MeshData SkinnedMeshRenderer::PosedMesh() const {
    if (!meshFile) return {};
    const std::vector<Matrix4x4>& joints = JointMatrices();
    const Mesh& file = *meshFile;
    MeshData out = file.data;
    const std::size_t n = out.positions.size();
    // Without a joint index and weight set for each vertex the mesh is returned unbent.
    if (joints.empty() || file.joints.size() != n || file.weights.size() != n) return out;
    for (std::size_t i = 0; i < n; ++i) {
        const Matrix4x4 m = SkinMatrix(joints, file.joints[i], file.weights[i]);
        out.positions[i] = Vector3(m * Vector4(out.positions[i], 1));
        if (i < out.normals.size()) {
            const Vector3 bent = glm::mat3(m) * out.normals[i];
            // A matrix that flattens the normal to zero length would make normalize divide by
            // zero, so the old normal stays.
            out.normals[i] = glm::length(bent) > 0 ? glm::normalize(bent) : out.normals[i];
        }
    }
    return out;
}

MeshBounds SkinnedMeshRenderer::worldBounds() const {
    const std::vector<Vector3> posed = PosedMesh().positions;
    if (posed.empty()) return {transform().position(), transform().position()};
    const Matrix4x4 toWorld = transform().localToWorldMatrix();
    // Starting from a real vertex keeps the world origin out of the box unless the mesh reaches
    // it.
    MeshBounds b{Vector3(toWorld * Vector4(posed[0], 1)), Vector3(toWorld * Vector4(posed[0], 1))};
    for (const Vector3& p : posed) {
        const Vector3 w(toWorld * Vector4(p, 1));
        b.min = glm::min(b.min, w);
        b.max = glm::max(b.max, w);
    }
    return b;
}

void SkinnedMeshRenderer::Bind(TypeBuilder<SkinnedMeshRenderer>& t) {
    t.base<MeshRenderer>().field("rootBone", &SkinnedMeshRenderer::rootBone);
}

}  // namespace engine
