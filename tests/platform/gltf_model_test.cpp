// glTF models: what a small hand-made file turns into (axes, texture
// coordinates, materials, parts reached by path from a scene), the committed
// models, and faults of hostile files named with file and element.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/animation/animation_clip.h"
#include "platform/animation/animator_controller.h"
#include "platform/app/asset_loaders.h"
#include "platform/app/platform_types.h"
#include "platform/camera_rig/virtual_camera.h"
#include "platform/core/asset.h"
#include "platform/core/object.h"
#include "platform/core/scene_builder.h"
#include "platform/core/transform.h"
#include "platform/math/mathf.h"
#include "platform/physics/colliders.h"
#include "platform/render/bitmap.h"
#include "platform/render/gltf_model.h"
#include "platform/render/mesh_renderer.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// One triangle (0,0,0) (1,0,0) (0,1,0) with texture coordinates (0,0) (1,0)
// (0,1), as positions, uvs and ushort indices in one 68-byte buffer.
std::vector<std::uint8_t> TriangleBuffer() {
    // Nine floats, six floats and four shorts give 36 + 24 + 8 = 68 bytes. The fourth index is
    // padding: the index view in DeviceDocument covers only 6 bytes, so three indices are read.
    const float positions[] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    const float uvs[] = {0, 0, 1, 0, 0, 1};
    const std::uint16_t indices[] = {0, 1, 2, 0};
    std::vector<std::uint8_t> bytes(68);
    // The offsets 0, 36 and 60 must agree with the bufferViews in DeviceDocument. A change to one
    // array's size moves everything after it in both places.
    std::memcpy(bytes.data(), positions, 36);
    std::memcpy(bytes.data() + 36, uvs, 24);
    std::memcpy(bytes.data() + 60, indices, 8);
    return bytes;
}

// A device (moved and turned a quarter about Y) with a lid part drawn by the
// triangle, named as Blender names a repeated name ("Lid.004": the part "Lid").
json DeviceDocument() {
    // The rotation is in glTF's order x, y, z, w, unlike the w, x, y, z of Quaternion's
    // constructor. Tests change this document by JSON pointer, such as /accessors/1/count, so the
    // order of nodes, accessors and views is part of what they rely on.
    return json::parse(R"json({
      "asset": {"version": "2.0"},
      "scene": 0,
      "scenes": [{"nodes": [0]}],
      "nodes": [
        {"name": "Device", "translation": [1, 2, 3], "rotation": [0, 0.70710678, 0, 0.70710678], "children": [1]},
        {"name": "Lid.004", "mesh": 0}
      ],
      "meshes": [{"primitives": [{"attributes": {"POSITION": 0, "TEXCOORD_0": 1}, "indices": 2, "material": 0}]}],
      "materials": [{"name": "Paint", "pbrMetallicRoughness":
                      {"baseColorFactor": [0.5, 0.25, 1, 1], "metallicFactor": 0.75, "roughnessFactor": 0.125}}],
      "accessors": [
        {"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3", "min": [0, 0, 0], "max": [1, 1, 0]},
        {"bufferView": 1, "componentType": 5126, "count": 3, "type": "VEC2"},
        {"bufferView": 2, "componentType": 5123, "count": 3, "type": "SCALAR"}
      ],
      "bufferViews": [
        {"buffer": 0, "byteOffset": 0, "byteLength": 36},
        {"buffer": 0, "byteOffset": 36, "byteLength": 24},
        {"buffer": 0, "byteOffset": 60, "byteLength": 6}
      ],
      "buffers": [{"uri": "device.bin", "byteLength": 68}]
    })json");
}

// A rig: Armature > Hips > Spine, a skin of Hips and Spine, and a "Walk" that
// moves the hips linearly, turns them in a step and lifts the spine on a spline.
std::vector<float> RigBuffer() {
    // The rows are packed without gaps: 2, 6, 8, 18 and 32 floats, which start at bytes 0, 8, 32,
    // 64 and 136 and end at 264, as the views in RigDocument say. The matrices are stored column
    // by column, so the last four numbers of each hold its translation.
    return {
        0, 1,                                   // key times
        0, 0, 0, 2, 0, 0,                       // hips translation, linear
        0, 0, 0, 1, 0, 0, 0.70710678f, 0.70710678f,  // hips rotation, step: none, then a quarter about Z
        0, 0, 0, 0, 0, 0, 0, 8, 0,              // spine spline key 0: in-tangent, value, out-tangent
        0, 0, 0, 0, 4, 0, 0, 0, 0,              // key 1
        1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1,   // hips inverse bind: none
        1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -1, 0, 0, 1,  // spine: glTF x - 1
    };
}

