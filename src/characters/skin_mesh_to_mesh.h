#pragma once
// Freezes a character: bakes the meshes of its model, as posed right now,
// into one static mesh on a new object "SkinMeshToMesh" standing where this
// object stands, then removes itself. The character stays; hiding it is up
// to the scene.

#include <memory>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/registry.h"
#include "platform/core/transform.h"
#include "platform/render/mesh_file.h"
#include "platform/render/mesh_renderer.h"

class SkinMeshToMesh : public engine::Component {
public:
    // The model's root: every live MeshRenderer under it is baked.
    engine::Handle<engine::Transform> skinmesh;

    void Convert();
    engine::MeshRenderer* createdRenderer() const { return mesh.get(); }

    static void Bind(engine::TypeBuilder<SkinMeshToMesh>& t);

private:
    engine::Handle<engine::MeshRenderer> mesh;
    std::shared_ptr<engine::Mesh> meshfilter;
};

// The meshes of the renderers under `root` (skinned ones as posed) as one mesh, in the space of
// `frame`; `first` is the first renderer baked, whose looks the baked mesh takes.
engine::MeshData BakeMeshes(const engine::Transform& root, const engine::Matrix4x4& worldToFrame,
                            const engine::MeshRenderer*& first);
