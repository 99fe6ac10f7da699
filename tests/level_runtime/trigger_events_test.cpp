// Tagged trigger volumes that fire authored events (TriggerEvents).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "level_fixture.h"
#include "level_runtime/trigger_events.h"
#include "platform/core/transform.h"
#include "platform/physics/colliders.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"

namespace level_testing {
namespace {

// Stands in for a conditional-trigger component: counts its OnEvent calls.
class ConditionalProbe : public Component {
public:
    int heard = 0;
    void OnEvent() { ++heard; }
    static void Bind(TypeBuilder<ConditionalProbe>& t) { t.op("OnEvent", &ConditionalProbe::OnEvent); }
};

class TriggerEventsTest : public LevelTest {
protected:
    TriggerEventsTest() {
        Registry::Global().Add<ConditionalProbe>("Test::ConditionalProbe");
        PhysicsWorld::Install(*engine_);
        scene = &engine_->world().CreateScene("Zones");
        Object& zoneObject = Make("Zone", {0, 0, 0});
        zoneObject.AddComponent<BoxCollider>().isTrigger = true;
        zone = &zoneObject.AddComponent<Orv::TriggerEvents>();
        zone->OnTriggerEnterEvent.AddListener([this] { fired.push_back("enter"); });
        zone->OnTriggerExitEvent.AddListener([this] { fired.push_back("exit"); });
        conditional = &zoneObject.AddComponent<ConditionalProbe>();
    }
    Object& Make(const std::string& name, Vector3 at) {
        auto o = std::make_unique<Object>(name);
        o->transform().SetPosition(at);
        return engine_->world().AddRoot(*scene, std::move(o));
    }
    Object& Walker(const std::string& tag) {
        Object& o = Make("Walker " + tag, {5, 0, 0});
        o.SetTag(tag);
        o.AddComponent<BoxCollider>();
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
    ConditionalProbe* conditional = nullptr;
    std::vector<std::string> fired;
};

TEST_F(TriggerEventsTest, TheDefaultTagHearsThePlayerOnlyAndNotifiesTheConditionalComponents) {
    WalkThrough(Walker("Untagged"));
    EXPECT_TRUE(fired.empty());
    zone->AddOnEnterConditionalEvent(conditional);
    Object& player = Walker("Player");
    WalkThrough(player);
    EXPECT_EQ(fired, (std::vector<std::string>{"enter", "exit"}));
    EXPECT_EQ(conditional->heard, 1) << "only the enter side is wired";
    zone->RemoveOnEnterConditionalEvent();
    zone->TriggerTags = {"Player", "Player"};  // each listed tag that matches fires
    WalkThrough(player);
    EXPECT_EQ(fired.size(), 6u);
    EXPECT_EQ(conditional->heard, 1);
}

}  // namespace
}  // namespace level_testing
