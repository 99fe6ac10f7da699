// The navigation timeline track: each clip hands its destination to the
// bound character once per run of the timeline, as soon as the character's
// agent stands on the navigation mesh; leaving, scrubbing back or a bad
// reference sends nothing.

#include <gtest/gtest.h>

#include <fstream>

#include "character_fixture.h"
#include "characters/nav_mesh_agent_control.h"
#include "platform/timeline/playable_director.h"

namespace character_testing {
namespace {

class NavMeshAgentControlTest : public CharacterTest {
protected:
        std::shared_ptr<TimelineAsset> ReadTimeline(const std::string& clips, std::string& error) {
        std::filesystem::create_directories(content_ / "timelines");
        const auto file = content_ / "timelines" / "walk.timeline.json";
        std::ofstream(file) << R"({"duration": 2, "outputs": ["Customer"], "tracks": [
            {"type": "NavMeshAgentControlTrack", "output": "Customer", "clips": )"
                            << clips << "}]}";
        return ReadTimelineAsset(file, engine_->scenes().assets(), error);
    }

    PlayableDirector& Director(const std::shared_ptr<TimelineAsset>& asset, Object* bound) {
        Object& o = Object::Create("Director");
        auto& director = o.AddComponent<PlayableDirector>();
        director.playOnAwake = false;
        director.playableAsset = asset;
        director.SetGenericBinding("Customer", bound);
        director.SetGenericBinding("A", &Spot("SpotA", {-4, 0, 0}));
        director.SetGenericBinding("B", &Spot("SpotB", {4, 0, -4}));
        return director;
    }

    Object& Spot(const std::string& name, Vector3 at) {
        Object* o = engine_->world().Find(name);
        if (!o) o = &Object::Create(name);
        o->transform().SetPosition(at);
        return *o;
    }
    Transform* SpotA() { return &engine_->world().Find("SpotA")->transform(); }
    Transform* SpotB() { return &engine_->world().Find("SpotB")->transform(); }

    // Clip A from 0.1 to 0.6 s, clip B from 1.0 to 1.5 s.
    const char* kTwoClips = R"([{"start": 0.1, "duration": 0.5, "destination": "A"},
                                {"start": 1.0, "duration": 0.5, "destination": "B"}])";
};

TEST_F(NavMeshAgentControlTest, EachClipSendsItsDestinationOncePerRun) {
    BuildNpcLevel();
    Npc npc = MakeNpc("Customer", {0, 0, -5});
    std::string error;
    auto asset = ReadTimeline(kTwoClips, error);
    ASSERT_TRUE(asset) << error;
    Frames(3, kStep);  // the mesh is built and the agent joins it; the customer targets the player
    ASSERT_TRUE(npc.agent->isOnNavMesh());
    PlayableDirector& director = Director(asset, npc.root);
    director.Play();

    Frames(4, kStep);  // t = 0.06: before clip A
    EXPECT_EQ(npc.ai->target.get(), &gm->Player->transform());
    Frames(3, kStep);  // inside clip A
    EXPECT_EQ(npc.ai->target.get(), SpotA());
    // Someone else retargets the customer inside the clip: the clip does not send again.
    npc.ai->SetTargetPlayer();
    Frames(10, kStep);
    EXPECT_EQ(npc.ai->target.get(), &gm->Player->transform());
    Frames(25, kStep);  // t = 0.84: past clip A, before B
    EXPECT_EQ(npc.ai->target.get(), &gm->Player->transform());
    Frames(10, kStep);  // inside clip B
    EXPECT_EQ(npc.ai->target.get(), SpotB());
    Frames(30, kStep);  // past B: the customer walks on to B
    EXPECT_EQ(npc.ai->target.get(), SpotB());
    EXPECT_FALSE(npc.ai->agent()->isStopped());

    // Scrubbing back into clip A sends nothing; a fresh run sends A again.
    director.SetTime(0.3);
    Frames(2, kStep);
    EXPECT_EQ(npc.ai->target.get(), SpotB());
    director.Stop();
    director.Play();
    Frames(12, kStep);
    EXPECT_EQ(npc.ai->target.get(), SpotA());
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

TEST_F(NavMeshAgentControlTest, WaitsForTheAgentToStandOnTheMesh) {
    BuildNpcLevel();
    Npc npc = MakeNpc("Customer", {40, 0, 40});  // far off the floor
    std::string error;
    auto asset = ReadTimeline(R"([{"start": 0, "duration": 1.5, "destination": "A"}])", error);
    ASSERT_TRUE(asset) << error;
    Frames(3, kStep);
    ASSERT_FALSE(npc.agent->isOnNavMesh());
    Director(asset, npc.root).Play();
    Frames(10, kStep);
    EXPECT_EQ(npc.ai->target.get(), &gm->Player->transform()) << "off the mesh: not sent yet";

    npc.root->transform().SetPosition({0, 0.05f, -5});  // onto the floor: the agent is warped to it
    const float took = StepUntil([&] { return npc.ai->target.get() == SpotA(); }, 0.5f);
    EXPECT_LT(took, 0.1f) << "sent on the first frame it is on the mesh";
}

TEST_F(NavMeshAgentControlTest, UnresolvedDestinationsAndBindingsWithoutAnAIControllerSendNothing) {
    BuildNpcLevel();
    Npc npc = MakeNpc("Customer", {0, 0, -5});
    std::string error;
    auto asset = ReadTimeline(R"([{"start": 0, "duration": 1, "destination": "Nowhere"}])", error);
    ASSERT_TRUE(asset) << error;
    Frames(3, kStep);
    Director(asset, npc.root).Play();
    Object& bystander = Object::Create("Bystander");
    Director(asset, &bystander).Play();
    Frames(20, kStep);
    EXPECT_EQ(npc.ai->target.get(), &gm->Player->transform());
    EXPECT_TRUE(Errors().empty()) << Errors().front();

    EXPECT_FALSE(ReadTimeline(R"([{"start": 0, "duration": 1}])", error));
    EXPECT_NE(error.find("tracks[0].clips[0]: destination: expected the name of a director binding"),
              std::string::npos)
        << error;
}

}  // namespace
}  // namespace character_testing
