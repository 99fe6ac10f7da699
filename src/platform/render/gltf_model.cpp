/*
 * Turns a glTF file, text or binary, into a Model: meshes and materials stored under keys such as
 * "mesh0.1" and "material2", skins and clips, plus a JSON document of objects that refers to
 * meshes and materials as "path#key". ReadGltfModel loads the bytes, ParseGltfModel lets tinygltf
 * parse them through callbacks that decode pictures and fetch neighbouring files, and Build
 * converts the result. Build's order matters: the document looks up the materials, and joints can
 * be checked only after both meshes and skins are read. Bad data inside Build throws a GltfFault,
 * which ParseGltfModel turns into the error string.
 */
#include "platform/render/gltf_model.h"

#include <cctype>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <unordered_set>

#include <glm/geometric.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/gtx/matrix_decompose.hpp>

#include "platform/core/registry.h"
#include "platform/render/bitmap.h"
#include "platform/render/gltf_accessors.h"
#include "platform/render/gltf_rig.h"
#include "platform/render/tiny_gltf_config.h"

namespace engine {

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// Limits that turn hostile or runaway files into errors instead of an OOM.
constexpr std::uintmax_t kMaxFileBytes = 64u << 20;
constexpr std::size_t kMaxNodes = 1u << 16;
// Bounds the recursion of DocumentWriter::Node; without it a single chain of kMaxNodes nodes would
// take one stack frame for each.
constexpr std::size_t kMaxDepth = 100;
// At this size one RGBA picture already takes 4096 * 4096 * 4 bytes, which is 64 MiB.
constexpr int kMaxPictureSide = 4096;


using namespace gltf;

// ---- meshes ----

template <class V, std::size_t N>
std::vector<V> Group(const std::vector<float>& flat) {
    // V must be N packed floats, since one memcpy fills a whole element. Twelve floats make four
    // Vector3; ReadFloats returns whole elements, so the division leaves no rest when N matches
    // the type that was read.
    std::vector<V> out(flat.size() / N);
    for (std::size_t i = 0; i < out.size(); ++i) std::memcpy(glm::value_ptr(out[i]), &flat[i * N], N * sizeof(float));
    return out;
}

// Smooth normals from the faces, for a primitive that gives none.
std::vector<Vector3> FaceNormals(const MeshData& m) {
    // The cross products are summed without normalizing them: their length is twice the triangle's
    // area, so a large face weighs more at a shared vertex. The direction follows the winding,
    // which is why ReadPrimitive calls this only after mirroring the positions and reversing the
    // triangles.
    std::vector<Vector3> normals(m.positions.size(), Vector3(0));
    for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        const Vector3& a = m.positions[m.indices[t]];
        const Vector3 n = glm::cross(m.positions[m.indices[t + 1]] - a, m.positions[m.indices[t + 2]] - a);
        for (std::size_t k = 0; k < 3; ++k) normals[m.indices[t + k]] += n;
    }
    // A vertex that no triangle uses, or whose faces have no area or cancel out, has a zero sum.
    // Normalizing that would give NaN, so it points straight up instead.
    for (Vector3& n : normals) n = glm::length(n) > 0 ? glm::normalize(n) : Vector3(0, 1, 0);
    return normals;
}

