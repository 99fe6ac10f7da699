#pragma once
// What the 3D pass draws: primitive meshes with a colour material, lit by one
// directional light and an ambient term.

#include <memory>

#include "platform/core/component.h"
#include "platform/core/registry.h"
#include "platform/math/types.h"
#include "platform/render/mesh_file.h"
#include "platform/render/primitive_mesh.h"

namespace engine {

class MeshRenderer : public Component {
public:
    PrimitiveShape mesh = PrimitiveShape::Box;
    std::shared_ptr<Mesh> meshFile;  // set: drawn instead of the primitive
    Color color{1, 1, 1, 1};  // alpha below 1 draws blended, after the opaque meshes
    bool lit = true;          // false: the flat colour, no light
    bool overUi = false;      // drawn after the screen's widgets, over them (a tool held in the hand)

    static void Bind(TypeBuilder<MeshRenderer>& t);
};

// A directional light shining along its transform's +Z. The first live light
// lights the scene; its ambient colour is the light every surface gets.
class Light : public Component {
public:
    Color color{1.0f, 0.96f, 0.9f, 1.0f};
    float intensity = 1.0f;
    Color ambient{0.35f, 0.37f, 0.42f, 1.0f};

    static Light* main();
    static void Bind(TypeBuilder<Light>& t);
};

// Registers Camera, MeshRenderer and Light.
void RegisterRenderTypes();

}  // namespace engine
