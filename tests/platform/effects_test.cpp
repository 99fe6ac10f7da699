// Effects: the shared-material and per-renderer-copy rule, particles emitted,
// aged and removed, and the line renderer's points, widths and gradient.

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine_fixture.h"
#include "platform/app/asset_loaders.h"
#include "platform/core/asset.h"
#include "platform/effects/particle_system.h"
#include "platform/math/mathf.h"

namespace engine::testing {
namespace {

// Exercises materials, particle systems and line renderers through a running engine, and material
// files through an asset store. Materials are tested for when a renderer shares an asset and when
// it switches to a copy. Particle tests advance time in frames of 0.1 s and compare the live count
// with rate times time, while the line tests only evaluate values and need no frames. The file
// test writes its own content directory, loads from it and removes it again.
class EffectsTest : public EngineTest {};

TEST_F(EffectsTest, SharedMaterialIsSharedUntilARendererAsksForItsOwn) {
    auto shared = std::make_shared<Material>();
    shared->name = "Path";
    shared->SetFloat("_Alpha", 0.5f);
    auto& a = Make("A").AddComponent<LineRenderer>();
    auto& b = Make("B").AddComponent<LineRenderer>();
    a.SetSharedMaterial(shared);
    b.SetSharedMaterial(shared);

    shared->SetFloat("_Alpha", 0.25f);  // through the asset: both see it
    EXPECT_EQ(a.sharedMaterial()->GetFloat("_Alpha"), 0.25f);

    // The first material() call replaces the renderer's shared material with the copy, so
    // sharedMaterial() returns the copy too from here on. The copy holds 0.25, the asset's value
    // at this moment, not the 0.5 it started with.
    Material& own = a.material();  // copied now, with the values it had
    EXPECT_EQ(&a.material(), &own);  // and only once
    EXPECT_EQ(a.sharedMaterial().get(), &own);
    EXPECT_TRUE(a.ownsMaterial());
    EXPECT_EQ(own.name, "Path (Instance)");
    EXPECT_EQ(own.GetFloat("_Alpha"), 0.25f);
    own.SetFloat("_Alpha", 1.0f);
    EXPECT_EQ(shared->GetFloat("_Alpha"), 0.25f);
    EXPECT_EQ(b.sharedMaterial()->GetFloat("_Alpha"), 0.25f);
    shared->SetFloat("_Alpha", 0.1f);
    EXPECT_EQ(own.GetFloat("_Alpha"), 1.0f);

    // Assigning a shared material ends the ownership. The new copy made below reads 0.1, the
    // asset's latest value, which shows that the earlier copy with 1.0 is not reused.
    a.SetSharedMaterial(shared);  // back to the asset: the next material() copies afresh
    EXPECT_FALSE(a.ownsMaterial());
    EXPECT_EQ(a.material().GetFloat("_Alpha"), 0.1f);
    EXPECT_NE(a.sharedMaterial(), shared);
}

TEST_F(EffectsTest, MaterialPropertiesHaveEngineDefaults) {
    Material m;
    EXPECT_EQ(m.GetFloat("_Alpha"), 0.0f);
    EXPECT_EQ(m.GetColor("_TintColor"), Color{});
    EXPECT_EQ(m.GetTexture("_MainTex"), nullptr);
    // The reads above returned defaults without creating the property.
    EXPECT_FALSE(m.HasProperty("_Alpha"));
    // The plain colour is stored as the property "_Color", so both ways of reaching it must agree.
    m.SetColor(Color{1, 0, 0, 0.5f});
    EXPECT_TRUE(m.HasProperty("_Color"));
    EXPECT_EQ(m.color(), (Color{1, 0, 0, 0.5f}));
    // A renderer without a material still gets one of its own.
    auto& line = Make("Line").AddComponent<LineRenderer>();
    EXPECT_EQ(line.material().name, "Default-Material (Instance)");
}

TEST_F(EffectsTest, ParticlesAreEmittedAgedAndRemoved) {
    Object& o = Make("Trail");
    o.transform().SetPosition({1, 2, 3});
    auto& ps = o.AddComponent<ParticleSystem>();  // plays on awake at 10 a second
    ps.startLifetime = 1.0f;
    // Without spread each particle flies straight along +Z, so its position follows from its age
    // alone: at age 0.4 it is at z = 3 + 5 * 0.4 = 5.
    ps.spreadAngle = 0;
    Frames(30, 0.1f);  // 3 s: one second's worth alive
    EXPECT_TRUE(ps.isPlaying());
    EXPECT_NEAR(ps.particleCount(), 10, 1);
    for (const Particle& p : ps.particles()) {
        EXPECT_LT(p.age, p.lifetime);
        EXPECT_NEAR(p.position.z, 3.0f + 5.0f * p.age, 0.01f);  // flying along +Z at startSpeed
    }

    // A plain Stop ends only the emission. isPlaying stays true until the last particle has died.
    ps.Stop();
    EXPECT_FALSE(ps.isEmitting());
    EXPECT_TRUE(ps.isPlaying());  // its last particles still live
    // 1.1 s, just longer than the lifetime of 1 s, so even the youngest particle is gone.
    Frames(11, 0.1f);
    EXPECT_EQ(ps.particleCount(), 0);
    EXPECT_FALSE(ps.isPlaying());

    // Emit works on a stopped system and does not start its emission again.
    ps.Emit(4);
    EXPECT_EQ(ps.particleCount(), 4);
    EXPECT_FALSE(ps.isEmitting());
    // This overload adds one particle at a given position and rotation; it lands at the end of the
    // list, where back() finds it.
    ps.Emit({5, 5, 5}, Euler(0, 90, 0));
    ASSERT_EQ(ps.particleCount(), 5);
    EXPECT_EQ(ps.particles().back().position, Vector3(5, 5, 5));
    EXPECT_EQ(ps.particles().back().rotation, Euler(0, 90, 0));
    // With true, Stop also removes the living particles at once, with no frame in between.
    ps.Stop(true);
    EXPECT_EQ(ps.particleCount(), 0);
}

// Each case runs for 2 s at 10 particles a second, which gives 20 unless something limits it: a
// duration of 0.5 s allows 5, the cap allows 7, and a time scale of 0 allows none.
TEST_F(EffectsTest, EmissionRespectsTheCapTheDurationAndTimeScaleZero) {
    const struct {
        const char* what;
        bool looping;
        float duration;
        int maxParticles;
        float timeScale;
        int expected;
    } cases[] = {
        {"looping", true, 1, 1000, 1, 20},
        {"once for half a second", false, 0.5f, 1000, 1, 5},
        {"capped", true, 1, 7, 1, 7},
        {"paused", true, 1, 1000, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The object is built outside the world and joins it only after the settings are made, so
        // the system never runs with the default ones.
        auto o = std::make_unique<Object>("Sparks");
        auto& ps = o->AddComponent<ParticleSystem>();
        ps.looping = c.looping;
        ps.duration = c.duration;
        ps.maxParticles = c.maxParticles;
        // Longer than the 2 s run, so no particle dies and the count equals the number emitted.
        ps.startLifetime = 10;
        world().AddRoot(*scene_, std::move(o));
        Time::SetTimeScale(c.timeScale);
        Frames(20, 0.1f);
        // The time scale is set through a static call, so it is put back before the next case or
        // test runs.
        Time::SetTimeScale(1);
        EXPECT_NEAR(ps.particleCount(), c.expected, 1);
    }
}

TEST_F(EffectsTest, PlayAndStopReachTheSystemsUnderTheObject) {
    Object& guide = Make("Guide");
    auto& root = guide.AddComponent<ParticleSystem>();
    // Both systems have play on awake turned off, so the child can only be emitting because the
    // root's Play reached it.
    root.playOnAwake = false;
    Object& child = Object::Create("Trail", guide.transform());
    auto& trail = child.AddComponent<ParticleSystem>();
    trail.playOnAwake = false;
    root.Play();
    EXPECT_TRUE(trail.isEmitting());
    root.Stop(true);
    EXPECT_FALSE(trail.isEmitting());
    EXPECT_FALSE(trail.isPlaying());
}

TEST_F(EffectsTest, LinePointsWidthsAndGradient) {
    Object& o = Make("Ribbon");
    o.transform().SetPosition({0, 1, 0});
    auto& line = o.AddComponent<LineRenderer>();
    EXPECT_EQ(line.colorGradient.Evaluate(0.5f), Color{});  // white until set
    line.SetPositions({{0, 0, 0}, {2, 0, 0}, {2, 0, 4}});
    EXPECT_EQ(line.positionCount(), 3);
    EXPECT_EQ(line.GetPosition(2), Vector3(2, 0, 4));
    // The index equal to the count is the first one out of range.
    EXPECT_THROW(line.GetPosition(3), std::out_of_range);
    // In world space, the default, the points are returned as set. With useWorldSpace off they go
    // through the object's transform, which adds its y of 1.
    EXPECT_EQ(line.WorldPositions()[1], Vector3(2, 0, 0));
    line.useWorldSpace = false;
    EXPECT_EQ(line.WorldPositions()[1], Vector3(2, 1, 0));

    line.startWidth = 1;
    line.endWidth = 3;
    // The width runs linearly from start to end: halfway between 1 and 3 is 2.
    EXPECT_FLOAT_EQ(line.WidthAt(0.5f), 2);

    // The keys are given last one first, so Evaluate must go by their times and not by their order
    // in the list.
    line.colorGradient.colorKeys = {{Color{0, 0, 1, 1}, 1.0f}, {Color{1, 0, 0, 0}, 0.0f}};  // any order
    const struct {
        float t;
        // Times outside 0 to 1 take the nearest key. At 0.25 the colour is three quarters of the
        // red key and one quarter of the blue one, and alpha is blended the same way from 0 to 1.
        Color expected;
    } cases[] = {{-1, {1, 0, 0, 0}}, {0, {1, 0, 0, 0}}, {0.25f, {0.75f, 0, 0.25f, 0.25f}}, {1, {0, 0, 1, 1}}, {2, {0, 0, 1, 1}}};
    for (const auto& c : cases) {
        const Color got = line.colorGradient.Evaluate(c.t);
        EXPECT_FLOAT_EQ(got.r, c.expected.r) << c.t;
        EXPECT_FLOAT_EQ(got.b, c.expected.b) << c.t;
        EXPECT_FLOAT_EQ(got.a, c.expected.a) << c.t;
    }
}

TEST_F(EffectsTest, MaterialFilesSetTheStartingPropertiesOrNameEveryFault) {
    namespace fs = std::filesystem;
    // The same seed gives the same directory name, so the steps below accept leftovers:
    // create_directories allows existing directories and the copy overwrites.
    const fs::path root = fs::temp_directory_path() / ("gm-materials-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    fs::create_directories(root / "materials");
    fs::create_directories(root / "sprites");
    fs::copy_file(fs::path(GM_CONTENT_DIR) / "sprites" / "sandbox_bar.png", root / "sprites" / "bar.png",
                  fs::copy_options::overwrite_existing);
    const auto write = [&](const std::string& name, const std::string& text) {
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // the store reads it.
        std::ofstream(root / "materials" / name) << text;
    };
    write("Good.json", R"({"floats": {"_Alpha": 0.5}, "colors": {"_TintColor": "#ff0000"}, "textures": {"_MainTex": "sprites/bar.png"}})");
    // Four separate faults in one file: the loader must report all of them in a single error
    // instead of stopping at the first.
    write("Bad.json", R"({"floats": {"_Alpha": "half"}, "colors": {"_Color": "red"}, "textures": {"_MainTex": "sprites/none.png"}, "shader": 1})");
    write("Broken.json", "{ not json");
    AssetStore store(root);
    InstallAssetLoaders(store);

    std::string error;
    const auto good = store.Load<Material>("materials/Good.json", error);
    ASSERT_NE(good, nullptr) << error;
    // The name comes from the file name without its extension; the JSON holds none.
    EXPECT_EQ(good->name, "Good");
    EXPECT_EQ(good->GetFloat("_Alpha"), 0.5f);
    EXPECT_EQ(good->GetColor("_TintColor"), (Color{1, 0, 0, 1}));
    ASSERT_NE(good->GetTexture("_MainTex"), nullptr);
    // Compares pointers: the material and a direct load must get the same sprite object from the
    // store.
    EXPECT_EQ(good->GetTexture("_MainTex"), store.Load<Sprite>("sprites/bar.png", error));  // shared with other uses

    const struct {
        const char* path;
        std::vector<std::string> mentions;
    } faults[] = {
        {"materials/Bad.json", {"Bad.json", "floats._Alpha: expected a number", "colors._Color: expected a colour",
                                "textures._MainTex: ", "none.png", "unknown key \"shader\""}},
        {"materials/Broken.json", {"Broken.json", "is not a JSON object"}},
        {"materials/Missing.json", {"Missing.json", "is missing"}},
    };
    for (const auto& f : faults) {
        SCOPED_TRACE(f.path);
        // Cleared so that text left from the previous case cannot satisfy the checks below.
        error.clear();
        EXPECT_EQ(store.Load<Material>(f.path, error), nullptr);
        for (const std::string& m : f.mentions) EXPECT_NE(error.find(m), std::string::npos) << error;
    }
    fs::remove_all(root);
}

}  // namespace
}  // namespace engine::testing