// The spine's spline accessor counts 6 values for 2 keys because each key stores an in-tangent, a
// value and an out-tangent. The first sampler names no interpolation, which in glTF means linear.
// Armature is the parent of Hips but is not a joint, so Hips has no parent within the skin.
json RigDocument() {
    json doc = json::parse(R"json({
      "asset": {"version": "2.0"},
      "scenes": [{"nodes": [0]}],
      "nodes": [{"name": "Armature", "children": [1, 3]}, {"name": "Hips", "children": [2]},
                {"name": "Spine", "translation": [1, 0, 0]}, {"name": "Body", "skin": 0}],
      "skins": [{"joints": [1, 2], "inverseBindMatrices": 4}],
      "animations": [{"name": "Walk",
        "samplers": [{"input": 0, "output": 1}, {"input": 0, "output": 2, "interpolation": "STEP"},
                     {"input": 0, "output": 3, "interpolation": "CUBICSPLINE"}],
        "channels": [{"sampler": 0, "target": {"node": 1, "path": "translation"}},
                     {"sampler": 1, "target": {"node": 1, "path": "rotation"}},
                     {"sampler": 2, "target": {"node": 2, "path": "translation"}}]}],
      "accessors": [
        {"bufferView": 0, "componentType": 5126, "count": 2, "type": "SCALAR", "min": [0], "max": [1]},
        {"bufferView": 1, "componentType": 5126, "count": 2, "type": "VEC3"},
        {"bufferView": 2, "componentType": 5126, "count": 2, "type": "VEC4"},
        {"bufferView": 3, "componentType": 5126, "count": 6, "type": "VEC3"},
        {"bufferView": 4, "componentType": 5126, "count": 2, "type": "MAT4"}
      ],
      "bufferViews": [{"buffer": 0, "byteOffset": 0, "byteLength": 8}, {"buffer": 0, "byteOffset": 8, "byteLength": 24},
                      {"buffer": 0, "byteOffset": 32, "byteLength": 32}, {"buffer": 0, "byteOffset": 64, "byteLength": 72},
                      {"buffer": 0, "byteOffset": 136, "byteLength": 128}],
      "buffers": [{"uri": "rig.bin", "byteLength": 264}]
    })json");
    return doc;
}

// The triangle again, stored small: positions as normalized shorts (stride 8),
// normals and tangents as normalized bytes, texture coordinates as normalized
// unsigned shorts, in one 68-byte buffer.
std::vector<std::uint8_t> QuantizedTriangleBuffer() {
    // Each vertex takes four shorts, the fourth unused, which gives the stride of 8 bytes. A
    // normalized 32767 reads as 1, so the corners are those of the float triangle.
    const std::int16_t positions[] = {0, 0, 0, 0, 32767, 0, 0, 0, 0, 32767, 0, 0};
    // The fourth byte of each normal is padding that keeps the stride at 4. In the tangents the
    // fourth byte is data: -127 reads as a handedness of -1.
    const std::int8_t normals[] = {0, 0, 127, 0, 0, 0, 127, 0, 0, 0, 127, 0};
    const std::int8_t tangents[] = {127, 0, 0, -127, 127, 0, 0, -127, 127, 0, 0, -127};
    const std::uint16_t uvs[] = {0, 0, 65535, 0, 0, 65535};
    const std::uint16_t indices[] = {0, 1, 2, 0};
    std::vector<std::uint8_t> bytes(68);
    // The blocks of 24, 12, 12, 12 and 8 bytes start at 0, 24, 36, 48 and 60 and add up to 68. The
    // bufferViews in QuantizedDeviceDocument repeat these numbers.
    std::memcpy(bytes.data(), positions, 24);
    std::memcpy(bytes.data() + 24, normals, 12);
    std::memcpy(bytes.data() + 36, tangents, 12);
    std::memcpy(bytes.data() + 48, uvs, 12);
    std::memcpy(bytes.data() + 60, indices, 8);
    return bytes;
}

// Starts from the float document and replaces only what describes the vertex data, so the nodes,
// material and mesh key stay the same and both forms can be held to the same expected values.
json QuantizedDeviceDocument() {
    json doc = DeviceDocument();
    doc["extensionsUsed"] = json::array({"KHR_mesh_quantization"});
    doc["extensionsRequired"] = json::array({"KHR_mesh_quantization"});
    // Accessors 0, 1 and 2 keep their roles from the float document, and normals and tangents are
    // added as 3 and 4. The views follow the order of the bytes instead, so accessor 1 (texture
    // coordinates) reads view 3 and accessor 3 (normals) reads view 1.
    doc["meshes"][0]["primitives"][0]["attributes"] = {{"POSITION", 0}, {"NORMAL", 3}, {"TANGENT", 4}, {"TEXCOORD_0", 1}};
    doc["accessors"] = json::parse(R"json([
        {"bufferView": 0, "componentType": 5122, "normalized": true, "count": 3, "type": "VEC3",
         "min": [0, 0, 0], "max": [32767, 32767, 0]},
        {"bufferView": 3, "componentType": 5123, "normalized": true, "count": 3, "type": "VEC2"},
        {"bufferView": 4, "componentType": 5123, "count": 3, "type": "SCALAR"},
        {"bufferView": 1, "componentType": 5120, "normalized": true, "count": 3, "type": "VEC3"},
        {"bufferView": 2, "componentType": 5120, "normalized": true, "count": 3, "type": "VEC4"}
    ])json");
    // Three shorts fill 6 bytes and three signed bytes fill 3, so positions and normals need an
    // explicit stride of 8 and 4 to step over their padding.
    doc["bufferViews"] = json::parse(R"json([
        {"buffer": 0, "byteOffset": 0, "byteLength": 24, "byteStride": 8},
        {"buffer": 0, "byteOffset": 24, "byteLength": 12, "byteStride": 4},
        {"buffer": 0, "byteOffset": 36, "byteLength": 12, "byteStride": 4},
        {"buffer": 0, "byteOffset": 48, "byteLength": 12, "byteStride": 4},
        {"buffer": 0, "byteOffset": 60, "byteLength": 6}
    ])json");
    doc["buffers"] = json::parse(R"json([{"uri": "quantized.bin", "byteLength": 68}])json");
    return doc;
}