// Reads everything in glTF's axes first and converts it in one block at the end. POSITION sets the
// vertex count: the other attributes must match it and the indices must stay below it. The skin is
// not set here, because it belongs to the node that places the mesh; AttachSkins adds it.
std::shared_ptr<Mesh> ReadPrimitive(const tinygltf::Model& gltf, const tinygltf::Primitive& p, const std::string& where) {
    if (p.mode != TINYGLTF_MODE_TRIANGLES) Fault(where, "mode " + std::to_string(p.mode) + " is not triangles");
    const auto attribute = [&](const char* name) {
        const auto it = p.attributes.find(name);
        return it == p.attributes.end() ? -1 : it->second;
    };
    const int position = attribute("POSITION");
    if (position < 0) Fault(where, "has no POSITION attribute");
    auto mesh = std::make_shared<Mesh>();
    MeshData& m = mesh->data;
    m.positions = Group<Vector3, 3>(ReadFloats(gltf, position, TINYGLTF_TYPE_VEC3, where + ".POSITION", Stored::Positions));
    const std::size_t n = m.positions.size();
    const auto sameCount = [&](std::size_t count, const char* name) {
        if (count != n) Fault(where, std::string(name) + " has " + std::to_string(count) + " elements, POSITION " + std::to_string(n));
    };
    if (const int a = attribute("NORMAL"); a >= 0) {
        // The Stored argument decides which integer forms are accepted, so it has to match the
        // meaning of the attribute, not just its element type.
        m.normals = Group<Vector3, 3>(ReadFloats(gltf, a, TINYGLTF_TYPE_VEC3, where + ".NORMAL", Stored::Directions));
        // Quantized directions come back a little off unit length.
        for (Vector3& d : m.normals) d = glm::length(d) > 0 ? glm::normalize(d) : Vector3(0, 1, 0);
        sameCount(m.normals.size(), "NORMAL");
    }
    if (const int a = attribute("TEXCOORD_0"); a >= 0) {
        m.uvs = Group<Vector2, 2>(ReadFloats(gltf, a, TINYGLTF_TYPE_VEC2, where + ".TEXCOORD_0", Stored::TexCoords));
        sameCount(m.uvs.size(), "TEXCOORD_0");
    }
    if (const int a = attribute("TANGENT"); a >= 0) {
        mesh->tangents = Group<Vector4, 4>(ReadFloats(gltf, a, TINYGLTF_TYPE_VEC4, where + ".TANGENT", Stored::Directions));
        for (Vector4& t : mesh->tangents) {
            const Vector3 d(t.x, t.y, t.z);
            const Vector3 unit = glm::length(d) > 0 ? glm::normalize(d) : Vector3(1, 0, 0);
            // Only the sign of w carries meaning, the side the bitangent lies on, so it is forced
            // to exactly 1 or -1; 0 counts as 1.
            t = Vector4(unit, t.w < 0 ? -1.0f : 1.0f);
        }
        sameCount(mesh->tangents.size(), "TANGENT");
    }
    if (const int a = attribute("JOINTS_0"); a >= 0) {
        const std::vector<std::uint32_t> joints = ReadUnsigned(gltf, a, TINYGLTF_TYPE_VEC4, where + ".JOINTS_0");
        for (std::size_t i = 0; i + 3 < joints.size(); i += 4)
            mesh->joints.emplace_back(joints[i], joints[i + 1], joints[i + 2], joints[i + 3]);
        sameCount(mesh->joints.size(), "JOINTS_0");
        // Joints without weights are an error: the missing attribute gives -1, and the accessor
        // lookup inside ReadFloats faults on it.
        mesh->weights = Group<Vector4, 4>(ReadFloats(gltf, attribute("WEIGHTS_0"), TINYGLTF_TYPE_VEC4, where + ".WEIGHTS_0", Stored::Weights));
        sameCount(mesh->weights.size(), "WEIGHTS_0");
    }
    if (p.indices >= 0) {
        m.indices = ReadIndices(gltf, p.indices, n, where + ".indices");
    } else {
        // Without indices, each three vertices in order form a triangle. Writing out 0, 1, 2, ...
        // lets the winding swap and FaceNormals treat both kinds alike.
        if (n % 3 != 0) Fault(where, std::to_string(n) + " vertices without indices are not whole triangles");
        m.indices.resize(n);
        for (std::size_t i = 0; i < n; ++i) m.indices[i] = static_cast<std::uint32_t>(i);
    }

    // Into the game's axes: mirror X, flip v, reverse the winding.
    for (Vector3& v : m.positions) v = MirrorX(v);
    for (Vector3& v : m.normals) v = glm::length(v) > 0 ? glm::normalize(MirrorX(v)) : Vector3(0, 1, 0);
    // glTF counts v from the top of the picture, so 0.25 from the top becomes 0.75 from the
    // bottom.
    for (Vector2& uv : m.uvs) uv.y = 1.0f - uv.y;
    // A mirror reverses the sense of a cross product, so a bitangent formed as cross(normal,
    // tangent) * w keeps its side only if w changes sign too: (1, 0, 0, 1) becomes (-1, 0, 0, -1).
    for (Vector4& t : mesh->tangents) t = Vector4(-t.x, t.y, t.z, t.w < 0 ? 1.0f : -1.0f);
    // Mirroring alone would turn the faces inside out. The triangle (0,0,0), (1,0,0), (0,1,0)
    // faces +z; with x negated its cross product points to -z, and swapping the last two corners
    // brings it back to +z.
    for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3) std::swap(m.indices[t + 1], m.indices[t + 2]);
    // Must stay after the mirror and the swap: the computed normals are then already in the game's
    // axes and need no conversion of their own.
    if (m.normals.empty()) m.normals = FaceNormals(m);
    return mesh;
}

// ---- materials ----

