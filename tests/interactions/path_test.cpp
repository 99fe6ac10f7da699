// Path drawing and following: the ribbon on the navigation mesh, its fade and
// the lock on FindPath, the guide that cuts corners, and the cases where
// there is no path or it gets shorter under the guide.

#include <cmath>
#include <string>
#include <vector>

#include "interaction_fixture.h"
#include "interactions/path_manager.h"
#include "platform/math/mathf.h"
#include "platform/render/mesh_renderer.h"

namespace interaction_testing {
namespace {

// Builds a small floor with a wall across it, has a path drawn from the player to a door, and
// checks the ribbon, its timed fade and the guide that runs along it. The fixture places the
// surfaces and both ends; a test then creates the manager, with or without a guide, and calls
// FindPath or AssignPath. Expected corners come from a direct query of the navigation mesh. The
// fade is read from the shared material, and the guide from its position and its trail. Timing
// checks count frames of this length, so changing it changes what they measure.
constexpr float kFrame = 0.01f;

// The world owns the objects, and the pointers here only refer to them. The material is shared
// with the manager, which lets a test read the alpha that the fade writes.
class PathTest : public InteractionTest {
protected:
    // A 20 x 10 floor, a wall across its middle (x -1..1, z -3..3), the
    // player at the left end and the destination at the right end.
    PathTest() {
        Surface("Floor", PrimitiveShape::Plane, {0, 0, 0}, {2, 1, 1}, true);
        // Centred at height 0.5 so that it stands on the floor. Being non-walkable, it forces the
        // path around one of its ends; tests that want a straight path switch it off.
        wall = &Surface("Wall", PrimitiveShape::Box, {0, 0.5f, 0}, {2, 1, 6}, false);
        player = &Add(Detached("Player"));
        // FindPath looks the player up by this tag, and the destination by its PathTarget
        // component.
        player->SetTag("Player");
        player->transform().SetPosition({-8, 0, 0});
        target = &Add(Detached("Door"));
        target->transform().SetPosition({8, 0, 0});
        target->AddComponent<PathTarget>();
        material = std::make_shared<Material>();
    }

    Object& Surface(const std::string& name, PrimitiveShape shape, Vector3 position, Vector3 scale, bool walkable) {
        auto o = Detached(name);
        o->transform().SetPosition(position);
        o->transform().SetLocalScale(scale);
        o->AddComponent<MeshRenderer>().mesh = shape;
        // Set while the object is still detached, so the surface already has its shape and its
        // walkable flag when it wakes.
        o->AddComponent<NavMeshSurface>().walkable = walkable;
        return Add(std::move(o));
    }

    // The manager, started; with `guided` a hidden guide carrying a trail.
    PathManager& Manager(bool guided) {
        auto root = Detached("PathManager");
        manager = &root->AddComponent<PathManager>();
        manager->pathMaterial = material;
        // NavCorners raises its corners by the same 0.1, so the two values must change together.
        manager->pathOffset = 0.1f;
        manager->pathWidth = 0.3f;
        // Only ribbons drawn for a guide use this gradient; without a guide the ribbon is plain
        // white.
        manager->GradientColor = Gradient::TwoColors({0, 1, 0, 1}, {0, 0, 1, 1});
        if (guided) {
            auto guideObject = Detached("Guide");
            guideObject->SetActive(false);
            Object& trailObject = Object::Create("Trail", guideObject->transform());
            trailObject.AddComponent<ParticleSystem>().playOnAwake = false;
            // The guide goes into the scene before the manager, whose references are then complete
            // when it wakes.
            guide = &Add(std::move(guideObject));
            manager->followObject = guide;
            manager->hasFollowTrail = true;
        }
        Add(std::move(root));
        // One frame lets the manager start, which creates the first, empty ribbon.
        Frames(1, kFrame);
        return *manager;
    }