// Gives each test its own content folder and asset store, holding the three binary buffers but no
// model. A test writes the JSON that refers to them, usually through Read, so it can change the
// document freely while the vertex data stays fixed.
class GltfModels : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterPlatformTypes();
        // mkdtemp writes the chosen name over the X characters in place, so it needs a mutable
        // string, and pattern holds the real path only after the call.
        std::string pattern = (fs::temp_directory_path() / "gm-gltf-XXXXXX").string();
        ASSERT_NE(nullptr, mkdtemp(pattern.data()));
        content_ = pattern;
        fs::create_directories(content_ / "models");
        fs::create_directories(content_ / "scenes");
        fs::create_directories(content_ / "templates");
        assets_ = std::make_unique<AssetStore>(content_);
        InstallAssetLoaders(*assets_);
        const auto buffer = TriangleBuffer();
        // The buffers lie beside the .gltf files because a buffer's uri is relative to the file
        // that names it.
        Write("models/device.bin", std::string(buffer.begin(), buffer.end()));
        const auto quantized = QuantizedTriangleBuffer();
        Write("models/quantized.bin", std::string(quantized.begin(), quantized.end()));
        const auto rig = RigBuffer();
        // The floats are written as they lie in memory, which matches glTF's little-endian layout
        // only on a little-endian machine.
        Write("models/rig.bin", std::string(reinterpret_cast<const char*>(rig.data()), rig.size() * sizeof(float)));
    }
    void TearDown() override { fs::remove_all(content_); }

    void Write(const std::string& file, const std::string& text) {
        // Binary mode keeps bytes that happen to equal a newline from being changed on platforms
        // that translate them. The temporary stream closes at the end of the statement, so the
        // file is complete before anything reads it.
        std::ofstream(content_ / file, std::ios::binary | std::ios::trunc) << text;
    }
    // Every document goes to the same path, whichever buffer it uses, so each call replaces the
    // last one's file and error messages begin with "models/device.gltf: ". It calls ReadGltfModel
    // directly and not through assets_, so a test can read many variants one after another.
    std::shared_ptr<Model> Read(const json& doc, std::string& error) {
        Write("models/device.gltf", doc.dump());
        return ReadGltfModel(content_ / "models/device.gltf", "models/device.gltf", error);
    }

    // The roots a scene file builds, with its errors.
    std::vector<std::unique_ptr<Object>> BuildScene(const std::string& text, std::vector<std::string>& errors) {
        Write("scenes/Bench.json", text);
        TemplateCache templates(content_ / "templates");
        SceneBuilder builder(content_ / "scenes/Bench.json", *assets_, templates);
        // The tests count on this one call to finish the scene, since the errors and the roots are
        // taken straight after it.
        builder.Step(0);
        errors = builder.errors();
        // Ownership of the roots passes to the caller, and they outlive the builder and the
        // template cache, which are local to this call.
        return builder.TakeRoots();
    }

    // Unique to one test; the tests that check committed models open a second store on
    // GM_CONTENT_DIR instead.
    fs::path content_;
    std::unique_ptr<AssetStore> assets_;
};

// Converting to the game's axes negates x, so (1,0,0) becomes (-1,0,0). A mirror turns a triangle
// inside out, and reading the corners as 0, 2, 1 turns it back, so it still faces +Z. Texture rows
// count from the other end, so v becomes 1 - v and (0,0) becomes (0,1).
TEST_F(GltfModels, MeshesTakeTheGameAxesFlippedTextureRowsAndReversedWinding) {
    std::string error;
    const auto model = Read(DeviceDocument(), error);
    ASSERT_TRUE(model) << error;
    // Meshes are keyed by mesh index and primitive index, here the first primitive of the first
    // mesh. The same key follows the # in a renderer's mesh path.
    ASSERT_EQ(1u, model->meshes.count("mesh0.0"));
    const MeshData& m = model->meshes.at("mesh0.0")->data;
    EXPECT_EQ((std::vector<Vector3>{{0, 0, 0}, {-1, 0, 0}, {0, 1, 0}}), m.positions);
    EXPECT_EQ((std::vector<Vector2>{{0, 1}, {1, 1}, {0, 0}}), m.uvs);
    EXPECT_EQ((std::vector<std::uint32_t>{0, 2, 1}), m.indices);
    // No normals in the file: made from the face, which still faces +Z.
    for (const Vector3& n : m.normals) EXPECT_EQ(Vector3(0, 0, 1), n);
    EXPECT_EQ(1u, model->triangleCount);

    // Materials are keyed by their index, not by the name "Paint" that the file gives.
    const Material& paint = *model->materials.at("material0");
    const Color c = paint.GetColor("_Color");
    EXPECT_EQ((std::vector<float>{0.5f, 0.25f, 1.0f, 1.0f}), (std::vector<float>{c.r, c.g, c.b, c.a}));
    EXPECT_FLOAT_EQ(0.75f, paint.GetFloat("_Metallic"));
    EXPECT_FLOAT_EQ(0.125f, paint.GetFloat("_Roughness"));
    // A material without a texture leaves the property unset, so code can tell "no texture" from a
    // texture that is present.
    EXPECT_FALSE(paint.HasProperty("_MainTex"));
}

// Expects the same positions, texture coordinates and normals as the float triangle. They can be
// compared exactly because the stored numbers are 0 or the largest of their type, which normalize
// to exactly 0 and 1.
TEST_F(GltfModels, QuantizedAttributesReadAsTheFloatsTheyStandFor) {
    std::string error;
    const auto model = Read(QuantizedDeviceDocument(), error);
    ASSERT_TRUE(model) << error;
    const Mesh& mesh = *model->meshes.at("mesh0.0");
    EXPECT_EQ((std::vector<Vector3>{{0, 0, 0}, {-1, 0, 0}, {0, 1, 0}}), mesh.data.positions);
    EXPECT_EQ((std::vector<Vector2>{{0, 1}, {1, 1}, {0, 0}}), mesh.data.uvs);
    for (const Vector3& n : mesh.data.normals) EXPECT_EQ(Vector3(0, 0, 1), n);
    // The size is checked first, since a loop over an empty list would pass without testing
    // anything.
    ASSERT_EQ(3u, mesh.tangents.size());
    for (const Vector4& t : mesh.tangents) {
        EXPECT_FLOAT_EQ(1, glm::length(Vector3(t)));
        // Only the size of w is checked, so this test accepts either handedness.
        EXPECT_EQ(1, std::abs(t.w));
    }
}