class MaterialReader {
public:
    // Both arguments are kept as references, so the parsed model and the path must outlive the
    // reader.
    MaterialReader(const tinygltf::Model& gltf, const std::string& path) : gltf_(gltf), path_(path) {}

    // The index must be valid; it is not checked here. A bump scale or occlusion strength is set
    // only together with its picture, while colour, metallic and roughness are set for every
    // material.
    std::shared_ptr<Material> Read(std::size_t index) {
        const tinygltf::Material& src = gltf_.materials[index];
        const std::string where = Element("materials", index);
        const auto& pbr = src.pbrMetallicRoughness;
        auto m = std::make_shared<Material>();
        m->name = src.name;
        m->SetColor("_Color", ColorOf(pbr.baseColorFactor, where + ".baseColorFactor"));
        m->SetFloat("_Metallic", Unit(pbr.metallicFactor, where + ".metallicFactor"));
        m->SetFloat("_Roughness", Unit(pbr.roughnessFactor, where + ".roughnessFactor"));
        Texture(*m, "_MainTex", pbr.baseColorTexture.index, where + ".baseColorTexture");
        Texture(*m, "_MetallicRoughnessMap", pbr.metallicRoughnessTexture.index, where + ".metallicRoughnessTexture");
        if (Texture(*m, "_BumpMap", src.normalTexture.index, where + ".normalTexture"))
            m->SetFloat("_BumpScale", static_cast<float>(src.normalTexture.scale));
        if (Texture(*m, "_OcclusionMap", src.occlusionTexture.index, where + ".occlusionTexture"))
            m->SetFloat("_OcclusionStrength", Unit(src.occlusionTexture.strength, where + ".occlusionTexture.strength"));
        std::vector<double> emissive = src.emissiveFactor;
        // glTF gives emission as three numbers. An alpha of 1 is added so that ColorOf can check
        // and convert it like the base colour; a factor of any other length still fails its test
        // for four.
        emissive.push_back(1.0);
        const Color emission = ColorOf(emissive, where + ".emissiveFactor");
        if (emission.r > 0 || emission.g > 0 || emission.b > 0) m->SetColor("_EmissionColor", emission);
        Texture(*m, "_EmissionMap", src.emissiveTexture.index, where + ".emissiveTexture");
        return m;
    }

private:
    static float Unit(double v, const std::string& where) {
        // Written as a negated range so that NaN, for which both comparisons are false, is refused
        // as well.
        if (!(v >= 0.0 && v <= 1.0)) Fault(where, "must be a number from 0 to 1");
        return static_cast<float>(v);
    }
    static Color ColorOf(const std::vector<double>& v, const std::string& where) {
        if (v.size() != 4) Fault(where, "must hold four numbers");
        return {Unit(v[0], where), Unit(v[1], where), Unit(v[2], where), Unit(v[3], where)};
    }

    // Returns false when the material has no such texture, which is no error; a texture that is
    // named but broken faults.
    bool Texture(Material& m, const char* property, int textureIndex, const std::string& where) {
        if (textureIndex < 0) return false;
        const tinygltf::Texture& t = At(gltf_.textures, textureIndex, "textures", where);
        const std::string tWhere = Element("textures", static_cast<std::size_t>(textureIndex));
        const tinygltf::Image& image = At(gltf_.images, t.source, "images", tWhere);
        // Sprites are kept by image, not by texture, so two textures or materials that use the
        // same image share one sprite and its pixels are copied once.
        auto& sprite = sprites_[t.source];
        if (!sprite) {
            const std::string iWhere = Element("images", static_cast<std::size_t>(t.source));
            // Accepts only the layout DecodePicture leaves behind, four bytes a pixel: a picture
            // of 2 by 3 must hold 24 bytes. The sides are widened before multiplying so that the
            // product cannot overflow an int.
            if (image.image.empty() || image.component != 4 || image.bits != 8 ||
                image.image.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4)
                Fault(iWhere, "holds no picture that could be read");
            auto s = std::make_shared<BitmapSprite>();
            s->bitmap = Bitmap{image.width, image.height, image.image};
            s->size = Vector2(static_cast<float>(image.width), static_cast<float>(image.height));
            s->name = image.name;
            s->path = path_ + "#image" + std::to_string(t.source);
            sprite = std::move(s);
        }
        m.SetTexture(property, sprite);
        return true;
    }

    const tinygltf::Model& gltf_;
    const std::string& path_;
    std::map<int, std::shared_ptr<BitmapSprite>> sprites_;
};

// ---- nodes ----

