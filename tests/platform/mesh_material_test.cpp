// Materials on mesh renderers: read from scene and material files, shared
// until a renderer asks for its own, texture coordinates from OBJ files and
// the primitives, and every material content ships loading cleanly.

#include <stdlib.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine_fixture.h"
#include "platform/app/asset_loaders.h"
#include "platform/core/asset.h"
#include "platform/core/scene_builder.h"
#include "platform/effects/particle_system.h"
#include "platform/render/bitmap.h"
#include "platform/render/mesh_file.h"
#include "platform/render/mesh_renderer.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

class MeshMaterialTest : public testing::EngineTest {
protected:
    // The scene file names its components by type, so the types are registered before a test body
    // builds anything.
    MeshMaterialTest() {
        RegisterEffectTypes();
        RegisterRenderTypes();
    }
};

TEST_F(MeshMaterialTest, SceneRenderersShareTheirMaterialFileUntilOneAsksForItsOwn) {
    std::string pattern = (fs::temp_directory_path() / "gm-mesh-material-XXXXXX").string();
    // mkdtemp replaces the X's in place and creates the folder, so the path is taken from pattern
    // only afterwards.
    ASSERT_NE(nullptr, mkdtemp(pattern.data()));
    const fs::path content = pattern;
    fs::create_directories(content / "scenes");
    fs::create_directories(content / "materials");
    fs::create_directories(content / "sprites");
    // A shipped picture is copied in under the name the material file uses, because the store
    // below is rooted at the temporary folder.
    fs::copy_file(fs::path(GM_CONTENT_DIR) / "sprites" / "sandbox_bar.png", content / "sprites" / "wood.png");
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before anything loads it.
    std::ofstream(content / "materials" / "Wood.json")
        << R"({"colors": {"_Color": [1, 0.5, 0.5, 1]}, "floats": {"_Roughness": 0.8, "_TileX": 3},
               "textures": {"_MainTex": "sprites/wood.png"}})";
    // Both objects name the same material file. Only Top sets a colour and only Leg turns its
    // shadow off, so each check below can tell the two apart.
    std::ofstream(content / "scenes" / "Bench.json") << R"json({ "objects": [
      { "name": "Top", "components": [ { "type": "MeshRenderer", "fields": {
          "material": { "asset": "materials/Wood.json" }, "color": [0.5, 1, 1, 1], "receiveShadows": false } } ] },
      { "name": "Leg", "components": [ { "type": "MeshRenderer", "fields": {
          "material": { "asset": "materials/Wood.json" }, "mesh": 2, "shadowCastingMode": 0 } } ] } ] })json";
    AssetStore assets(content);
    InstallAssetLoaders(assets);
    TemplateCache templates(content / "templates");
    SceneBuilder builder(content / "scenes" / "Bench.json", assets, templates);
    builder.Step(0);
    // Removed before the next assertion, so a failed build leaves no folder behind. Everything
    // checked from here on has to be in memory already.
    fs::remove_all(content);
    ASSERT_FALSE(builder.Failed()) << (builder.errors().empty() ? "" : builder.errors()[0]);
    // The built objects join the fixture's scene here, which the lookups by name below depend on.
    world().AddRoots(*scene_, builder.TakeRoots());

    MeshRenderer& top = *world().Find("Top")->GetComponent<MeshRenderer>();
    MeshRenderer& leg = *world().Find("Leg")->GetComponent<MeshRenderer>();
    ASSERT_NE(top.sharedMaterial(), nullptr);
    EXPECT_EQ(top.sharedMaterial(), leg.sharedMaterial()) << "one asset, loaded once";
    EXPECT_EQ(top.sharedMaterial()->GetFloat("_Roughness"), 0.8f);
    EXPECT_NE(top.sharedMaterial()->GetTexture("_MainTex"), nullptr);
    // Per channel: (0.5 * 1, 1 * 0.5, 1 * 0.5, 1 * 1) gives (0.5, 0.5, 0.5, 1).
    EXPECT_EQ(top.BaseColor(), (Color{0.5f, 0.5f, 0.5f, 1})) << "the renderer's colour times the material's";
    EXPECT_EQ(leg.BaseColor(), (Color{1, 0.5f, 0.5f, 1}));
    EXPECT_FALSE(top.receiveShadows);
    EXPECT_EQ(leg.shadowCastingMode, ShadowCastingMode::Off);

    top.material().SetColor("_Color", Color{0, 0, 1, 1});
    // The renderer's own colour still multiplies in, but its 0.5 in red meets 0, so the result is
    // plain blue.
    EXPECT_EQ(top.BaseColor(), (Color{0, 0, 1, 1})) << "its own copy";
    EXPECT_EQ(leg.BaseColor(), (Color{1, 0.5f, 0.5f, 1})) << "the shared one is untouched";
    EXPECT_EQ(top.sharedMaterial()->GetTexture("_MainTex"), leg.sharedMaterial()->GetTexture("_MainTex"))
        << "the copy keeps the picture";
}