// One change to the quantized document and its outcome: pointer says which value is replaced, and
// the other fields stay as QuantizedDeviceDocument made them.
struct QuantizedCase {
    const char* what;
    const char* pointer;
    json value;
    const char* expected;  // empty when the file reads
};

// Positions and texture coordinates may be signed or unsigned, and positions need not be
// normalized, but normals and tangents must be signed and normalized. The first case empties
// extensionsUsed while extensionsRequired still lists the extension, so being required is not
// enough to allow small components. In the last two cases, three 4-byte tangents need 12 bytes but
// get 8, and a stride of 4 cannot hold a 6-byte position.
TEST_F(GltfModels, QuantizedAttributesNeedTheExtensionAndTheirAllowedComponents) {
    const QuantizedCase cases[] = {
        {"undeclared", "/extensionsUsed", json::array(), "POSITION needs float components"},
        {"unsigned byte positions", "/accessors/0/componentType", 5121, ""},
        {"positions not normalized", "/accessors/0/normalized", false, ""},
        {"signed texture coordinates", "/accessors/1/componentType", 5122, ""},
        {"unsigned normals", "/accessors/3/componentType", 5121, "accessors[3]: meshes[0].primitives[0].NORMAL needs"},
        {"normals not normalized", "/accessors/3/normalized", false, "accessors[3]: meshes[0].primitives[0].NORMAL needs"},
        {"unsigned tangents", "/accessors/4/componentType", 5121, "accessors[4]: meshes[0].primitives[0].TANGENT needs"},
        {"tangents too short", "/bufferViews/2/byteLength", 8, "accessors[4]: 3 elements do not fit in bufferViews[2]"},
        {"stride below the element", "/bufferViews/0/byteStride", 4, "bufferViews[0]: byte stride 4 is invalid"},
    };
    for (const QuantizedCase& c : cases) {
        // Each case starts from a fresh document, so one change cannot hide or cause the fault of
        // the next.
        json doc = QuantizedDeviceDocument();
        doc[json::json_pointer(c.pointer)] = c.value;
        std::string error;
        const auto model = Read(doc, error);
        // An empty expected text marks a variant that must read, and the checks on the message are
        // then skipped.
        if (*c.expected == 0) {
            EXPECT_TRUE(model) << c.what << ": " << error;
            continue;
        }
        EXPECT_FALSE(model) << c.what;
        // A result of 0 from find means that the message begins with the file's name, not merely
        // that it contains it.
        EXPECT_EQ(0u, error.find("models/device.gltf: ")) << c.what << ": " << error;
        EXPECT_NE(std::string::npos, error.find(c.expected)) << c.what << ": " << error;
    }
}

// Covers the path from a scene entry to a built object: the model supplies the parts, and the
// scene entry then renames the root, moves it and adds to a part found by path. The override's
// path is "Lid" although the node is named "Lid.004", so the numeric suffix must be gone before
// paths are matched.
TEST_F(GltfModels, ASceneInstantiatesAModelAndWiresComponentsOntoPartsByPath) {
    std::string error;
    // Writes the file the scene names and makes sure that it reads, so a later failure points to
    // the scene building and not to the model.
    ASSERT_TRUE(Read(DeviceDocument(), error)) << error;
    std::vector<std::string> errors;
    auto roots = BuildScene(R"json({"objects": [
      {"model": "models/device.gltf", "name": "Phone", "transform": {"position": [0, 1, 0]},
       "overrides": [{"path": "Lid", "id": "lid", "components": [{"type": "BoxCollider"}],
                      "component": "MeshRenderer", "fields": {"lit": false}}]},
      {"name": "Close-up", "components": [{"type": "VirtualCamera", "fields": {
          "lookAt": {"ref": "lid", "component": "Transform"}}}]}
    ]})json",
                            errors);
    ASSERT_EQ(2u, roots.size()) << errors.front();
    Object& phone = *roots[0];
    EXPECT_EQ("Phone", phone.name());
    EXPECT_EQ(Vector3(0, 1, 0), phone.transform().localPosition());  // the scene's key replaces the file's
    // The scene gives no rotation, so the file's quarter turn stays. Mirroring x reverses turns
    // about Y, so y = 0.7071 becomes -0.7071 while w keeps its sign.
    const Quaternion r = phone.transform().localRotation();
    EXPECT_NEAR(-0.70710678f, r.y, 1e-5f);
    EXPECT_NEAR(0.70710678f, r.w, 1e-5f);

    Transform* lid = phone.transform().Find("Lid");
    ASSERT_NE(nullptr, lid);
    // The scene never adds a MeshRenderer: the part gets one because its node has a mesh, and the
    // override only sets a field on it. The BoxCollider comes from the override's own component
    // list.
    auto* renderer = lid->gameObject().GetComponent<MeshRenderer>();
    ASSERT_NE(nullptr, renderer);
    EXPECT_FALSE(renderer->lit);
    ASSERT_TRUE(renderer->meshFile);
    EXPECT_EQ("models/device.gltf#mesh0.0", renderer->meshFile->path);
    EXPECT_EQ(3u, renderer->meshFile->data.positions.size());
    EXPECT_NE(nullptr, lid->gameObject().GetComponent<BoxCollider>());
    // The override's id lets the scene's references reach a part the file gave no id.
    EXPECT_EQ(lid, roots[1]->GetComponent<VirtualCamera>()->lookAt.get());
}