struct Pose {
    // The defaults are what glTF means by an absent field: no move, no turn, scale 1.
    Vector3 position{0, 0, 0};
    Quaternion rotation = IdentityRotation();
    Vector3 scale{1, 1, 1};
};

Pose NodePose(const tinygltf::Node& node, const std::string& where) {
    // An empty list means the node does not give the field, so the result tells whether to use it.
    // A list that is given must have the exact length, since the code below indexes it without
    // further tests.
    const auto finite = [&](const std::vector<double>& v, std::size_t size, const char* field) {
        if (!v.empty() && v.size() != size) Fault(where, std::string(field) + " must hold " + std::to_string(size) + " numbers");
        for (double d : v)
            if (!std::isfinite(d)) Fault(where, std::string(field) + " holds a number that is not finite");
        return !v.empty();
    };
    Pose glPose;  // in glTF's axes
    if (finite(node.matrix, 16, "matrix")) {
        Matrix4x4 m;
        // glTF and glm both store matrices column by column, so the 16 numbers copy straight
        // across without a transpose.
        for (int i = 0; i < 16; ++i) glm::value_ptr(m)[i] = static_cast<float>(node.matrix[static_cast<std::size_t>(i)]);
        Vector3 skew;
        Vector4 perspective;
        if (!glm::decompose(m, glPose.scale, glPose.rotation, glPose.position, skew, perspective))
            Fault(where, "matrix is not a translation, rotation and scale");
    }
    if (finite(node.translation, 3, "translation"))
        glPose.position = Vector3(node.translation[0], node.translation[1], node.translation[2]);
    if (finite(node.rotation, 4, "rotation")) {
        // glTF lists a rotation as x, y, z, w while this constructor takes w first, hence index 3
        // in front.
        const Quaternion q(static_cast<float>(node.rotation[3]), static_cast<float>(node.rotation[0]),
                           static_cast<float>(node.rotation[1]), static_cast<float>(node.rotation[2]));
        // A length near zero gives no direction to normalize. Other lengths are accepted and
        // scaled to 1 below, which absorbs rounding in the file.
        if (glm::length(q) < 1e-6f) Fault(where, "rotation is not a unit quaternion");
        glPose.rotation = glm::normalize(q);
    }
    if (finite(node.scale, 3, "scale")) glPose.scale = Vector3(node.scale[0], node.scale[1], node.scale[2]);
    // Scale stays as it is, because mirroring an axis does not change how far things stretch along
    // it. A quarter turn about y, (0, 0.707, 0, 0.707) as x, y, z, w, becomes (0, -0.707, 0,
    // 0.707).
    return {MirrorX(glPose.position), MirrorX(glPose.rotation), glPose.scale};
}

// Part names go into paths joined by '/'. Blender names must be unique across
// a file and numbers repeats ("Hub.001"); the number is dropped so every fan
// has its "Hub".
std::string PartName(const std::string& name, const char* fallback, std::size_t index) {
    std::string out = name;
    // Exactly a dot and three digits are cut, and only if something is left in front: "Hub.001"
    // becomes "Hub", while ".001" and "Hub.0001" stay whole.
    const std::size_t n = out.size();
    if (n > 4 && out[n - 4] == '.' && std::isdigit(static_cast<unsigned char>(out[n - 3])) &&
        std::isdigit(static_cast<unsigned char>(out[n - 2])) && std::isdigit(static_cast<unsigned char>(out[n - 1])))
        out.resize(n - 4);
    if (out.empty()) return fallback + std::to_string(index);
    for (char& c : out)
        if (c == '/') c = '_';
    return out;
}

// Until renderers take materials a part is drawn in one colour: the base
// colour times its picture's mean.
Color FlatColor(const Material& m) {
    Color c = m.color();
    // The cast gives null both for a material without a main texture and for one whose texture is
    // not a BitmapSprite; the base colour is then used alone.
    const auto picture = std::dynamic_pointer_cast<BitmapSprite>(m.GetTexture("_MainTex"));
    if (!picture || picture->bitmap.rgba.empty()) return c;
    double sum[3] = {0, 0, 0};
    const auto& rgba = picture->bitmap.rgba;
    for (std::size_t i = 0; i + 3 < rgba.size(); i += 4)
        for (std::size_t k = 0; k < 3; ++k) sum[k] += rgba[i + k];
    // Dividing by 255 as well as by the pixel count brings the mean into 0..1. One white and one
    // black pixel sum to 255, divided by 2 * 255 gives 0.5. Alpha is left at the base colour's
    // value.
    const double pixels = static_cast<double>(rgba.size() / 4) * 255.0;
    c.r *= static_cast<float>(sum[0] / pixels);
    c.g *= static_cast<float>(sum[1] / pixels);
    c.b *= static_cast<float>(sum[2] / pixels);
    return c;
}

