#pragma once
// Meshes from content files: Wavefront OBJ with positions, optional texture
// coordinates and normals, and polygon faces (fanned into triangles). Positions are read as written,
// in the game's axes (+X right, +Y up, +Z forward); faces without normals get
// flat ones.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec4.hpp>

#include "platform/core/asset.h"
#include "platform/render/primitive_mesh.h"

namespace engine {

// The joints a skinned mesh follows, by the names of their bone objects, and
// each joint's matrix from the mesh's bind space into its own at bind time.
struct MeshSkin {
    std::vector<std::string> joints;
    std::vector<Matrix4x4> inverseBindMatrices;
    // Each joint's parent joint (-1: none): names repeat across a body ("Fingers" on both hands),
    // so a joint is looked for under its parent's bone.
    std::vector<int> parents;
};

class Mesh : public Asset {
public:
    MeshData data;
    // One per position from model files that give them: xyz along +u, w (±1) the
    // side +v lies on (bitangent = w · normal × tangent). Empty otherwise.
    std::vector<Vector4> tangents;
    // Skinned meshes: four joints of the skin a vertex follows, and their weights.
    std::vector<glm::uvec4> joints;
    std::vector<Vector4> weights;
    std::shared_ptr<const MeshSkin> skin;  // set on skinned meshes of a model
};

// Nothing (and `error` naming the file and line) for a file that is not such an OBJ.
std::shared_ptr<Mesh> ReadObjMesh(const std::filesystem::path& file, std::string& error);
// The same from text; `what` names it in errors.
std::shared_ptr<Mesh> ParseObj(std::string_view text, const std::string& what, std::string& error);

}  // namespace engine