// Follows one rig from the file to its joints, its clip and sampled poses, then breaks the
// spline's value count and a joint's node. The keys are one second apart, so spline tangents act
// at their stored size, and y values are not touched by the mirrored x.
TEST_F(GltfModels, SkinsAndAnimationsBecomeJointsAndClipsSampledAsComputedByHand) {
    std::string error;
    ASSERT_TRUE(Read(RigDocument(), error)) << error;
    // Through the asset store, as an animator controller names it.
    const auto clip = assets_->Load<AnimationClip>("models/device.gltf#Walk", error);
    ASSERT_TRUE(clip) << error;
    EXPECT_FLOAT_EQ(1.0f, clip->length);
    // The store is asked for a ModelDocument, the type models are loaded as, and the cast reaches
    // the skins and materials that only Model has.
    const auto model = std::dynamic_pointer_cast<Model>(assets_->Load<ModelDocument>("models/device.gltf", error));
    const ModelSkin& skin = model->skins.at("skin0");
    EXPECT_EQ((std::vector<std::string>{"Hips", "Spine"}), skin.joints);
    // Parents are indices into the joint list, not node numbers. Hips gets -1 because Armature is
    // outside the skin, and Spine gets 0, the place of Hips.
    EXPECT_EQ((std::vector<int>{-1, 0}), skin.parents);
    // The indices are joint 1, column 3, row 0, which is the x of the spine's translation.
    EXPECT_FLOAT_EQ(1.0f, skin.inverseBindMatrices[1][3][0]);  // glTF's x - 1, mirrored

    const BonePose rest;
    const AnimationClip::Track* hips = clip->FindTrack("Hips");
    const AnimationClip::Track* spine = clip->FindTrack("Spine");
    ASSERT_TRUE(hips && spine);
    // The pose expected at one time, already in the game's axes. The rotation steps straight to
    // its second value at 1.0 s, where the quarter turn about Z shows a negative z because of the
    // mirror.
    struct Sample {
        float time;
        Vector3 hipsPosition;
        Quaternion hipsRotation;  // w, x, y, z
        float spineY;
    };
    const float h = 0.70710678f;
    // Linear: halfway is (-1, 0, 0) mirrored; step: the first value until the
    // second key; spline: 0.5·0 + 0.125·8 + 0.5·4 − 0.125·0 = 3 at s = 0.5,
    // (3s² − 2s³)·4 + (s³ − 2s² + s)·8 = 0.625 + 1.125 at s = 0.25.
    const Sample samples[] = {{0.0f, {0, 0, 0}, {1, 0, 0, 0}, 0.0f},
                              {0.25f, {-0.5f, 0, 0}, {1, 0, 0, 0}, 1.75f},
                              {0.5f, {-1, 0, 0}, {1, 0, 0, 0}, 3.0f},
                              {1.0f, {-2, 0, 0}, {h, 0, 0, -h}, 4.0f}};
    for (const Sample& s : samples) {
        const BonePose hp = AnimationClip::Sample(*hips, s.time, rest);
        const BonePose sp = AnimationClip::Sample(*spine, s.time, rest);
        EXPECT_NEAR(0, glm::length(hp.position - s.hipsPosition), 1e-4f) << s.time;
        // A quaternion and its negative stand for the same rotation, so the absolute value of the
        // dot product is compared with 1.
        EXPECT_NEAR(1, std::abs(glm::dot(hp.rotation, s.hipsRotation)), 1e-4f) << s.time;
        EXPECT_NEAR(s.spineY, sp.position.y, 1e-4f) << s.time;
    }

    json bad = RigDocument();
    // Four values still fit in the view's 72 bytes, so what gets reported is the mismatch with the
    // 2 key times, which need 6 values.
    bad["accessors"][3]["count"] = 4;  // a spline needs three values a key
    EXPECT_FALSE(Read(bad, error));
    EXPECT_NE(std::string::npos, error.find("animations[0].channels[2]: 2 key times do not match 4 values")) << error;
    bad = RigDocument();
    // The list keeps two joints, in step with the two inverse bind matrices, so the missing node 9
    // is the only thing wrong.
    bad["skins"][0]["joints"] = json::array({1, 9});
    EXPECT_FALSE(Read(bad, error));
    EXPECT_NE(std::string::npos, error.find("skins[0]: refers to nodes[9], which does not exist")) << error;
}

