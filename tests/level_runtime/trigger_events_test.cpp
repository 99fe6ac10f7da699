// Tagged trigger volumes that fire authored events (TriggerEvents).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "level_fixture.h"
#include "level_runtime/trigger_events.h"
#include "platform/ui/widgets.h"
#include "scene_utils/button_events.h"
#include "scene_utils/event_triggers.h"
#include "platform/core/transform.h"
#include "platform/physics/colliders.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"

namespace level_testing {
namespace {

// Puts one trigger zone at the origin, moves tagged bodies into and out of it and checks which
// events it raises. The zone's listeners write to `fired` and `conditionalHeard`, and the test
// reads both after each walk. A walk is two jumps of the transform with a 0.02 s frame after each;
// without the frame in the middle the body would never be seen inside.
class TriggerEventsTest : public LevelTest {
protected:
    TriggerEventsTest() {
        PhysicsWorld::Install(*engine_);
        scene = &engine_->world().CreateScene("Zones");
        Object& zoneObject = Make("Zone", {0, 0, 0});
        zoneObject.AddComponent<BoxCollider>().isTrigger = true;
        zone = &zoneObject.AddComponent<Orv::TriggerEvents>();
        zone->OnTriggerEnterEvent.AddListener([this] { fired.push_back("enter"); });
        zone->OnTriggerExitEvent.AddListener([this] { fired.push_back("exit"); });
        conditional = &zoneObject.AddComponent<ConditionalTriggerEvents>();
        conditional->OnTriggerEvent.AddListener([this] { ++conditionalHeard; });
        Object& button = Make("ActionButton", {0, 9, 0});
        zoneObject.AddComponent<Orv::ButtonEventsAssign>().Button = &button.AddComponent<Button>();
    }
    Object& Make(const std::string& name, Vector3 at) {
        auto o = std::make_unique<Object>(name);
        o->transform().SetPosition(at);
        return engine_->world().AddRoot(*scene, std::move(o));
    }
    Object& Walker(const std::string& tag) {
        // Starts five units out, away from the zone, so the first entry comes from the test's own
        // move.
        Object& o = Make("Walker " + tag, {5, 0, 0});
        o.SetTag(tag);
        o.AddComponent<BoxCollider>();
        // Kinematic, so neither gravity nor contacts move the body between the positions the test
        // sets.
        o.AddComponent<Rigidbody>().isKinematic = true;
        return o;
    }
    void WalkThrough(Object& walker) {
        walker.transform().SetPosition({0, 0, 0});
        Frames(1, 0.02f);
        walker.transform().SetPosition({5, 0, 0});
        Frames(1, 0.02f);
    }

    Orv::TriggerEvents* zone = nullptr;
    ConditionalTriggerEvents* conditional = nullptr;
    int conditionalHeard = 0;
    std::vector<std::string> fired;
};

TEST_F(TriggerEventsTest, TheDefaultTagHearsThePlayerOnlyAndNotifiesTheConditionalComponents) {
    WalkThrough(Walker("Untagged"));
    EXPECT_TRUE(fired.empty());
    // Wired only after the untagged walk, so the one call expected below can come only from the
    // player.
    zone->AddOnEnterConditionalEvent(conditional);
    Object& player = Walker("Player");
    Object& button = zone->gameObject().GetComponent<Orv::ButtonEventsAssign>()->Button->gameObject();
    player.transform().SetPosition({0, 0, 0});
    Frames(1, 0.02f);
    button.SetActive(true);  // offered while the player stands in the zone
    player.transform().SetPosition({5, 0, 0});
    Frames(1, 0.02f);
    EXPECT_FALSE(button.activeSelf()) << "walking out takes the button away";
    EXPECT_EQ(fired, (std::vector<std::string>{"enter", "exit"}));
    EXPECT_EQ(conditionalHeard, 1) << "only the enter side is wired";
    zone->RemoveOnEnterConditionalEvent();
    // The tag is listed twice on purpose, to show that matches are not merged into one event.
    zone->TriggerTags = {"Player", "Player"};  // each listed tag that matches fires
    WalkThrough(player);
    // The first walk left 2 entries; with two matching tags the second adds 2 enters and 2 exits,
    // which makes 6. The conditional count stays at 1 because its link was removed before this
    // walk.
    EXPECT_EQ(fired.size(), 6u);
    EXPECT_EQ(conditionalHeard, 1);
}

}  // namespace
}  // namespace level_testing
