// Skinned bodies: the people's models bind every joint to the bone of its
// name, rest in their bind pose and bend with their bones; the templates'
// skeletons stand where the models' joints do.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "engine_fixture.h"
#include "platform/app/asset_loaders.h"
#include "platform/app/platform_types.h"
#include "platform/core/asset.h"
#include "platform/core/scene_builder.h"
#include "platform/core/transform.h"
#include "platform/render/skinned_mesh_renderer.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Compares element by element with an absolute tolerance, which suits the matrices near identity
// that it is used on.
bool NearMatrix(const Matrix4x4& a, const Matrix4x4& b, float tolerance) {
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            if (std::abs(a[c][r] - b[c][r]) > tolerance) return false;
    return true;
}

// Local positions of the bones under `t`, by path ("Hips/Spine/Chest").
void BonePositions(const Transform& t, const std::string& path, std::map<std::string, Vector3>& out) {
    for (std::size_t i = 0; i < t.childCount(); ++i) {
        const Transform& child = t.GetChild(i);
        // Skips the child together with everything below it, which keeps the body out of the bone
        // map.
        if (child.gameObject().GetComponent<MeshRenderer>()) continue;
        // The whole path is the key because bare names repeat: both hands have "Fingers", and one
        // would overwrite the other.
        const std::string at = path.empty() ? child.gameObject().name() : path + "/" + child.gameObject().name();
        out[at] = child.localPosition();
        BonePositions(child, at, out);
    }
}

// The same from a template file's tree under "Model" (skipping what is not a bone: the body and the solvers).
void TemplateBones(const json& node, const std::string& path, std::map<std::string, Vector3>& out) {
    // A node without "children" yields an empty array, which ends the recursion. Every child met
    // here is recorded, so the choice of what counts as a bone is made by the caller, who passes
    // in only "Hips".
    for (const json& child : node.value("children", json::array())) {
        const std::string name = child["name"];
        const std::string at = path.empty() ? name : path + "/" + name;
        // A missing transform or position counts as the origin, so a template may leave out zero
        // offsets and still match the model.
        const json p = child.contains("transform") ? child["transform"].value("position", json::array({0, 0, 0}))
                                                   : json::array({0, 0, 0});
        out[at] = Vector3(p[0].get<float>(), p[1].get<float>(), p[2].get<float>());
        TemplateBones(child, at, out);
    }
}

class SkinnedBodies : public testing::EngineTest {
protected:
    void SetUp() override {
        RegisterPlatformTypes();
        std::string pattern = (fs::temp_directory_path() / "gm-skin-XXXXXX").string();
        // mkdtemp writes the final name over the X's in place, so it needs the string's own
        // writable buffer.
        ASSERT_NE(nullptr, mkdtemp(pattern.data()));
        scratch_ = pattern;
        InstallAssetLoaders(assets_);
    }
    void TearDown() override { fs::remove_all(scratch_); }

    // The model put into the test scene; its body's renderer.
    Object& Place(const std::string& model) {
        std::ofstream(scratch_ / "Person.json") << json{{"objects", json::array({{{"model", model}}})}}.dump();
        TemplateCache templates(fs::path(GM_CONTENT_DIR) / "templates");
        SceneBuilder builder(scratch_ / "Person.json", assets_, templates);
        builder.Step(0);
        auto roots = builder.TakeRoots();
        EXPECT_EQ(1u, roots.size());
        return world().AddRoot(*scene_, std::move(roots.front()));
    }
    static SkinnedMeshRenderer& BodyOf(Object& person) {
        Transform* body = person.transform().Find("Body");
        EXPECT_NE(nullptr, body);
        auto* renderer = body->gameObject().GetComponent<SkinnedMeshRenderer>();
        EXPECT_NE(nullptr, renderer);
        return *renderer;
    }

    AssetStore assets_{GM_CONTENT_DIR};
    fs::path scratch_;
};