// Scenes refer to parts of this model by path, so renaming or moving one in the model file would
// break them. The test follows each path down the model's object tree.
TEST_F(GltfModels, TheCommittedPcHasItsNamedPartsAndTexturedMaterials) {
    AssetStore content(GM_CONTENT_DIR);
    InstallAssetLoaders(content);
    std::string error;
    const auto model = std::dynamic_pointer_cast<Model>(content.Load<ModelDocument>("models/pc.glb", error));
    ASSERT_TRUE(model) << error;
    // A model's document has the shape of a scene file, with an "objects" list whose entries nest
    // through "children".
    const json& root = model->document["objects"][0];
    EXPECT_EQ("PC", root["name"]);
    // Paths a scene wires by: every one must stay.
    for (const char* path : {"SidePanel/Screw3", "CaseFan1/Rotor/Hub", "PowerSupply", "Motherboard/MemorySlots/MemoryStick1",
                             "Motherboard/ProcessorCooler/CoolerFan", "DriveCage/Drive2", "Case/Front/PowerButton"}) {
        // Takes one name off the front of the path at each turn. For "DriveCage/Drive2" it looks
        // for DriveCage with "Drive2" left, then for Drive2 with nothing left, which ends the loop
        // on the part found.
        const json* at = &root;
        std::string rest = path;
        while (at && !rest.empty()) {
            const std::string name = rest.substr(0, rest.find('/'));
            rest = rest.find('/') == std::string::npos ? "" : rest.substr(rest.find('/') + 1);
            // Stays null when no child has the name, which ends the walk and makes the check below
            // fail for that path.
            const json* next = nullptr;
            if (at->contains("children"))
                for (const json& child : (*at)["children"])
                    if (child["name"] == name) next = &child;
            at = next;
        }
        EXPECT_NE(nullptr, at) << path;
    }
    // One material with a picture of real width is enough, since not every material needs a
    // texture.
    bool textured = false;
    for (const auto& [key, m] : model->materials) {
        const auto picture = std::dynamic_pointer_cast<BitmapSprite>(m->GetTexture("_MainTex"));
        textured = textured || (picture && picture->bitmap.width > 0);
    }
    EXPECT_TRUE(textured);
}

TEST_F(GltfModels, EveryCommittedModelReadsWithTextureCoordinatesAndWholeTangents) {
    std::size_t models = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(GM_CONTENT_DIR) / "models")) {
        // Only .glb files directly in the folder count; the iterator does not enter subfolders.
        if (entry.path().extension() != ".glb") continue;
        ++models;
        const std::string name = "models/" + entry.path().filename().string();
        std::string error;
        const auto model = ReadGltfModel(entry.path(), name, error);
        ASSERT_TRUE(model) << error;
        EXPECT_GT(model->triangleCount, 0u) << name;
        for (const auto& [key, mesh] : model->meshes) {
            // Each vertex needs its own texture coordinate, so the two lists must be equally long.
            EXPECT_EQ(mesh->data.positions.size(), mesh->data.uvs.size()) << name << " " << key;
            // The devices carry tangents for normal maps; the people and the furniture have none to need them.
            if (!mesh->tangents.empty()) {
                EXPECT_EQ(mesh->data.positions.size(), mesh->tangents.size()) << name << " " << key;
            }
        }
    }
    // Without a minimum, an empty or misplaced folder would pass, because the loop would check
    // nothing.
    EXPECT_GE(models, 9u);
}

// Checks a skinned model exported from Blender against known poses, which covers the whole path
// from the exporter's keys to the sampled joints.
TEST_F(GltfModels, TheMannequinFromBlenderHasItsJointsAndWalkClip) {
    AssetStore content(GM_CONTENT_DIR);
    InstallAssetLoaders(content);
    std::string error;
    const auto walk = content.Load<AnimationClip>("models/mannequin.glb#Walk", error);
    ASSERT_TRUE(walk) << error;
    const auto model = std::dynamic_pointer_cast<Model>(content.Load<ModelDocument>("models/mannequin.glb", error));
    ASSERT_EQ(1u, model->skins.size());
    EXPECT_EQ((std::vector<std::string>{"Hips", "Spine"}), model->skins.begin()->second.joints);
    // Blender writes frame f at f / 24 seconds: keys from frame 1 to 25.
    const float frame = 1.0f / 24;
    // The length runs from time 0 to the last key, so it is 25/24 of a second (about 1.042)
    // although the first key is at 1/24.
    EXPECT_NEAR(25 * frame, walk->length, 1e-4f);
    const AnimationClip::Track* spine = walk->FindTrack("Spine");
    const AnimationClip::Track* hips = walk->FindTrack("Hips");
    ASSERT_TRUE(spine && hips);
    // At frame 13 the spine is bent its 20 degrees and the hips are 5 cm up.
    const BonePose rest;
    const Quaternion bent = AnimationClip::Sample(*spine, 13 * frame, rest).rotation;
    // The angle of a rotation is twice the arc cosine of w: 20 degrees gives w = cos 10° = 0.985.
    // Rounding can push w slightly above 1, where acos gives NaN, so it is capped first.
    EXPECT_NEAR(20.0f, glm::degrees(2 * std::acos(std::min(1.0f, std::abs(bent.w)))), 0.1f);
    // Takes the difference from the pose at frame 1, so the height at which the hips normally
    // stand cancels out.
    const Vector3 rise =
        AnimationClip::Sample(*hips, 13 * frame, rest).position - AnimationClip::Sample(*hips, frame, rest).position;
    EXPECT_NEAR(0.05f, glm::length(rise), 1e-4f);
    // The body is skinned: every vertex follows joints of the skin.
    bool skinned = false;
    for (const auto& [key, mesh] : model->meshes) skinned = skinned || mesh->joints.size() == mesh->data.positions.size();
    EXPECT_TRUE(skinned);
}

