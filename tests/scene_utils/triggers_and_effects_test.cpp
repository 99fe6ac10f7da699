// Trigger-volume relays on real trigger contacts, and the material and scale effects.

#include <gtest/gtest.h>

#include <memory>

#include "platform/core/time.h"
#include "platform/effects/line_renderer.h"
#include "platform/effects/material.h"
#include "platform/math/mathf.h"
#include "scene_utils/effects.h"
#include "scene_utils/trigger_relays.h"
#include "scene_utils_fixture.h"

namespace scene_utils_testing {
namespace {

// A trigger box 2 across at the origin.
template <class Relay>
Relay& Volume(Object& o) {
    auto& box = o.AddComponent<BoxCollider>();
    box.isTrigger = true;
    // The box reaches 1 from its centre and a Walker's box 0.25 from its own, so the two overlap
    // while their centres are less than 1.25 apart on each axis. The positions in the tests below
    // stay well clear of that border.
    box.size = {2, 2, 2};
    return o.AddComponent<Relay>();
}

TEST_F(SceneUtilsTest, LookAtTriggerTurnsItsLookersAndFiresOncePerMatchingTag) {
    Object& zone = Make("Bench zone");
    auto& relay = Volume<LookAtTrigger>(zone);
    // "Player" is listed twice on purpose, to show that the relay fires per matching entry and not
    // per collider.
    relay.TriggerTags = {"Player", "Untagged", "Player"};
    Object& lamp = Make("Lamp");
    relay.Looker = {&lamp.transform()};
    int entered = 0, left = 0;
    Count(relay.OnTriggerEnterEvent, entered);
    Count(relay.OnTriggerExitEvent, left);

    Object& npc = Walker("NPC", {0, 0, 5});
    Object& player = Walker("Player", {5, 0, 0});
    // A step with both walkers 5 units away settles the state "outside", so that the moves below
    // count as entering.
    Step();
    npc.transform().SetPosition({0.5f, 0, 0});
    Step();
    EXPECT_EQ(entered, 0) << "an object without a listed tag is ignored";
    // The player stands 0.5 higher than the lamp, so a lamp that also followed the height would
    // tilt. Without the height, the direction (0.8, 0.5, 0) becomes (1, 0, 0).
    player.transform().SetPosition({0.8f, 0.5f, 0});
    Step();
    EXPECT_EQ(entered, 2) << "a collider matching two entries fires twice";
    // Turned about the vertical axis only, facing +X where the player stands.
    EXPECT_NEAR(Distance(lamp.transform().forward(), {1, 0, 0}), 0, 1e-4f);
    player.transform().SetPosition({5, 0, 0});
    Step();
    // Leaving follows the same rule as entering, with one firing for each of the two matching
    // entries.
    EXPECT_EQ(left, 2);

    // The player is outside at this point, so the move below is a true entry; the count stays at 2
    // because there is nobody to turn.
    relay.Looker.clear();
    player.transform().SetPosition({0, 0, 0});
    Step();
    EXPECT_EQ(entered, 2) << "without lookers entering fires nothing";
}

TEST_F(SceneUtilsTest, MakeChildEventCarriesWhoeverStandsInsideWithoutMovingThem) {
    Object& platform = Make("Platform");
    platform.transform().SetPosition({10, 0, 0});
    auto& relay = Volume<MakeChildEvent>(platform);
    int entered = 0, left = 0;
    Count(relay.OnTriggerEnterEvent, entered);
    Count(relay.OnTriggerExitEvent, left);
    Object& player = Walker("Player", {0, 0, 0});
    Step();
    // Half a unit from the platform's centre, well inside the volume.
    player.transform().SetPosition({10.5f, 0, 0});
    Step();
    EXPECT_EQ(entered, 1);
    // The parent changes but the world position must not: the player stays at 10.5 and is from now
    // on held as an offset of 0.5 from the platform.
    EXPECT_EQ(player.transform().parent(), &platform.transform());
    EXPECT_NEAR(Distance(player.transform().position(), {10.5f, 0, 0}), 0, 1e-5f);
    // No physics step follows. The player moves along at once, purely because its transform is now
    // a child of the platform's.
    platform.transform().SetPosition({10, 0, 0.5f});
    EXPECT_NEAR(Distance(player.transform().position(), {10.5f, 0, 0.5f}), 0, 1e-5f) << "carried along";
    // Sets the world position even though the player still has a parent. The step then notices the
    // exit and detaches it, again without moving it.
    player.transform().SetPosition({20, 0, 0});
    Step();
    EXPECT_EQ(left, 1);
    EXPECT_EQ(player.transform().parent(), nullptr);
    EXPECT_NEAR(Distance(player.transform().position(), {20, 0, 0}), 0, 1e-5f);
}

TEST_F(SceneUtilsTest, ChangeMaterialReplacesOneSlotOfItsRenderer) {
    Object& o = Make("Screen");
    auto& renderer = o.AddComponent<LineRenderer>();
    auto off = std::make_shared<Material>();
    auto glow = std::make_shared<Material>();
    auto on = std::make_shared<Material>();
    renderer.SetSharedMaterials({off, glow});
    auto& change = o.AddComponent<ChangeMaterial>();
    // Slots count from 0, so this is the second of two and the first must stay as it was.
    change.materialIndex = 1;
    change.Change_Material(on);
    EXPECT_EQ(renderer.sharedMaterials(), (std::vector<std::shared_ptr<Material>>{off, on}));
    // One past the last slot: the list is not extended, and a single error names the index.
    change.materialIndex = 2;
    change.Change_Material(on);
    EXPECT_EQ(renderer.sharedMaterials().size(), 2u);
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_NE(Errors()[0].find("materialIndex 2"), std::string::npos) << Errors()[0];
}

TEST_F(SceneUtilsTest, TextureSwitcherTintsItsOwnCopyAtAFixedIntervalWhenTheRangeIsEmpty) {
    auto shared = std::make_shared<Material>();
    Object& sign = Make("Sign");
    auto& renderer = sign.AddComponent<LineRenderer>();
    // The sign starts on a material that others could share. Tinting must give the renderer a copy
    // of its own, or each user of the shared one would change colour.
    renderer.SetSharedMaterial(shared);
    auto& switcher = sign.AddComponent<TextureSwitcher>();
    switcher.TargetRendererMesh = &renderer;
    switcher.TexturesColors = {Color(1, 0, 0, 1), Color(0, 1, 0, 1), Color(0, 0, 1, 1)};
    switcher.Textures = {std::make_shared<Sprite>(), std::make_shared<Sprite>()};
    // Equal bounds leave no room for chance, so the interval is exactly 0.5 s, or 30 frames.
    switcher.MinTime = switcher.MaxTime = 0.5f;
    Frames(1);
    EXPECT_TRUE(renderer.ownsMaterial());
    EXPECT_FALSE(shared->HasProperty("_TintColor")) << "the shared material is left alone";
    EXPECT_TRUE(renderer.material().HasProperty("_TintColor"));
    EXPECT_NE(renderer.material().GetTexture("_MainTex"), nullptr);
    // Counted down by the frame time: a switch every 0.5 s, to the frame.
    std::vector<int> switchedAt;
    float last = switcher.secondsToNextSwitch();
    for (int frame = 0; frame < 200; ++frame) {
        Frames(1);
        // The countdown falls from frame to frame, so a rise means that it was reset and a switch
        // took place.
        if (switcher.secondsToNextSwitch() > last) switchedAt.push_back(frame);
        last = switcher.secondsToNextSwitch();
    }
    // 200 frames hold about six intervals of 30, so five switches are certain to fit.
    ASSERT_GE(switchedAt.size(), 5u);
    // The first interval may be off by one frame through rounding, but the later ones must equal
    // it exactly, which shows that the error does not build up.
    const int interval = switchedAt[1] - switchedAt[0];
    EXPECT_NEAR(interval, 30, 1);
    for (std::size_t i = 2; i < switchedAt.size(); ++i) EXPECT_EQ(switchedAt[i] - switchedAt[i - 1], interval);
}

TEST_F(SceneUtilsTest, PannerAndPulseFollowGameTime) {
    Object& belt = Make("Belt");
    auto& renderer = belt.AddComponent<LineRenderer>();
    auto& panner = belt.AddComponent<Panner>();
    panner.PanMat = &renderer;
    panner.Uspeed = 0.5f;
    panner.Vspeed = -2;
    Object& beacon = Make("Beacon");
    auto& pulse = beacon.AddComponent<LocalScalePulse>();
    pulse.pulseSpeed = 2;
    pulse.MaxScale = 0.5f;
    Object& still = Make("Still");
    // A pulse with no height must leave the scale at 1 instead of producing an invalid number.
    still.AddComponent<LocalScalePulse>().MaxScale = 0;
    for (int frame = 0; frame < 40; ++frame) {
        // 40 frames of 0.05 s make 2 s. The beacon's pulse goes up and down once in 0.5 s, so
        // about four full cycles are covered.
        Frames(1, 0.05f);
        // Read after the frame, so it is the time the components worked with in that frame.
        const auto t = static_cast<float>(Time::time());
        const Vector2 offset = renderer.material().GetTextureOffset("_MainTex");
        EXPECT_NEAR(offset.x, 0.5f * t, 1e-4f);
        // The offset is not wrapped into 0 to 1: at t = 0.6 it is -1.2.
        EXPECT_NEAR(offset.y, -2 * t, 1e-4f);
        const float s = beacon.transform().localScale().x;
        // At t = 0.3 the argument is 0.6, which PingPong reflects at 0.5 down to 0.4, giving a
        // scale of 1.4. The added 1 keeps the scale from falling below its normal size.
        EXPECT_NEAR(s, PingPong(t * 2, 0.5f) + 1, 1e-4f);
        EXPECT_GE(s, 1.0f);
        EXPECT_LE(s, 1.5f);
        EXPECT_EQ(still.transform().localScale(), Vector3(1, 1, 1));
    }
}

}  // namespace
}  // namespace scene_utils_testing