TEST_F(SkinnedBodies, EveryJointFindsItsBoneAndTheBodyRestsInItsBindPose) {
    for (const char* model : {"models/technician.glb", "models/customer.glb"}) {
        Object& person = Place(model);
        // Joint matrices are relative to the body, so moving the whole person must leave them at
        // identity. A matrix that took in the world position would be off by (2, 0, -1) here.
        person.transform().SetLocalPosition(Vector3(2, 0, -1));  // the pose is the body's own, wherever it stands
        const SkinnedMeshRenderer& body = BodyOf(person);
        const std::vector<Matrix4x4>& joints = body.JointMatrices();
        ASSERT_EQ(23u, joints.size()) << model;
        ASSERT_LE(joints.size(), SkinnedMeshRenderer::kMaxJoints);
        // Both hands have "Fingers": a joint bound to the other hand's bone would be off by the shoulders.
        for (std::size_t j = 0; j < joints.size(); ++j)
            EXPECT_TRUE(NearMatrix(Matrix4x4(1.0f), joints[j], 1e-4f)) << model << " joint " << body.meshFile->skin->joints[j];
        // A joint without a bone logs a warning, so an empty list confirms the binding. The
        // front() in the message is evaluated only when the expectation fails, that is, when there
        // is a line to show.
        EXPECT_TRUE(log_->Texts(LogLevel::Warning).empty()) << log_->Texts(LogLevel::Warning).front();
    }
}

TEST_F(SkinnedBodies, TheTemplatesSkeletonsStandWhereTheModelsJointsDo) {
    const std::vector<std::pair<std::string, std::string>> cases = {{"Technician", "models/technician.glb"},
                                                                     {"Customer", "models/customer.glb"}};
    for (const auto& [name, model] : cases) {
        std::ifstream in(fs::path(GM_CONTENT_DIR) / "templates" / (name + ".json"));
        // The parsed document is a temporary; the first object is copied out of it before it goes
        // away.
        const json root = json::parse(in)["objects"][0];
        json modelNode;
        for (const json& c : root["children"])
            if (c["name"] == "Model") modelNode = c;
        // Wraps "Hips" in a bare parent so that the paths on both sides begin with "Hips", and
        // leaves out its siblings under "Model", which are no bones.
        json skeleton = {{"children", json::array()}};
        for (const json& c : modelNode["children"])
            if (c["name"] == "Hips") skeleton["children"].push_back(c);
        std::map<std::string, Vector3> fromTemplate, fromModel;
        TemplateBones(skeleton, "", fromTemplate);
        Object& person = Place(model);
        BonePositions(person.transform(), "", fromModel);
        // Equal sizes, together with every template path being found in the model, prove that both
        // sides have the same bones. A bone that only the model has would fail here.
        ASSERT_EQ(fromTemplate.size(), fromModel.size()) << name;
        for (const auto& [path, p] : fromTemplate) {
            ASSERT_EQ(1u, fromModel.count(path)) << name << " " << path;
            EXPECT_LT(glm::length(fromModel[path] - p), 1e-4f) << name << " " << path;
        }
    }
}