// The events are listed at 0.75 and then 0.25 on purpose, so the test fails if they are kept in
// file order. The faults that follow each break one rule: the type of loop, events as a list, both
// required keys, a time within the clip, and a text argument.
TEST_F(GltfModels, ClipExtrasSayWhetherItLoopsAndGiveItsEventsInTimeOrder) {
    json doc = RigDocument();
    doc["animations"][0]["extras"] = json::parse(R"json({"loop": false, "events": [
        {"time": 0.75, "function": "FootR", "argument": "soft"}, {"time": 0.25, "function": "FootL"}]})json");
    std::string error;
    const auto model = Read(doc, error);
    ASSERT_TRUE(model) << error;
    const AnimationClip& walk = *model->clips.at("Walk");
    EXPECT_FALSE(walk.loop);
    ASSERT_EQ(2u, walk.events.size());
    EXPECT_FLOAT_EQ(0.25f, walk.events[0].time);
    EXPECT_EQ("FootL", walk.events[0].function);
    // An event without an argument holds no value at all, which is different from holding an empty
    // text.
    EXPECT_FALSE(walk.events[0].stringParameter);
    EXPECT_EQ("FootR", walk.events[1].function);
    EXPECT_EQ("soft", walk.events[1].stringParameter.value_or(""));

    // json::array is spelled out where a list is meant, because nested braces of name and value
    // pairs turn into an object. The second fault relies on that to give events an object in place
    // of a list.
    const struct {
        json extras;
        const char* expected;
    } faults[] = {
        {{{"loop", "yes"}}, "animations[0].extras.loop: expected true or false"},
        {{{"events", {{"time", 0.5}}}}, "animations[0].extras.events: expected a list"},
        {{{"events", json::array({{{"time", 0.5}}})}}, "extras.events[0]: expected {\"time\": seconds, \"function\": name}"},
        {{{"events", json::array({{{"time", 2}, {"function", "FootL"}}})}}, "extras.events[0]: time 2 is outside the clip's 1 seconds"},
        {{{"events", json::array({{{"time", 0}, {"function", "FootL"}, {"argument", 3}}})}}, "extras.events[0].argument: expected a string"},
    };
    for (const auto& f : faults) {
        // Replaces the extras as a whole, so nothing from the valid events or from the previous
        // fault is left over.
        doc["animations"][0]["extras"] = f.extras;
        EXPECT_FALSE(Read(doc, error)) << f.extras;
        EXPECT_NE(std::string::npos, error.find(f.expected)) << error;
    }
}

