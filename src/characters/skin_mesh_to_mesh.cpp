/*
 * Convert creates an object at this one's position and rotation, bakes the model into that
 * object's space and gives it a renderer for the result. BakeMeshes goes through the enabled
 * renderers, picks the mesh data of each and lets Append transform it and add it to one growing
 * mesh. The new object must be placed before the bake, because the bake uses the inverse of its
 * matrix.
 */
#include "characters/skin_mesh_to_mesh.h"

#include <array>
#include <optional>

#include "platform/core/object.h"
#include "platform/core/type_builder.h"
#include "platform/core/world.h"
#include "platform/core/engine.h"
#include "platform/render/skinned_mesh_renderer.h"

using namespace engine;

namespace {

void Append(const MeshData& part, const Matrix4x4& toFrame, MeshData& out) {
    // Normals need the inverse transpose: under a scale of (2, 1, 1) the plain matrix would tilt
    // them off the surface.
    const glm::mat3 normals = glm::transpose(glm::inverse(glm::mat3(toFrame)));
    const auto base = static_cast<std::uint32_t>(out.positions.size());
    for (std::size_t i = 0; i < part.positions.size(); ++i) {
        out.positions.push_back(Vector3(toFrame * Vector4(part.positions[i], 1)));
        out.normals.push_back(glm::normalize(normals * part.normals[i]));
        // Missing texture coordinates become zero, so this array gets one entry per vertex like
        // the other two.
        out.uvs.push_back(i < part.uvs.size() ? part.uvs[i] : Vector2(0));
    }
    // A part's indices count from its own first vertex: with 100 vertices already in the mesh,
    // index 3 becomes 103.
    for (std::uint32_t index : part.indices) out.indices.push_back(base + index);
}

}  // namespace

MeshData BakeMeshes(const Transform& root, const Matrix4x4& worldToFrame, const MeshRenderer*& first) {
    MeshData out;
    // Holds each primitive shape after its first use, so ten cubes build the cube mesh once. It
    // lives outside the loop, as does `posed`, because `part` points into them.
    std::array<std::optional<MeshData>, 6> primitives;
    MeshData posed;
    first = nullptr;
    for (const MeshRenderer* r : root.gameObject().GetComponentsInChildren<MeshRenderer>()) {
        if (!r->isActiveAndEnabled()) continue;
        const MeshData* part = nullptr;
        if (const auto* skinned = World::As<SkinnedMeshRenderer>(*r)) {
            posed = skinned->PosedMesh();  // bent as the bones stand now
            part = &posed;
        } else if (r->meshFile) {
            part = &r->meshFile->data;
        } else {
            auto& primitive = primitives[static_cast<std::size_t>(r->mesh)];
            if (!primitive) primitive = MakePrimitiveMesh(r->mesh);
            part = &*primitive;
        }
        if (!first) first = r;
        // Read from right to left: the renderer's local space to world space, then world space to
        // the frame.
        Append(*part, worldToFrame * r->transform().localToWorldMatrix(), out);
    }
    return out;
}

void SkinMeshToMesh::Convert() {
    const Transform* model = skinmesh.get();
    if (!model) return;
    Object& frozen = Object::Create("SkinMeshToMesh");
    frozen.transform().SetPositionAndRotation(transform().position(), transform().rotation());
    const MeshRenderer* first = nullptr;
    meshfilter = std::make_shared<Mesh>();
    meshfilter->data = BakeMeshes(*model, glm::inverse(frozen.transform().localToWorldMatrix()), first);
    auto& renderer = frozen.AddComponent<MeshRenderer>();
    renderer.meshFile = meshfilter;
    if (first) {  // the first part's looks: a skinned body's palette picture colours all of it
        renderer.color = first->color;
        renderer.SetSharedMaterial(first->sharedMaterial());
    }
    mesh = &renderer;
    // This has to stay last, since the component's members must not be used once it is destroyed.
    Engine::Current().world().DestroyImmediate(*this);
}

void SkinMeshToMesh::Bind(TypeBuilder<SkinMeshToMesh>& t) {
    t.field("skinmesh", &SkinMeshToMesh::skinmesh).op("Convert", &SkinMeshToMesh::Convert);
}