TEST_F(SkinnedBodies, ABentElbowTurnsTheForearmAboutItAndLeavesTheRestWhereItWas) {
    Object& person = Place("models/technician.glb");
    const SkinnedMeshRenderer& body = BodyOf(person);
    const Mesh& mesh = *body.meshFile;
    // Copied before the elbow turns, since the same renderer is posed again for `bent`.
    const std::vector<Vector3> rest = body.PosedMesh().positions;
    Transform* elbow = person.transform().Find("Hips/Spine/Chest/LeftUpperArm/LeftLowerArm");
    ASSERT_NE(nullptr, elbow);
    // Vertex positions are in the body's space, so the elbow's world position is brought there
    // before it serves as the centre of rotation.
    const Vector3 pivot = body.transform().InverseTransformPoint(elbow->position());
    // Turning -90 degrees about X takes a forearm hanging along (0, -1, 0) to (0, 0, 1), which is
    // forward.
    const Quaternion turn = glm::angleAxis(glm::radians(-90.0f), Vector3(1, 0, 0));  // forward, as the clips raise arms
    elbow->SetLocalRotation(turn);
    const std::vector<Vector3> bent = body.PosedMesh().positions;

    const auto& names = mesh.skin->joints;
    std::size_t forearm = 0;
    while (names[forearm] != "LeftLowerArm") ++forearm;
    // A vertex has four joint slots and the same joint may fill more than one, so the matching
    // weights are added up.
    const auto weightOn = [&](std::size_t v, std::size_t joint) {
        float w = 0;
        for (int k = 0; k < 4; ++k)
            if (mesh.joints[v][k] == joint) w += mesh.weights[v][k];
        return w;
    };
    std::size_t followers = 0, still = 0;
    // These are whole vertices chosen by their z alone, so only the z of the two corners says
    // anything about the box.
    const MeshBounds before{*std::min_element(rest.begin(), rest.end(), [](auto a, auto b) { return a.z < b.z; }),
                            *std::max_element(rest.begin(), rest.end(), [](auto a, auto b) { return a.z < b.z; })};
    for (std::size_t v = 0; v < rest.size(); ++v) {
        // A vertex wholly on the forearm must turn rigidly about the elbow. Those blended across
        // the joint, and those of the left hand, match neither branch and are not checked.
        if (weightOn(v, forearm) > 0.999f) {
            ++followers;
            EXPECT_LT(glm::length(pivot + turn * (rest[v] - pivot) - bent[v]), 1e-4f) << "vertex " << v;
        } else if (rest[v].y > pivot.y + 0.1f || rest[v].x > 0) {  // above the elbow, or on the right side
            ++still;
            EXPECT_LT(glm::length(rest[v] - bent[v]), 1e-5f) << "vertex " << v;
        }
    }
    // Without these counts the loop could pass by having checked no vertices at all.
    EXPECT_GT(followers, 20u);
    EXPECT_GT(still, 500u);
    // The forearm now points forward (+Z): the body's box reaches further ahead.
    EXPECT_GT(body.worldBounds().max.z, before.max.z + 0.2f);
}

TEST_F(SkinnedBodies, AJointWithoutItsBoneStaysInItsBindPoseAndIsReported) {
    Object& person = Place("models/customer.glb");
    // Renamed before the joint matrices are first read, so the search for "Head" has to fail.
    person.transform().Find("Hips/Spine/Chest/Neck/Head")->gameObject().SetName("Face");
    // The neck is turned so that a head joint that fell back on its parent's motion would show: it
    // must stay at identity while the neck leaves it.
    person.transform().Find("Hips/Spine/Chest/Neck")->SetLocalRotation(glm::angleAxis(0.5f, Vector3(0, 0, 1)));
    const SkinnedMeshRenderer& body = BodyOf(person);
    const std::vector<Matrix4x4>& joints = body.JointMatrices();
    const auto& names = body.meshFile->skin->joints;
    for (std::size_t j = 0; j < joints.size(); ++j) {
        const bool rest = NearMatrix(Matrix4x4(1.0f), joints[j], 1e-6f);
        if (names[j] == "Head") {
            EXPECT_TRUE(rest);
        }
        if (names[j] == "Neck") {
            EXPECT_FALSE(rest);
        }
    }
    const auto warnings = log_->Texts(LogLevel::Warning);
    // Just one line: the other joints still find their bones, and the missing one is not reported
    // twice.
    ASSERT_EQ(1u, warnings.size());
    EXPECT_NE(std::string::npos, warnings[0].find("Body: SkinnedMeshRenderer finds no bone named Head")) << warnings[0];
}

}  // namespace
}  // namespace engine
