/*
 * Exercises scene loading through a real engine running on a throwaway content folder. Each test
 * gets a fresh folder and a fresh engine, asks the scene service for a load, steps frames by hand,
 * and then checks the scenes and objects in the world and the captured error lines. Immediate
 * loads are checked straight after the call, while queued and background loads need calls to Frame
 * before their result shows. The content has to be on disk before the engine is built, because the
 * build list is checked without any further loading step.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "platform/core/builtin_types.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/scene_service.h"
#include "platform/core/world.h"

namespace engine::testing {
namespace {

namespace fs = std::filesystem;

// A content folder with scenes of `n` marker objects each and a build list.
class SceneServiceTest : public ::testing::Test {
protected:
    SceneServiceTest() {
        RegisterEngineTypes();
        // The process id and test name keep folders apart when test processes run at the same
        // time.
        root_ = fs::temp_directory_path() / ("gm-scenes-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(root_ / "scenes");
        WriteScene("Small", 3);
        WriteScene("Big", 300);
        WriteScene("Extra", 1);
        // Well-formed JSON whose extra field alone sets it apart from the good scenes, so the
        // failure comes from reading the object, not from parsing.
        std::ofstream(root_ / "scenes" / "Broken.json") << R"({"objects": [{"name": "X", "bogus": 1}]})";
        std::ofstream(root_ / "build.json") << R"({"scenes": ["Small", "Big", "Extra", "Broken", "../Escape"]})";
        log_ = std::make_shared<CaptureSink>();
        engine_ = std::make_unique<Engine>(EngineConfig{root_, {}, 1, {log_}});
    }
    ~SceneServiceTest() override {
        // The engine goes first, so it never outlives the content folder it was given.
        engine_.reset();
        fs::remove_all(root_);
    }
    void WriteScene(const std::string& name, int objects) {
        std::ofstream out(root_ / "scenes" / (name + ".json"));
        out << R"({"objects": [)";
        // Objects are named by scene and index: "Small" with 3 gives Small0, Small1 and Small2.
        // The comma goes before every entry but the first.
        for (int i = 0; i < objects; ++i) out << (i ? "," : "") << R"({"name": ")" << name << i << R"("})";
        out << "]}";
    }
    // Goes through engine_ on each call, so it still works after a test swaps the engine.
    SceneService& scenes() { return engine_->scenes(); }
    World& world() { return engine_->world(); }
    std::vector<std::string> LoadedNames() {
        std::vector<std::string> names;
        for (Scene* s : world().scenes()) names.push_back(s->name());
        return names;
    }
    bool HasError(const std::string& part) {
        for (const auto& l : log_->Lines())
            if (l.level == LogLevel::Error && l.text.find(part) != std::string::npos) return true;
        return false;
    }

    fs::path root_;
    std::unique_ptr<Engine> engine_;
    std::shared_ptr<CaptureSink> log_;
};

TEST_F(SceneServiceTest, BuildListKeepsOnlyPlainNames) {
    // "Broken" stays listed: the list judges names, and bad content shows up only on loading.
    EXPECT_EQ(scenes().buildList(), (std::vector<std::string>{"Small", "Big", "Extra", "Broken"}));
    EXPECT_TRUE(HasError("../Escape"));
}

TEST_F(SceneServiceTest, NamesOutsideTheBuildAreRefused) {
    scenes().LoadSceneNow("Small");
    scenes().LoadScene("Elsewhere");
    EXPECT_EQ(scenes().LoadSceneAsync("Elsewhere"), nullptr);
    // A queued load takes effect during a frame, so one must run to show that nothing was queued.
    engine_->Frame(0.02f);
    EXPECT_TRUE(HasError("Elsewhere"));
    EXPECT_EQ(LoadedNames(), std::vector<std::string>{"Small"});
}

TEST_F(SceneServiceTest, SingleLoadReplacesScenesAtTheEndOfTheFrameButKeepsKeptObjects) {
    scenes().LoadSceneNow("Small");
    Object& music = *world().Find("Small0");
    world().DontDestroyOnLoad(music);
    Handle<Object> other(world().Find("Small1"));

    scenes().LoadScene("Extra");
    EXPECT_EQ(LoadedNames(), std::vector<std::string>{"Small"}) << "nothing happens before the end of the frame";
    engine_->Frame(0.02f);
    EXPECT_EQ(LoadedNames(), std::vector<std::string>{"Extra"});
    EXPECT_EQ(scenes().GetActiveScene()->name(), "Extra");
    EXPECT_FALSE(other);
    // The same address proves the object itself survived; Extra holds only Extra0, so it could not
    // have supplied a new one.
    EXPECT_EQ(world().Find("Small0"), &music);
}

TEST_F(SceneServiceTest, AdditiveLoadKeepsTheActiveScene) {
    scenes().LoadSceneNow("Small");
    scenes().LoadScene("Extra", LoadSceneMode::Additive);
    engine_->Frame(0.02f);
    EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"Small", "Extra"}));
    EXPECT_EQ(scenes().GetActiveScene()->name(), "Small");
    EXPECT_NE(world().Find("Extra0"), nullptr);
}

TEST_F(SceneServiceTest, BackgroundLoadClimbsHoldsAtNinetyThenActivates) {
    scenes().LoadSceneNow("Small");
    auto op = scenes().LoadSceneAsync("Big");
    ASSERT_NE(op, nullptr);
    // Set before the first frame, so the load cannot activate on its own.
    op->allowSceneActivation = false;
    std::vector<float> seen;
    for (int i = 0; i < 12; ++i) {
        engine_->Frame(0.02f);
        seen.push_back(op->progress());
    }
    // At least two samples must lie strictly between 0 and 0.9, which a build done in one frame
    // could not give.
    EXPECT_GT(std::count_if(seen.begin(), seen.end(), [](float p) { return p > 0 && p < 0.9f; }), 1)
        << "the build spreads over several frames";
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_FLOAT_EQ(seen.back(), 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(world().Find("Big0"), nullptr) << "nothing of the scene is in the game while held";
    EXPECT_EQ(LoadedNames(), std::vector<std::string>{"Small"});

    op->allowSceneActivation = true;
    engine_->Frame(0.02f);
    EXPECT_TRUE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 1);
    EXPECT_EQ(LoadedNames(), std::vector<std::string>{"Big"});
    // Big299 is the last of the 300 objects, so finding it shows the scene arrived to its end.
    EXPECT_NE(world().Find("Big299"), nullptr);
}

TEST_F(SceneServiceTest, BrokenBackgroundLoadFailsAndKeepsTheCurrentScene) {
    scenes().LoadSceneNow("Small");
    auto op = scenes().LoadSceneAsync("Broken");
    for (int i = 0; i < 3; ++i) engine_->Frame(0.02f);
    // A failed load also counts as done, so failed() is needed to tell the two outcomes apart.
    EXPECT_TRUE(op->isDone());
    EXPECT_TRUE(op->failed());
    EXPECT_TRUE(HasError("Broken.json"));
    EXPECT_EQ(LoadedNames(), std::vector<std::string>{"Small"});
    // The immediate load has no operation to carry the failure, so it throws instead.
    EXPECT_THROW(scenes().LoadSceneNow("Broken"), EngineError);
}

// "Main_Menu" and "MainMenu" both name the main menu: a build list can give a scene a second name.
TEST_F(SceneServiceTest, AliasesLoadTheSceneTheyStandForByEveryRoute) {
    std::ofstream(root_ / "build.json") << R"({"scenes": ["Small", "Big"], "aliases": {
        "Tiny": "Small", "Bad/Name": "Small", "Big": "Small", "Ghost": "Nowhere", "Count": 3}})";
    // The running engine was built from the old list, so a new one is made to read the aliases.
    // Both write to the same log_.
    engine_.reset();
    engine_ = std::make_unique<Engine>(EngineConfig{root_, {}, 1, {log_}});
    EXPECT_EQ(scenes().aliases(), (std::map<std::string, std::string, std::less<>>{{"Tiny", "Small"}}));
    for (const char* refused : {"alias 'Bad/Name' is not a plain name", "alias 'Big' is already the name of a scene",
                                "alias 'Ghost' stands for 'Nowhere'", "alias 'Count' must name a scene"})
        EXPECT_TRUE(HasError(refused)) << refused;
    EXPECT_TRUE(scenes().InBuild("Tiny"));
    EXPECT_FALSE(scenes().InBuild("Ghost"));

    scenes().LoadSceneNow("Tiny");
    EXPECT_EQ(LoadedNames(), std::vector<std::string>{"Small"}) << "the scene keeps its own name";
    // Big replaces Small first, so finding Small afterwards can only come from the load through
    // the alias.
    scenes().LoadScene("Big");
    engine_->Frame(0.02f);
    scenes().LoadScene("Tiny");
    engine_->Frame(0.02f);
    EXPECT_EQ(LoadedNames(), std::vector<std::string>{"Small"});
    EXPECT_NE(world().Find("Small0"), nullptr);

    scenes().LoadSceneNow("Big");
    auto op = scenes().LoadSceneAsync("Tiny");
    ASSERT_NE(op, nullptr);
    // The operation reports the scene the alias stands for, not the name that was asked for.
    EXPECT_EQ(op->sceneName(), "Small");
    for (int i = 0; i < 3 && !op->isDone(); ++i) engine_->Frame(0.02f);
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(scenes().GetActiveScene()->name(), "Small");
}

}  // namespace
}  // namespace engine::testing