json Vec(const Vector3& v) { return json::array({v.x, v.y, v.z}); }

class DocumentWriter {
public:
    DocumentWriter(const tinygltf::Model& gltf, Model& model, const std::string& path)
        : gltf_(gltf), model_(model), path_(path) {
        // What the document may mention depends on the registered types, so they must be
        // registered before a model is read. Without a "material" field the renderers get a flat
        // colour, and without SkinnedMeshRenderer skinned meshes are written as plain
        // MeshRenderers.
        const TypeInfo* renderer = Registry::Global().Find("MeshRenderer");
        withMaterialField_ = renderer && renderer->FindField("material");
        withSkinnedType_ = Registry::Global().Find("SkinnedMeshRenderer") != nullptr;
    }

    json Node(int index, std::size_t depth) {
        const std::string where = Element("nodes", static_cast<std::size_t>(index));
        const tinygltf::Node& node = At(gltf_.nodes, index, "nodes", "a scene or node");
        if (depth > kMaxDepth) Fault(where, "nodes are nested deeper than " + std::to_string(kMaxDepth) + " levels");
        // This also ends loops: a node that lists one of its own ancestors as a child arrives here
        // a second time and faults instead of recursing on. The set lives as long as the writer,
        // so it covers all roots together.
        if (!seen_.insert(index).second) Fault(where, "is placed twice (a node has one parent)");
        const Pose pose = NodePose(node, where);
        // The name must come from PartName with the node's own index, as in Build, or bones and
        // animated parts could not be matched to the objects by name.
        json o = {{"name", PartName(node.name, "Node", static_cast<std::size_t>(index))},
                  {"transform",
                   {{"position", Vec(pose.position)},
                    {"rotation", json::array({pose.rotation.x, pose.rotation.y, pose.rotation.z, pose.rotation.w})},
                    {"scale", Vec(pose.scale)}}}};
        json children = json::array();
        // Extra primitives enter the children list before the child nodes do, so they come first
        // in the written object.
        if (node.mesh >= 0) AddMesh(o, children, node.mesh, node.skin >= 0, where);
        for (int child : node.children) children.push_back(Node(child, depth + 1));
        if (!children.empty()) o["children"] = std::move(children);
        return o;
    }

private:
    // The first primitive draws on the node itself, the others on children.
    // A skinned node's bones are found by name from the nearest ancestor that holds them.
    void AddMesh(json& o, json& children, int meshIndex, bool skinned, const std::string& where) {
        const tinygltf::Mesh& mesh = At(gltf_.meshes, meshIndex, "meshes", where);
        for (std::size_t p = 0; p < mesh.primitives.size(); ++p) {
            // The mesh and primitive numbers go into the asset key; a mesh placed by several nodes
            // is therefore referred to, not copied.
            json renderer = Renderer(static_cast<std::size_t>(meshIndex), p, mesh.primitives[p].material);
            // Only the type changes; the fields are the same for both renderers.
            if (skinned && withSkinnedType_) renderer["type"] = "SkinnedMeshRenderer";
            if (p == 0) {
                o["components"] = json::array({std::move(renderer)});
                continue;
            }
            children.push_back({{"name", "Primitive" + std::to_string(p)}, {"components", json::array({std::move(renderer)})}});
        }
    }

    json Renderer(std::size_t mesh, std::size_t primitive, int material) {
        // Has to be spelled exactly like the key under which Build stores the mesh, since
        // Model::Part looks it up by this text.
        const std::string key = "mesh" + std::to_string(mesh) + "." + std::to_string(primitive);
        json fields = {{"meshFile", {{"asset", path_ + "#" + key}}}};
        if (material >= 0) {
            const std::string mkey = "material" + std::to_string(material);
            // The lookup relies on Build having filled the materials already. A primitive without
            // a material skips this and gets neither a material nor a colour.
            const auto found = model_.materials.find(mkey);
            if (found == model_.materials.end())
                Fault(Element("meshes", mesh) + ".primitives[" + std::to_string(primitive) + "]",
                      "refers to materials[" + std::to_string(material) + "], which does not exist");
            if (withMaterialField_) fields["material"] = {{"asset", path_ + "#" + mkey}};
            else {
                const Color c = FlatColor(*found->second);
                fields["color"] = json::array({c.r, c.g, c.b, c.a});
            }
        }
        return {{"type", "MeshRenderer"}, {"fields", std::move(fields)}};
    }

