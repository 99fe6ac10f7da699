#pragma once
// Models from glTF 2.0 files (.glb and .gltf). A model is read once into the
// form of a template (one root object, a child object per node, a MeshRenderer
// on every part with a mesh), so a scene instantiates it with {"model": path}
// and reaches its parts by path ("SidePanel/Screw3") with overrides, exactly
// as with templates. Its meshes and materials are assets of their own at
// "models/pc.glb#mesh3.0" (mesh 3, primitive 0) and "models/pc.glb#material2",
// its animations clips at "models/technician.glb#Walk" (or "#animation0").
//
// Axes: glTF is right-handed, the game left-handed; X is mirrored (positions,
// normals, tangents, rotations) and triangle winding reversed. Texture v is
// flipped so (0, 0) is the picture's bottom left.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/animation/animation_clip.h"
#include "platform/core/model_document.h"
#include "platform/effects/material.h"
#include "platform/render/mesh_file.h"

namespace engine {

// Joints by the names of their parts (the animator finds bones by name).
using ModelSkin = MeshSkin;

class Model : public ModelDocument {
public:
    std::map<std::string, std::shared_ptr<Mesh>> meshes;         // key: "mesh3.0"
    std::map<std::string, std::shared_ptr<Material>> materials;  // key: "material2"
    // Key: "animation0", and the animation's name when it has one ("Walk").
    std::map<std::string, std::shared_ptr<AnimationClip>> clips;
    std::map<std::string, ModelSkin> skins;  // key: "skin0"
    std::size_t triangleCount = 0;

    // A mesh, material or clip by the part of an asset path after '#'; nullptr when there is none.
    std::shared_ptr<Asset> Part(const std::string& fragment) const;
};

// Reads the files a .gltf names beside itself (buffers, pictures); nothing for
// a name that leaves the model's folder or a file that cannot be read.
using GltfFileReader = std::function<std::optional<std::vector<std::uint8_t>>(const std::string& name)>;

// A model from the bytes of a .glb or .gltf file. `contentPath` ("models/pc.glb")
// names it in errors and in the asset paths of its parts. Nothing, with
// `error` naming the file and the element, for a file that is not sound glTF.
std::shared_ptr<Model> ParseGltfModel(const std::vector<std::uint8_t>& bytes, const std::string& contentPath,
                                      const GltfFileReader& readBeside, std::string& error);

// The same from a file; a .gltf's buffers and pictures are read from its folder.
std::shared_ptr<Model> ReadGltfModel(const std::filesystem::path& file, const std::string& contentPath,
                                     std::string& error);

// Splits "models/pc.glb#mesh3.0" into the model path and the part; false without a '#'.
bool SplitModelPartPath(const std::string& path, std::string& model, std::string& part);

}  // namespace engine
