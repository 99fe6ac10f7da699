#pragma once
// What the 3D pass draws: primitive meshes and mesh files with a material,
// lit by one directional light (with shadows), sky and ground ambient and a
// few point lights.

#include <cstdint>
#include <memory>

#include "platform/core/component.h"
#include "platform/core/registry.h"
#include "platform/effects/material.h"
#include "platform/math/types.h"
#include "platform/render/mesh_file.h"
#include "platform/render/primitive_mesh.h"

namespace engine {

// The material (shared or its own copy, as every EffectRenderer) gives the
// surface; see MeshMaterialProperties for the names the 3D pass reads.
class MeshRenderer : public EffectRenderer {
public:
    PrimitiveShape mesh = PrimitiveShape::Box;
    std::shared_ptr<Mesh> meshFile;  // set: drawn instead of the primitive
    // Times the material's "_Color"; alpha below 1 draws blended, after the opaque meshes.
    Color color{1, 1, 1, 1};
    bool lit = true;          // false: the flat colour, no light
    // 0..1: a glow the scene asks for itself; the touch highlight (touch_highlight.h) adds its own.
    float highlight = 0;

    // color × the material's "_Color".
    Color BaseColor() const;
    // The glow drawn: the stronger of `highlight` and the touch reasons'.
    float DrawnHighlight() const;
    void SetTouchReason(std::uint8_t reason, bool on) {
        touchReasons_ = on ? touchReasons_ | reason : touchReasons_ & static_cast<std::uint8_t>(~reason);
    }
    std::uint8_t touchReasons() const { return touchReasons_; }
    bool overUi = false;      // drawn after the screen's widgets, over them (a tool held in the hand)

    static void Bind(TypeBuilder<MeshRenderer>& t);

private:
    std::uint8_t touchReasons_ = 0;
};

// The material property names the 3D pass reads (all optional).
struct MeshMaterialProperties {
    static constexpr const char* kColor = "_Color";               // base colour (white)
    static constexpr const char* kMainTex = "_MainTex";           // base colour picture (sRGB)
    static constexpr const char* kMetallic = "_Metallic";         // 0 plastic .. 1 metal (0)
    static constexpr const char* kRoughness = "_Roughness";       // 0 mirror .. 1 matte (0.6)
    static constexpr const char* kNormalMap = "_BumpMap";         // tangent-space normals, +Y up
    static constexpr const char* kNormalScale = "_BumpScale";     // strength of the normal map (1)
    static constexpr const char* kEmission = "_EmissionColor";    // light of its own (black)
    static constexpr const char* kEmissionMap = "_EmissionMap";   // times the emission colour
    static constexpr const char* kTileX = "_TileX";               // texture repeats across u (1)
    static constexpr const char* kTileY = "_TileY";               // and across v (1)
};

// A directional light shining along its transform's +Z. The first live light
// lights the scene and casts the shadows. Ambient light comes from the sky
// above (ambient × skyColor) and the ground below (ambient × groundColor),
// blended by how far a surface faces up.
class Light : public Component {
public:
    Color color{1.0f, 0.96f, 0.9f, 1.0f};
    float intensity = 1.0f;
    Color ambient{0.35f, 0.37f, 0.42f, 1.0f};
    Color skyColor{1.0f, 1.0f, 1.0f, 1.0f};
    Color groundColor{0.62f, 0.58f, 0.55f, 1.0f};
    bool shadows = true;  // the quality setting can still turn them off
    float shadowStrength = 0.8f;  // 0 none .. 1 black where the light is blocked

    static Light* main();
    static void Bind(TypeBuilder<Light>& t);
};

// A lamp or a glowing screen: light falling off to nothing at `range` world units.
class PointLight : public Component {
public:
    Color color{1.0f, 0.85f, 0.65f, 1.0f};
    float intensity = 1.0f;
    float range = 4.0f;

    static void Bind(TypeBuilder<PointLight>& t);
};

// Registers Camera, MeshRenderer, SkinnedMeshRenderer, Light and PointLight (after the effect types: MeshRenderer is an EffectRenderer).
void RegisterRenderTypes();

}  // namespace engine