TEST_F(GltfModels, AControllerPlaysAClipInsideAModelAndNamesTheFileAndClipItCannotFind) {
    // Written without being read here, since the store loads it when the controller asks for its
    // clip.
    Write("models/device.gltf", RigDocument().dump());
    fs::create_directories(content_ / "animations");
    Write("animations/Walker.controller.json",
          R"json({"states": [{"name": "Walk", "clip": "models/device.gltf#Walk"}]})json");
    std::string error;
    const auto walker = assets_->Load<AnimatorController>("animations/Walker.controller.json", error);
    ASSERT_TRUE(walker) << error;
    // This compares pointers, not contents: the controller and a direct load must share one clip
    // object.
    EXPECT_EQ(assets_->Load<AnimationClip>("models/device.gltf#Walk", error), walker->states.at(0).clip);

    // In the first case the model exists but has no such animation, and in the second the model
    // file itself is absent. The two must give different messages.
    const struct {
        const char* clip;
        const char* expected;
    } missing[] = {
        {"models/device.gltf#Wave", "states[0].clip: models/device.gltf: the model has no animation 'Wave'"},
        {"models/none.glb#Walk", "states[0].clip: models/none.glb: the model file does not exist"},
    };
    for (const auto& m : missing) {
        // The distance of m from the start of the array is its index, so the files are Broken0 and
        // Broken1 and each controller is loaded under a path not used before.
        const std::string file = std::string("animations/Broken") + std::to_string(&m - missing) + ".controller.json";
        Write(file, json{{"states", json::array({{{"name", "Wave"}, {"clip", m.clip}}})}}.dump());
        EXPECT_FALSE(assets_->Load<AnimatorController>(file, error)) << m.clip;
        // The message must lead from the controller to the state and then to the clip, so both the
        // controller's file and the inner cause are looked for.
        EXPECT_NE(std::string::npos, error.find(file)) << error;
        EXPECT_NE(std::string::npos, error.find(m.expected)) << error;
    }
}

// The clips tools/models/technician.py keys from the poses of generate_technician.py,
// against those poses worked out by hand at key times.
TEST_F(GltfModels, TheTechniciansClipsFromBlenderHoldTheirPosesAtKeyTimes) {
    AssetStore content(GM_CONTENT_DIR);
    InstallAssetLoaders(content);
    std::string error;
    const auto walk = content.Load<AnimationClip>("models/technician.glb#Walk", error);
    ASSERT_TRUE(walk) << error;
    EXPECT_NEAR(1.0f, walk->length, 1e-5f);
    EXPECT_TRUE(walk->loop);
    ASSERT_EQ(2u, walk->events.size());
    EXPECT_EQ("FootStep", walk->events[1].function);
    EXPECT_NEAR(0.5f, walk->events[1].time, 1e-5f);
    const auto jump = content.Load<AnimationClip>("models/technician.glb#Jump", error);
    ASSERT_TRUE(jump) << error;
    EXPECT_FALSE(jump->loop);

    // The walk's phase p = 2π t: hips at (0, 0.94 + 0.018 cos 2p, 1.35 t), yawed 5 sin p and rolled
    // 2 cos p; the left thigh swings −24 sin p, the knees bend 6 + 38 max(0, ±cos p).
    const float s = std::sqrt(3.0f) / 2;
    const struct {
        const char* bone;
        float time;
        Vector3 position;  // NaN: not keyed
        Vector3 euler;
    } poses[] = {
        {"Hips", 0.5f, {0, 0.958f, 0.675f}, {0, 0, -2}},
        {"Hips", 1 / 6.0f, {0, 0.931f, 0.225f}, {0, 5 * s, 1}},
        {"LeftUpperLeg", 1 / 6.0f, Vector3(NAN), {-24 * s, 0, 0}},
        {"LeftLowerLeg", 1 / 6.0f, Vector3(NAN), {25, 0, 0}},
        {"RightLowerLeg", 0.5f, Vector3(NAN), {44, 0, 0}},
        {"LeftLowerLeg", 0.5f, Vector3(NAN), {6, 0, 0}},
    };
    for (const auto& p : poses) {
        const AnimationClip::Track* track = walk->FindTrack(p.bone);
        ASSERT_TRUE(track) << p.bone;
        const BonePose pose = AnimationClip::Sample(*track, p.time, BonePose{});
        // NaN is unequal to everything, itself included, so it has to be tested with isnan.
        // Looking at x is enough because the constructor fills all three parts.
        if (!std::isnan(p.position.x)) {
            EXPECT_NEAR(0, glm::length(pose.position - p.position), 1e-3f) << p.bone << " " << p.time;
        }
        // Gives the angle in degrees between the two rotations, whatever their axes. The absolute
        // value treats q and -q as equal, and the cap at 1 keeps rounding from turning a perfect
        // match into NaN.
        const float apart = glm::degrees(2 * std::acos(std::min(1.0f, std::abs(glm::dot(pose.rotation, Euler(p.euler))))));
        EXPECT_NEAR(0, apart, 0.05f) << p.bone << " " << p.time;
    }
}

// One way to break the device document and the message that must come of it.
struct Fault {
    const char* what;
    const char* pointer;  // JSON pointer into the document
    json value;
    const char* expected;  // in the message, after "models/device.gltf: "
    const char* alsoPointer = nullptr;  // a second change, where one alone would fault elsewhere
    json alsoValue = nullptr;
};

// Each case aims at one check in the reader. In the first, positions and texture coordinates both
// drop to 2 so that their counts still agree and the index 2 is what fails. For "elements past the
// view", 24 bytes from offset 20 overrun a 24-byte view. In the node cycle the lid takes its own
// parent as a child, so node 0 would be placed a second time.
TEST_F(GltfModels, HostileFilesAreErrorsNamingFileAndElement) {
    const Fault faults[] = {
        {"index past the vertices", "/accessors/0/count", 2, "accessors[2]: index 2 at 2 is beyond the 2 vertices",
         "/accessors/1/count", 2},
        {"view past the buffer", "/bufferViews/1/byteLength", 4000, "bufferViews[1]: lies outside its buffer"},
        {"huge count", "/accessors/1/count", 1000000000, "accessors[1]: count 1000000000 is outside"},
        {"elements past the view", "/accessors/1/byteOffset", 20, "accessors[1]: 3 elements do not fit in bufferViews[1]"},
        {"wrong element type", "/accessors/0/type", "VEC2", "accessors[0]: has type"},
        {"integer positions", "/accessors/0/componentType", 5123, "POSITION needs float components"},
        {"missing material", "/meshes/0/primitives/0/material", 5, "refers to materials[5], which does not exist"},
        {"missing accessor", "/meshes/0/primitives/0/indices", 9, "indices accessor out of bounds"},
        {"node cycle", "/nodes/1/children", json::array({0}), "nodes[0]: is placed twice"},
        {"missing node", "/scenes/0/nodes", json::array({7}), "refers to nodes[7], which does not exist"},
        {"roughness beyond 1", "/materials/0/pbrMetallicRoughness/roughnessFactor", 2, "materials[0].roughnessFactor"},
        {"unsafe buffer path", "/buffers/0/uri", "../device.bin", "not a glTF 2.0 file that can be read"},
        {"lines", "/meshes/0/primitives/0/mode", 1, "meshes[0].primitives[0]: mode 1 is not triangles"},
    };
    for (const Fault& f : faults) {
        json doc = DeviceDocument();
        doc[json::json_pointer(f.pointer)] = f.value;
        // The second change is made only for cases that give a second pointer; the others leave it
        // null.
        if (f.alsoPointer) doc[json::json_pointer(f.alsoPointer)] = f.alsoValue;
        std::string error;
        EXPECT_FALSE(Read(doc, error)) << f.what;
        EXPECT_EQ(0u, error.find("models/device.gltf: ")) << f.what << ": " << error;
        EXPECT_NE(std::string::npos, error.find(f.expected)) << f.what << ": " << error;
    }
    std::string error;
    // Parses bytes straight from memory, so no file is needed and the path serves only as the name
    // in the message.
    EXPECT_FALSE(ParseGltfModel({'{', 'x'}, "models/broken.glb", nullptr, error));
    EXPECT_EQ(0u, error.find("models/broken.glb: not a glTF 2.0 file")) << error;
}

// The two objects fail for different reasons and both are reported, so the first error does not
// stop the second object from being checked. The second also names a model that is not in the
// folder, yet its only error is about giving both keys.
TEST_F(GltfModels, ASceneNamesAModelThatCannotBeReadAndBuildsNothing) {
    std::vector<std::string> errors;
    const auto roots = BuildScene(R"json({"objects": [{"model": "models/none.glb", "name": "Phone"},
                                                       {"model": "models/x.glb", "template": "Screw"}]})json",
                                  errors);
    EXPECT_TRUE(roots.empty());
    // The count is asserted before the list is indexed, since reading a missing entry would be
    // undefined behaviour and not a test failure.
    ASSERT_EQ(2u, errors.size());
    EXPECT_NE(std::string::npos, errors[0].find("Phone: model: models/none.glb: the model file does not exist")) << errors[0];
    EXPECT_NE(std::string::npos, errors[1].find("of a \"template\" or of a \"model\", not both")) << errors[1];
}

}  // namespace
}  // namespace engine