    int Ribbons() const {
        int n = 0;
        // Counts by name over the whole world, so a replaced ribbon that was left behind would be
        // noticed.
        engine_->world().ForEachObject([&](Object& o) { n += o.name() == "PathLine" ? 1 : 0; });
        return n;
    }
    float Alpha() const { return material->GetFloat("_Alpha"); }
    std::vector<Vector3> NavCorners(Vector3 from) const {
        NavMeshPath p;
        // Asks the mesh directly for the expected corners, independently of the manager, and then
        // lifts them by the path offset.
        NavMesh::CalculatePath(from, target->transform().position(), NavMesh::AllAreas, p);
        for (Vector3& c : p.corners) c.y += 0.1f;
        return p.corners;
    }
    std::vector<std::string> Warnings() const {
        std::vector<std::string> out;
        // Problems() returns every line that is not plain; this narrows it to warnings, leaving
        // errors out.
        for (const LogLine& l : log_->Lines())
            if (l.level == LogLevel::Warning) out.push_back(l.text);
        return out;
    }

    Object* wall = nullptr;
    Object* player = nullptr;
    Object* target = nullptr;
    Object* guide = nullptr;
    PathManager* manager = nullptr;
    std::shared_ptr<Material> material;
};

TEST_F(PathTest, FindPathDrawsAFlatWhiteRibbonThroughTheRaisedCorners) {
    PathManager& pm = Manager(false);
    EXPECT_EQ(Ribbons(), 1);  // the empty one made at start
    pm.FindPath();
    // Still one: drawing replaces the ribbon made at start instead of adding another.
    EXPECT_EQ(Ribbons(), 1);
    LineRenderer* ribbon = pm.ribbon();
    ASSERT_NE(ribbon, nullptr);
    const auto expected = NavCorners({-8, 0, 0});
    // Guards the test itself: with only two corners the wall would not have been avoided and the
    // comparisons below would prove little.
    ASSERT_GE(expected.size(), 3u);  // around the wall
    EXPECT_EQ(pm.currentCorners(), expected);
    EXPECT_EQ(ribbon->positions, expected);
    EXPECT_EQ(ribbon->startWidth, 0.3f);
    EXPECT_EQ(ribbon->endWidth, 0.3f);
    EXPECT_TRUE(ribbon->useWorldSpace);
    EXPECT_EQ(ribbon->colorGradient.Evaluate(0.5f), Color{});
    EXPECT_EQ(ribbon->sharedMaterial(), material);
    EXPECT_EQ(ribbon->alignment, LineAlignment::TransformZ);
    // The ribbon faces along its own z axis, and a quarter turn about x makes that axis vertical,
    // so it lies flat on the floor.
    EXPECT_LT(Angle(ribbon->transform().rotation(), Euler(90, 0, 0)), 0.01f);
    EXPECT_EQ(ribbon->shadowCastingMode, ShadowCastingMode::Off);
    EXPECT_FALSE(ribbon->receiveShadows);
    EXPECT_EQ(ribbon->gameObject().transform().parent(), nullptr);
    // Drawing a path locks FindPath until the fade is over.
    EXPECT_FALSE(pm.pathAllowed());
    EXPECT_TRUE(Problems().empty());

    pm.DeletePath();
    EXPECT_EQ(Ribbons(), 0);
    EXPECT_EQ(pm.ribbon(), nullptr);
}

TEST_F(PathTest, FadeHoldsThenStepsDownAndReleasesFindPath) {
    // Release comes after a hold of 2 s plus 0.05 s for each listed value from `pathAlpha` down to
    // 0. Starting at 0.1 there are three, so 2 + 0.15 = 2.15 s; starting below zero there are none
    // and the lock ends with the hold.
    const struct {
        float pathAlpha;
        float releasedAt;
        std::vector<float> values;  // every value "_Alpha" takes, in order
    } cases[] = {
        {0.5f, 2.55f, {0.5f, 0.45f, 0.4f, 0.35f, 0.3f, 0.25f, 0.2f, 0.15f, 0.1f, 0.05f, 0.0f}},
        {0.1f, 2.15f, {0.1f, 0.05f, 0.0f}},
        {-0.05f, 2.0f, {-0.05f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pathAlpha);
        // A value the fade never takes, so the first entry in `seen` can only be right if FindPath
        // has written `pathAlpha` at once.
        material->SetFloat("_Alpha", 7);
        PathManager& pm = Manager(false);
        pm.pathAlpha = c.pathAlpha;
        pm.FindPath();
        // Fine frames: each wait ends on the first frame at or after it is due.
        constexpr float kFine = 0.001f;
        std::vector<float> seen{Alpha()};
        float released = -1;
        // 3000 frames of 0.001 s cover 3 s, past the latest release at 2.55 s.
        for (int f = 1; f <= 3000; ++f) {
            Frames(1, kFine);
            // The threshold is far below the step of 0.05, so each step is recorded once and
            // rounding noise is not.
            if (std::abs(Alpha() - seen.back()) > 1e-4f) seen.push_back(Alpha());
            if (released < 0 && pm.pathAllowed()) released = static_cast<float>(f) * kFine;
        }
        ASSERT_EQ(seen.size(), c.values.size());
        for (std::size_t i = 0; i < seen.size(); ++i) EXPECT_NEAR(seen[i], c.values[i], 1e-6f) << i;
        EXPECT_GE(released, c.releasedAt - 0.002f);
        // Each wait can end up to a frame late. The longest case has about twelve waits, so
        // roughly 0.012 s can build up, and the margin allows for that.
        EXPECT_LE(released, c.releasedAt + 0.015f);
        // The next case creates its own manager with the same material, so this one has to go
        // first.
        engine_->world().DestroyImmediate(pm.gameObject());
    }
}

TEST_F(PathTest, FindPathIsLockedUntilTheFadeEnds) {
    PathManager& pm = Manager(false);
    pm.FindPath();
    // A handle, not the address: a fresh ribbon may take the freed one's memory.
    const Handle<LineRenderer> first = pm.ribbon();
    // Moves the start, so a path drawn later has different corners and cannot be mistaken for the
    // first.
    player->transform().SetPosition({-8, 0, 2});
    Frames(250, kFrame);  // 2.5 s
    pm.FindPath();
    // The call at 2.5 s was refused, so the first ribbon is still the current one.
    EXPECT_EQ(pm.ribbon(), first.get());
    // Brings the clock to 2.8 s, after the fade has released the lock.
    Frames(30, kFrame);
    pm.FindPath();
    EXPECT_FALSE(first) << "the first ribbon is replaced";
    ASSERT_NE(pm.ribbon(), nullptr);
    EXPECT_EQ(pm.currentCorners(), NavCorners({-8, 0, 2}));
}

TEST_F(PathTest, GuideCutsCornersAndStopsItsTrailShortOfTheEnd) {
    PathManager& pm = Manager(true);
    pm.FindPath();
    const auto corners = pm.currentCorners();
    ASSERT_GE(corners.size(), 3u);
    ASSERT_NE(pm.trail(), nullptr);
    EXPECT_TRUE(guide->activeSelf());
    EXPECT_TRUE(pm.trail()->isEmitting());
    // The guide may already have moved by one frame, 5 x 0.01 = 0.05 units, but no further from
    // the first corner.
    EXPECT_LT(Distance(guide->transform().position(), corners[0]), 5 * kFrame + 1e-4f);

    // Closest approach to each corner, started high so that the first distance replaces it. The
    // starting corner is left out of the loop and never checked.
    std::vector<float> closest(corners.size(), 1e9f);
    int framesAfterArrival = -1;
    for (int f = 0; f < 1000 && pm.trail()->isEmitting(); ++f) {
        for (std::size_t i = 1; i < corners.size(); ++i)
            closest[i] = std::min(closest[i], Distance(guide->transform().position(), corners[i]));
        // Starts at -1, so the first pass within 1.0 of the end makes it 0. If the trail were
        // still emitting one frame later, the loop would come round again and make it 1.
        if (closest.back() < 1.0f) ++framesAfterArrival;
        EXPECT_EQ(pm.ribbon()->colorGradient.colorKeys.size(), 2u);  // the guide's ribbons carry the gradient
        Frames(1, kFrame);
    }
    EXPECT_FALSE(pm.trail()->isEmitting());
    EXPECT_EQ(framesAfterArrival, 0);  // stopped on the frame after it came within 1.0
    // It turned away from every corner before reaching it ...
    for (std::size_t i = 1; i + 1 < corners.size(); ++i) {
        // The guide switches to the next corner once it is within 1.0, so it gets that close but
        // never within 0.05, which is one frame of travel.
        EXPECT_LT(closest[i], 1.0f) << i;
        EXPECT_GT(closest[i], 0.05f) << i;
    }
    // ... and comes to rest less than 1.0 short of the last one.
    const Vector3 rest = guide->transform().position();
    EXPECT_LT(Distance(rest, corners.back()), 1.0f);
    // The last step before stopping can carry it at most 0.05 past the 1.0 mark.
    EXPECT_GE(Distance(rest, corners.back()), 1.0f - 5 * kFrame - 1e-4f);
    Frames(10, kFrame);
    EXPECT_EQ(guide->transform().position(), rest);  // stays where it stopped
    EXPECT_TRUE(guide->activeSelf());
}

TEST_F(PathTest, TwoCornerPathGuideRunsToTheEndAndItsTrailStopsTheNextFrame) {
    // Without the wall the path is a straight line with no corner in between, so the guide's first
    // goal is also its last.
    wall->SetActive(false);
    PathManager& pm = Manager(true);
    pm.FindPath();
    ASSERT_EQ(pm.currentCorners().size(), 2u);
    const Vector3 end = pm.currentCorners()[1];
    int frames = 0;
    while (Distance(guide->transform().position(), end) >= 1.0f && frames < 1000) {
        EXPECT_TRUE(pm.trail()->isEmitting());
        Frames(1, kFrame);
        ++frames;
    }
    // The line is 16 long and the guide stops counting 1.0 before its end: 15 / 0.05 = 300 frames.
    // The tolerance of 0.1 allows two frames either way.
    EXPECT_NEAR(static_cast<float>(frames) * 5 * kFrame, Distance(pm.currentCorners()[0], end) - 1.0f, 10 * kFrame);
    EXPECT_TRUE(pm.trail()->isEmitting());
    Frames(1, kFrame);
    EXPECT_FALSE(pm.trail()->isEmitting());
}

TEST_F(PathTest, OneCornerPathEndsTheGuideAtOnceWithItsTrailStopped) {
    wall->SetActive(false);
    target->transform().SetPosition(player->transform().position());  // already there
    PathManager& pm = Manager(true);
    pm.FindPath();
    ASSERT_EQ(pm.currentCorners().size(), 1u);
    EXPECT_FALSE(pm.trail()->isEmitting()) << "nowhere to run: the trail does not start emitting for ever";
    // Stays stopped over later frames too, so nothing starts the trail late.
    Frames(60, kFrame);
    EXPECT_FALSE(pm.trail()->isEmitting());
}

TEST_F(PathTest, NoPathAtAllDrawsAnEmptyRibbonAndLeavesTheGuideAlone) {
    PathManager& pm = Manager(true);
    player->transform().SetPosition({0, 0, 50});  // far off the mesh
    pm.FindPath();
    EXPECT_TRUE(pm.currentCorners().empty());
    ASSERT_NE(pm.ribbon(), nullptr);
    EXPECT_EQ(pm.ribbon()->positionCount(), 0);
    EXPECT_FALSE(guide->activeSelf());
    EXPECT_FALSE(pm.trail()->isPlaying());
    // Exactly one warning, which means that the guide adds none of its own.
    ASSERT_EQ(Warnings().size(), 1u);
    EXPECT_EQ(Warnings()[0],
              "PathManager on 'PathManager': no path on the navigation mesh from (0.0, 0.0, 50.0) to (8.0, 0.0, 0.0); "
              "the ribbon stays empty");
    EXPECT_FALSE(pm.pathAllowed());
    // 3 s, longer than the fade, which runs even though there was nothing to draw.
    Frames(300, kFrame);
    EXPECT_TRUE(pm.pathAllowed());  // the fade still runs, so a later try is allowed
}

TEST_F(PathTest, AQueryThatFindsNothingDrawsThePreviousCornersAgain) {
    PathManager& pm = Manager(false);
    pm.FindPath();
    const auto before = pm.currentCorners();
    const Handle<LineRenderer> first = pm.ribbon();
    player->transform().SetPosition({0, 0, 50});
    // Called directly because FindPath is still locked at this point; AssignPath with two
    // transforms ignores the lock.
    pm.AssignPath(player->transform(), target->transform());
    EXPECT_FALSE(first);  // a fresh ribbon ...
    ASSERT_NE(pm.ribbon(), nullptr);
    EXPECT_EQ(pm.ribbon()->positions, before);  // ... through the same corners
    // The warning about a missing path belongs to the case with no earlier corners; here there is
    // still something to draw.
    EXPECT_TRUE(Warnings().empty());
}

TEST_F(PathTest, AShorterPathUnderTheGuideEndsItsRunWithTheTrailStopped) {
    PathManager& pm = Manager(true);
    pm.FindPath();
    const auto corners = pm.currentCorners();
    ASSERT_GE(corners.size(), 4u);  // start, round both ends of the wall, end
    // Run until the guide heads for the third corner.
    int frames = 0;
    while (Distance(guide->transform().position(), corners[1]) >= 1.0f && frames++ < 1000) Frames(1, kFrame);
    // One more frame lets the guide take the third corner, index 2, as its goal.
    Frames(1, kFrame);
    ASSERT_TRUE(pm.trail()->isEmitting());
    wall->SetActive(false);  // now a straight line of two corners: the guide's index is past its end
    Frames(2, kFrame);
    // Nothing has asked for a new path since the wall went, so the running guide itself has
    // refreshed it.
    EXPECT_EQ(pm.currentCorners().size(), 2u);
    EXPECT_FALSE(pm.trail()->isEmitting());
    const Vector3 rest = guide->transform().position();
    Frames(5, kFrame);
    EXPECT_EQ(guide->transform().position(), rest);
    EXPECT_TRUE(Problems().empty());
}

TEST_F(PathTest, AGuideOutlivingItsDestinationStopsWithItsTrail) {
    PathManager& pm = Manager(true);
    // At 1 unit per second the guide has covered about 3 units of more than 16 when the 3 s below
    // are over.
    pm.followSpeed = 1;  // still running when the fade ends
    pm.FindPath();
    Frames(300, kFrame);
    ASSERT_TRUE(pm.pathAllowed());
    ASSERT_TRUE(pm.trail()->isEmitting());
    target->SetActive(false);
    pm.FindPath();  // finds no destination: "No Path Found", and none left for the guide
    Frames(2, kFrame);
    // Only the failed FindPath reports a problem; the guide ends its run without a message.
    EXPECT_EQ(Problems(), std::vector<std::string>{"No Path Found"});
    EXPECT_FALSE(pm.trail()->isEmitting());
}

TEST_F(PathTest, MissingPlayerTargetOrNodesAreReportedAndDrawNothing) {
    PathManager& pm = Manager(false);
    const struct {
        const char* what;
        Object* removed;
        bool noArguments;
        std::string error;
    } cases[] = {
        {"no player", player, false, "No Player TAG Found"},
        {"no target", target, false, "No Path Found"},
        {"no nodes", nullptr, true, "PathManager on 'PathManager': AssignPath needs m_PlayerNode to be set"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        log_->Clear();
        // Switching the object off is enough to hide it from the lookup, and it can be restored
        // for the next case.
        if (c.removed) c.removed->SetActive(false);
        if (c.noArguments) pm.AssignPath();
        else pm.FindPath();
        EXPECT_EQ(Problems(), std::vector<std::string>{c.error});
        // A failed attempt must not take the lock. The cases also rely on this, since they follow
        // each other without waiting for a fade.
        EXPECT_TRUE(pm.pathAllowed());
        // The empty ribbon from the start is still there, so reading it is valid and shows that
        // nothing was drawn.
        EXPECT_EQ(pm.ribbon()->positionCount(), 0);
        if (c.removed) c.removed->SetActive(true);
    }
}

TEST_F(PathTest, AssignPathWithoutArgumentsUsesTheNodesAndLocksFindPath) {
    PathManager& pm = Manager(true);
    pm.m_PlayerNode = &player->transform();
    pm.m_TargetNode = &target->transform();
    pm.AssignPath();
    EXPECT_EQ(pm.currentCorners(), NavCorners({-8, 0, 0}));
    EXPECT_FALSE(pm.pathAllowed());
    // The trail is started although the guide object stays hidden, because this form does not
    // launch a guide run.
    EXPECT_TRUE(pm.trail()->isEmitting());
    EXPECT_FALSE(guide->activeSelf());  // no guide run from here
    EXPECT_EQ(PathManager::Instance().get(), &pm);
}

}  // namespace
}  // namespace interaction_testing
