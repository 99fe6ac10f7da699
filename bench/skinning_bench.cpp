// Skinning two characters a frame (the technician and the customer, 23 joints
// each): the joint matrices the GPU path sends every frame, beside skinning
// every vertex on the CPU, the path the GPU spares. The bones are turned a
// little each iteration, as an animator would. Figures: docs/benchmarks.md.

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "app/register_types.h"
#include "platform/app/asset_loaders.h"
#include "platform/core/asset.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/scene_builder.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/render/skinned_mesh_renderer.h"

namespace {

namespace fs = std::filesystem;
using namespace engine;

// Builds a small scene holding both characters and keeps pointers to their skinned bodies and
// bones. Each benchmark makes its own instance outside the timed loop, then turns the bones and
// asks every body for its result on each iteration. Both pay the same posing cost, so their
// difference comes from joint matrices against posed vertices.
class TwoPeople {
public:
    TwoPeople() : engine_(EngineConfig{}), assets_(GM_CONTENT_DIR) {
        static const bool registered = (app::RegisterGameTypes(), true);
        (void)registered;
        InstallAssetLoaders(assets_);
        Scene& scene = engine_.world().CreateScene("Bench");
        const fs::path file = fs::temp_directory_path() / "gm-skinning-bench.json";
        // The stream is a temporary, closed at the end of this statement, so the whole text is on
        // disk before the builder opens it.
        std::ofstream(file) << R"({"objects": [{"model": "models/technician.glb"}, {"model": "models/customer.glb"}]})";
        TemplateCache templates(fs::path(GM_CONTENT_DIR) / "templates");
        SceneBuilder builder(file, assets_, templates);
        builder.Step(0);
        for (auto& root : builder.TakeRoots()) {
            Object& person = engine_.world().AddRoot(scene, std::move(root));
            // Each model must have a Body that Find reaches from its root, as the result is used
            // without a test.
            bodies.push_back(person.transform().Find("Body")->gameObject().GetComponent<SkinnedMeshRenderer>());
            Collect(person.transform());
        }
        fs::remove(file);
    }
    // Every bone a little turned, differently each call.
    void Pose() {
        // The turn replaces the bone's rotation rather than adding to it, so it swings within 0.3
        // radians either way however long the run. The first call gives sin(0.01) * 0.3, about
        // 0.003.
        angle_ += 0.01f;
        for (Transform* bone : bones_) bone->SetLocalRotation(glm::angleAxis(std::sin(angle_) * 0.3f, Vector3(1, 0, 0)));
    }
    std::size_t vertices() const {
        std::size_t n = 0;
        for (const SkinnedMeshRenderer* b : bodies) n += b->meshFile->data.positions.size();
        return n;
    }

    std::vector<SkinnedMeshRenderer*> bodies;

private:
    void Collect(Transform& t) {
        for (std::size_t i = 0; i < t.childCount(); ++i) {
            Transform& child = t.GetChild(i);
            // An object with a mesh renderer is not turned, but its children are still searched.
            // The root passed in first is never added, so the character as a whole stays put.
            if (!child.gameObject().GetComponent<MeshRenderer>()) bones_.push_back(&child);
            Collect(child);
        }
    }
    // The world in this engine owns the objects behind bodies and bones_, so those pointers hold
    // only while it lives.
    Engine engine_;
    AssetStore assets_;
    std::vector<Transform*> bones_;
    float angle_ = 0;
};

void BM_JointMatricesTwoCharacters(benchmark::State& state) {
    TwoPeople people;
    for (auto _ : state) {
        people.Pose();
        for (const SkinnedMeshRenderer* body : people.bodies) benchmark::DoNotOptimize(body->JointMatrices().data());
    }
    // Rate and invert together give seconds per character: 1000 iterations in 0.02 s make 0.02 /
    // 2000, or 10 microseconds.
    state.counters["per_character"] = benchmark::Counter(static_cast<double>(state.iterations() * 2),
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_CpuSkinningTwoCharacters(benchmark::State& state) {
    TwoPeople people;
    for (auto _ : state) {
        people.Pose();
        for (const SkinnedMeshRenderer* body : people.bodies) benchmark::DoNotOptimize(body->PosedMesh());
    }
    state.counters["vertices"] = static_cast<double>(people.vertices());
}

}  // namespace

BENCHMARK(BM_JointMatricesTwoCharacters)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CpuSkinningTwoCharacters)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