    const tinygltf::Model& gltf_;
    Model& model_;
    const std::string& path_;
    bool withMaterialField_ = false;
    bool withSkinnedType_ = false;
    std::unordered_set<int> seen_;
};

// Uses the default scene, or the first one if the file names no default. A file without scenes is
// taken to show each node that no other node lists as a child.
std::vector<int> RootNodes(const tinygltf::Model& gltf) {
    if (!gltf.scenes.empty()) {
        const int scene = gltf.defaultScene >= 0 ? gltf.defaultScene : 0;
        return At(gltf.scenes, scene, "scenes", "scene").nodes;
    }
    std::vector<bool> isChild(gltf.nodes.size(), false);
    for (const auto& node : gltf.nodes)
        for (int c : node.children)
            if (c >= 0 && static_cast<std::size_t>(c) < isChild.size()) isChild[static_cast<std::size_t>(c)] = true;
    std::vector<int> roots;
    for (std::size_t i = 0; i < isChild.size(); ++i)
        if (!isChild[i]) roots.push_back(static_cast<int>(i));
    return roots;
}

// Every joint a skinned vertex names is one of its node's skin; the mesh keeps the skin.
void AttachSkins(const tinygltf::Model& gltf, const Model& model) {
    // Joint numbers count within a skin's joint list, and only a node pairs a mesh with a skin, so
    // this check cannot happen while the mesh is read. It needs model.skins and model.meshes
    // filled, because it fetches both by key.
    for (std::size_t n = 0; n < gltf.nodes.size(); ++n) {
        const tinygltf::Node& node = gltf.nodes[n];
        if (node.skin < 0 || node.mesh < 0) continue;
        const std::string where = Element("nodes", n);
        At(gltf.skins, node.skin, "skins", where);
        // One copy of the skin is made for each node and shared by all primitives of its mesh.
        const auto skin = std::make_shared<const MeshSkin>(model.skins.at("skin" + std::to_string(node.skin)));
        for (std::size_t p = 0; p < At(gltf.meshes, node.mesh, "meshes", where).primitives.size(); ++p) {
            Mesh& mesh = *model.meshes.at("mesh" + std::to_string(node.mesh) + "." + std::to_string(p));
            // All four joints count, even those with zero weight. With 20 joints in the skin, 19
            // is the highest number allowed.
            for (const glm::uvec4& j : mesh.joints)
                if (std::max({j.x, j.y, j.z, j.w}) >= skin->joints.size())
                    Fault(where, "a vertex names a joint beyond the skin's " + std::to_string(skin->joints.size()));
            if (!mesh.joints.empty()) mesh.skin = skin;
        }
    }
}

// Fills the model step by step and may throw halfway, so on a fault the caller must discard the
// model.
void Build(const tinygltf::Model& gltf, Model& model, const std::string& path) {
    if (gltf.nodes.size() > kMaxNodes) Fault("nodes", "more than " + std::to_string(kMaxNodes) + " nodes");
    MaterialReader materials(gltf, path);
    std::size_t elements = 0;
    for (std::size_t i = 0; i < gltf.materials.size(); ++i)
        model.materials["material" + std::to_string(i)] = materials.Read(i);
    for (std::size_t i = 0; i < gltf.meshes.size(); ++i)
        for (std::size_t p = 0; p < gltf.meshes[i].primitives.size(); ++p) {
            const std::string where = Element("meshes", i) + ".primitives[" + std::to_string(p) + "]";
            auto mesh = ReadPrimitive(gltf, gltf.meshes[i].primitives[p], where);
            // Counts each mesh once, however many nodes place it.
            model.triangleCount += mesh->data.indices.size() / 3;
            // The cap for a single accessor does not limit how many primitives reuse it. Two
            // primitives with 2097152 vertices and 2097150 indices each add up to 8388604, just
            // under the limit of 8388608; a third one faults.
            elements += mesh->data.positions.size() + mesh->data.indices.size();
            if (elements > kMaxModelElements)
                Fault(where, "the model's meshes hold more than " + std::to_string(kMaxModelElements) + " vertices and indices");
            model.meshes["mesh" + std::to_string(i) + "." + std::to_string(p)] = std::move(mesh);
        }

    std::vector<std::string> partNames;
    // One name per node, in node order, so the list can be indexed by a glTF node number.
    for (std::size_t i = 0; i < gltf.nodes.size(); ++i) partNames.push_back(PartName(gltf.nodes[i].name, "Node", i));
    ReadGltfSkins(gltf, partNames, model);
    AttachSkins(gltf, model);
    ReadGltfAnimations(gltf, partNames, model);

    DocumentWriter writer(gltf, model, path);
    const std::vector<int> roots = RootNodes(gltf);
    json root;
    // A lone root becomes the model's object itself. Otherwise the roots are put under a new
    // object named after the file, "fan" for "models/fan.glb", and start at depth 1 because that
    // object takes up level 0.
    if (roots.size() == 1) {
        root = writer.Node(roots[0], 0);
    } else {
        json children = json::array();
        for (int r : roots) children.push_back(writer.Node(r, 1));
        root = {{"name", fs::path(path).stem().string()}, {"children", std::move(children)}};
    }
    model.document = {{"objects", json::array({std::move(root)})}};
}

