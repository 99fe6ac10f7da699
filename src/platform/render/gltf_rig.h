#pragma once
// The moving parts of a glTF model: skins (joints with their inverse bind
// matrices) and animations as clips for the animator, keyed on the part
// names of the nodes they move. Part of the model reader (gltf_model.cpp).

#include <string>
#include <vector>

namespace tinygltf {
class Model;
}

namespace engine {

class Model;

// `partNames[i]` is the name node i's object gets.
void ReadGltfSkins(const tinygltf::Model& gltf, const std::vector<std::string>& partNames, Model& model);
void ReadGltfAnimations(const tinygltf::Model& gltf, const std::vector<std::string>& partNames, Model& model);

}  // namespace engine