TEST_F(MeshMaterialTest, EveryContentMaterialLoads) {
    AssetStore assets(GM_CONTENT_DIR);
    InstallAssetLoaders(assets);
    int count = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(GM_CONTENT_DIR) / "materials")) {
        SCOPED_TRACE(entry.path().filename().string());
        std::string error;
        // The path is relative to the content root, in the same form scene files use.
        const auto m = assets.Load<Material>("materials/" + entry.path().filename().string(), error);
        EXPECT_NE(m, nullptr) << error;
        if (m && m->HasProperty("_MainTex")) {
            const auto* sprite = dynamic_cast<const BitmapSprite*>(m->GetTexture("_MainTex").get());
            // An assertion, since the next line reads through the pointer; a texture of another
            // kind ends the test here.
            ASSERT_NE(sprite, nullptr);
            EXPECT_FALSE(sprite->bitmap.rgba.empty()) << "a texture with pixels";
        }
        ++count;
    }
    // An empty folder would otherwise pass without a single material being checked.
    EXPECT_GT(count, 0);
}

TEST(MeshTextureCoordinates, ObjCornersCarryTheirsAndPrimitivesHaveOnePerVertex) {
    std::string error;
    // Corners are written position/texture/normal. The third vt line carries an extra number that
    // must not upset the reading, and the fourth corner, 4//1, leaves its texture index out.
    const auto square = ParseObj("v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nvt 0 0\nvt 1 0\nvt 1 1 0\nvn 0 0 -1\n"
                                 "f 1/1/1 2/2/1 3/3/1 4//1\n",
                                 "square.obj", error);
    ASSERT_TRUE(square) << error;
    const std::vector<Vector2> expected = {{0, 0}, {1, 0}, {1, 1}, {0, 0}};
    EXPECT_EQ(square->data.uvs, expected) << "a corner without one gets (0, 0)";

    // Corner 1/2 asks for the second texture coordinate when only one is given. The face is the
    // fifth line of the text, which is the number the message must carry.
    EXPECT_FALSE(ParseObj("v 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nf 1/2 2/1 3/1\n", "tri.obj", error));
    EXPECT_NE(error.find("tri.obj:5: face corner '1/2' names no texture coordinate"), std::string::npos) << error;
    EXPECT_FALSE(ParseObj("vt 0\n", "tri.obj", error));
    EXPECT_NE(error.find("tri.obj:1: 'vt' needs two numbers"), std::string::npos) << error;

    for (const PrimitiveShape shape : {PrimitiveShape::Box, PrimitiveShape::Sphere, PrimitiveShape::Cylinder,
                                       PrimitiveShape::Capsule, PrimitiveShape::Plane, PrimitiveShape::Quad}) {
        SCOPED_TRACE(static_cast<int>(shape));
        const MeshData m = MakePrimitiveMesh(shape);
        ASSERT_EQ(m.uvs.size(), m.positions.size());
        // The bounds start far outside and reversed, so the first coordinate replaces both.
        Vector2 lo(1e9f), hi(-1e9f);
        for (const Vector2& uv : m.uvs) {
            lo = glm::min(lo, uv);
            hi = glm::max(hi, uv);
        }
        EXPECT_EQ(lo, Vector2(0, 0));
        // Checked exactly: coordinates must reach both ends of the range, so a picture covers the
        // shape with no strip cut off. The plane runs to 10 so that its texture tiles instead of
        // stretching.
        EXPECT_EQ(hi, shape == PrimitiveShape::Plane ? Vector2(10, 10) : Vector2(1, 1)) << "the plane repeats per unit";
    }
}

}  // namespace
}  // namespace engine