// ---- tinygltf callbacks ----

// `user` is the model being read: its buffers and views are parsed before the
// pictures, and tinygltf hands over a view's bytes without checking that the
// view lies inside its buffer.
bool DecodePicture(tinygltf::Image* image, const int index, std::string* err, std::string*, int, int,
                   const unsigned char* bytes, int size, void* user) {
    const auto& gltf = *static_cast<const tinygltf::Model*>(user);
    // Applies only to pictures stored inside a buffer. The test has to precede the copy of `bytes`
    // below, which would otherwise read past the buffer's end.
    if (image->bufferView >= 0) {
        const auto& bv = gltf.bufferViews[static_cast<std::size_t>(image->bufferView)];  // tinygltf checked the index
        const auto& buffer = gltf.buffers[static_cast<std::size_t>(bv.buffer)];
        if (bv.byteOffset > buffer.data.size() || bv.byteLength > buffer.data.size() - bv.byteOffset) {
            if (err) *err += Element("images", static_cast<std::size_t>(index)) + ": its buffer view lies outside its buffer";
            return false;
        }
    }
    std::string error;
    // A negative size is treated as 0, since a range that ends before it starts must not reach the
    // vector's constructor.
    const std::vector<std::uint8_t> data(bytes, bytes + std::max(size, 0));
    auto bitmap = DecodeBitmap(data, Element("images", static_cast<std::size_t>(index)), error, kMaxPictureSide);
    if (!bitmap) {
        if (err) *err += error;
        return false;
    }
    // These fields describe the decoded pixels, whatever the file's own format was;
    // MaterialReader::Texture tests them before it makes a sprite.
    image->width = bitmap->width;
    image->height = bitmap->height;
    image->component = 4;
    image->bits = 8;
    image->pixel_type = TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE;
    image->image = std::move(bitmap->rgba);
    return true;
}

// Files beside a .gltf go through the reader, which keeps them in the model's folder.
struct Beside {
    // Borrowed from ParseGltfModel's caller. The function it points to may be empty, which the
    // callbacks test before each call.
    const GltfFileReader* read;
};

// The reader offers no separate query, so the whole file is read just to learn whether it exists.
bool BesideExists(const std::string& name, void* user) {
    const auto* beside = static_cast<Beside*>(user);
    return *beside->read && (*beside->read)(name).has_value();
}

// Fills tinygltf's slot for expanding a path; returning the name unchanged leaves all decisions
// about it to the reader.
std::string KeepPath(const std::string& name, void*) { return name; }

// An empty reader and a file it will not give end the same way, with a message and false. On
// success the bytes are moved out, not copied.
bool ReadBesideFile(std::vector<unsigned char>* out, std::string* err, const std::string& name, void* user) {
    const auto* beside = static_cast<Beside*>(user);
    auto bytes = *beside->read ? (*beside->read)(name) : std::nullopt;
    if (!bytes) {
        if (err) *err += "the file '" + name + "' beside the model cannot be read";
        return false;
    }
    *out = std::move(*bytes);
    return true;
}

// The callback set has a place for a writer, so it gets one that always fails.
bool RefuseWrite(std::string* err, const std::string&, const std::vector<unsigned char>&, void*) {
    if (err) *err += "models are never written";
    return false;
}

// Goes by the content, not the file's ending: a binary file starts with these four letters. The
// length test comes first so that shorter input is never compared.
bool IsBinary(const std::vector<std::uint8_t>& bytes) { return bytes.size() >= 4 && std::memcmp(bytes.data(), "glTF", 4) == 0; }

