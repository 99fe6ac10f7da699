#pragma once
// Reading glTF accessors with every bound checked, for the model reader's
// parts (meshes, skins, animations). A fault throws GltfFault naming the
// element ("accessors[3]: ..."); the reader turns it into the file's error.

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/math/types.h"

namespace tinygltf {
class Model;
}

namespace engine::gltf {

constexpr std::size_t kMaxElements = 1u << 21;  // elements of one accessor
// Accessors may share bytes, so a small file can name the same big one many
// times: the elements read for a whole model are capped too.
constexpr std::size_t kMaxModelElements = 1u << 23;

class GltfFault : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

[[noreturn]] inline void Fault(const std::string& element, const std::string& message) {
    throw GltfFault(element + ": " + message);
}

inline std::string Element(const char* list, std::size_t index) {
    return std::string(list) + "[" + std::to_string(index) + "]";
}

template <class T>
const T& At(const std::vector<T>& list, int index, const char* listName, const std::string& from) {
    if (index < 0 || static_cast<std::size_t>(index) >= list.size())
        Fault(from, std::string("refers to ") + listName + "[" + std::to_string(index) + "], which does not exist");
    return list[static_cast<std::size_t>(index)];
}

// glTF is right-handed, the game left-handed: X is mirrored. A rotation keeps
// its x and turns the other way about the mirrored axis: (x, -y, -z, w).
inline Vector3 MirrorX(const Vector3& v) { return {-v.x, v.y, v.z}; }
inline Quaternion MirrorX(const Quaternion& q) { return Quaternion(q.w, q.x, -q.y, -q.z); }

// What an attribute may store besides floats. Weights and texture coordinates
// may be normalized unsigned bytes or shorts in any file; a file that declares
// "KHR_mesh_quantization" may also store positions as any bytes or shorts,
// directions (normals, tangents) as normalized signed ones and texture
// coordinates as any bytes or shorts.
enum class Stored { Floats, Weights, Positions, Directions, TexCoords };

// The elements of an accessor as floats, in a flat list; `type` is the element
// type wanted (TINYGLTF_TYPE_VEC3, ...); integers are dequantized.
std::vector<float> ReadFloats(const tinygltf::Model& gltf, int index, int type, const std::string& from,
                              Stored stored = Stored::Floats);
// Triangle indices, each below `vertexCount`.
std::vector<std::uint32_t> ReadIndices(const tinygltf::Model& gltf, int index, std::size_t vertexCount,
                                       const std::string& from);
// Unsigned integers of any width (joint indices), four to an element when `type` is VEC4.
std::vector<std::uint32_t> ReadUnsigned(const tinygltf::Model& gltf, int index, int type, const std::string& from);

}  // namespace engine::gltf
