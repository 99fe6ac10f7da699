#pragma once
// Material files (content/materials/NAME.json): the properties a material
// starts with.
//
//   { "floats":   { "_Alpha": 0.5 },
//     "colors":   { "_Color": "#ffffff", "_TintColor": [1, 0.8, 0.2, 1] },
//     "textures": { "_MainTex": "sprites/ribbon.png" } }
//
// Every key is optional; any other key is an error.

#include <filesystem>
#include <memory>
#include <string>

namespace engine {

class AssetStore;
class Material;

// Nothing (and `error` naming the file and each faulty entry) for a missing or faulty file.
// Textures are loaded through `assets`, so they are shared with every other use of the picture.
std::shared_ptr<Material> ReadMaterialFile(const std::filesystem::path& file, AssetStore& assets, std::string& error);

}  // namespace engine