// tinygltf's messages run over several lines; one line reads better in a log.
std::string OneLine(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    // Trailing breaks and spaces are already gone, so "a\nb\n" becomes "a b" with no blank at the
    // end.
    for (char& c : text)
        if (c == '\n') c = ' ';
    return text;
}

}  // namespace

// Takes the text after '#' and returns the shared part, which can outlive the model. An unknown
// key gives null rather than an error.
std::shared_ptr<Asset> Model::Part(const std::string& fragment) const {
    if (auto it = meshes.find(fragment); it != meshes.end()) return it->second;
    if (auto it = materials.find(fragment); it != materials.end()) return it->second;
    if (auto it = clips.find(fragment); it != clips.end()) return it->second;
    return nullptr;
}

// Splits at the first '#': "fan.glb#mesh0.1" gives "fan.glb" and "mesh0.1". Without one it returns
// false and leaves both outputs untouched, so a caller must test the result before using them.
bool SplitModelPartPath(const std::string& path, std::string& model, std::string& part) {
    const std::size_t hash = path.find('#');
    if (hash == std::string::npos) return false;
    model = path.substr(0, hash);
    part = path.substr(hash + 1);
    return true;
}

std::shared_ptr<Model> ParseGltfModel(const std::vector<std::uint8_t>& bytes, const std::string& contentPath,
                                      const GltfFileReader& readBeside, std::string& error) {
    // The second comparison protects the cast to unsigned int below, as tinygltf takes the length
    // in that type.
    if (bytes.size() > kMaxFileBytes || bytes.size() > std::numeric_limits<unsigned int>::max()) {
        error = contentPath + ": the model file is larger than 64 MiB";
        return nullptr;
    }
    // Both this and `gltf` are handed to tinygltf by address as user data, so they have to stay in
    // place until loading is finished.
    Beside beside{&readBeside};
    tinygltf::TinyGLTF loader;
    tinygltf::Model gltf;
    loader.SetImageLoader(DecodePicture, &gltf);
    loader.SetFsCallbacks({BesideExists, KeepPath, ReadBesideFile, RefuseWrite, &beside});
    std::string err;
    std::string warn;
    const auto length = static_cast<unsigned int>(bytes.size());
    const bool ok = IsBinary(bytes)
                        ? loader.LoadBinaryFromMemory(&gltf, &err, &warn, bytes.data(), length, "")
                        : loader.LoadASCIIFromString(&gltf, &err, &warn, reinterpret_cast<const char*>(bytes.data()), length, "");
    if (!ok) {
        // Some failures leave only a warning, so that is shown when there is no error text.
        // Warnings of a successful load are dropped.
        error = contentPath + ": not a glTF 2.0 file that can be read (" + OneLine(err.empty() ? warn : err) + ")";
        return nullptr;
    }
    auto model = std::make_shared<Model>();
    try {
        Build(gltf, *model, contentPath);
    } catch (const GltfFault& fault) {
        // The message ends up as path, element and reason, such as "fan.glb: accessors[3]: sparse
        // accessors are not supported". The partly filled model is released on return.
        error = contentPath + ": " + fault.what();
        return nullptr;
    }
    return model;
}

std::shared_ptr<Model> ReadGltfModel(const fs::path& file, const std::string& contentPath, std::string& error) {
    const auto readFile = [](const fs::path& f) -> std::optional<std::vector<std::uint8_t>> {
        // Used for the model and for the files beside it, so the 64 MiB limit holds for each one.
        // The size is asked for first, which keeps a huge file from being read at all.
        std::error_code ec;
        const auto size = fs::file_size(f, ec);
        if (ec || size > kMaxFileBytes) return std::nullopt;
        std::ifstream in(f, std::ios::binary);
        if (!in) return std::nullopt;
        // istreambuf_iterator delivers raw bytes; istream_iterator would skip those that look like
        // white space.
        return std::vector<std::uint8_t>{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    };
    const auto bytes = readFile(file);
    if (!bytes) {
        error = contentPath + ": the model file does not exist, cannot be read or is larger than 64 MiB";
        return nullptr;
    }
    const fs::path folder = file.parent_path();
    // Captures the folder and readFile by reference, which works because the function is used only
    // during the ParseGltfModel call below. A refused name looks to tinygltf like a file that
    // cannot be read.
    const GltfFileReader beside = [&](const std::string& name) -> std::optional<std::vector<std::uint8_t>> {
        if (!IsSafeContentPath(name)) return std::nullopt;  // stays in the model's folder
        return readFile(folder / name);
    };
    return ParseGltfModel(*bytes, contentPath, beside, error);
}

}  // namespace engine
