// The world's lists of live components by type: kept by enable, disable,
// deactivation and destroys; type tests by registered type; hierarchy order.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine_fixture.h"
#include "platform/physics/colliders.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"

namespace engine::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;

// Not registered: its type tests take the slow path.
class TestBox : public Collider {
public:
    // The tests here never read this shape; a unit sphere at the object's position is enough of an
    // answer.
    WorldShape worldShape() const override { return WorldSphere{transform().position(), 1}; }
};

class LiveRegistersTest : public EngineTest {
protected:
    // GoogleTest builds a new fixture for each test, so registration runs before each body.
    // TestBox is left out on purpose.
    LiveRegistersTest() { RegisterPhysicsTypes(); }
    // Asks the world again on each call, so an expectation sees the list as it stands then, copied
    // into a vector the matchers can take.
    std::vector<Collider*> Colliders() {
        std::vector<Collider*> out;
        for (Collider* c : world().Live<Collider>()) out.push_back(c);
        return out;
    }
};

TEST_F(LiveRegistersTest, TheListFollowsEveryWayOfGoingLiveAndLeaving) {
    Object& a = Make("A");
    auto& box = a.AddComponent<BoxCollider>();
    EXPECT_THAT(Colliders(), ElementsAre(&box)) << "asked for late: what is live joins";
    Object& b = Make("B");
    auto& sphere = b.AddComponent<SphereCollider>();
    Object& child = Object::Create("Child", b.transform());
    auto& own = child.AddComponent<TestBox>();
    EXPECT_THAT(Colliders(), UnorderedElementsAre(&box, &sphere, &own)) << "subclasses, registered or not";

    box.SetEnabled(false);
    EXPECT_THAT(Colliders(), UnorderedElementsAre(&sphere, &own));
    // The box is already out through its own flag, so deactivating B has to remove both the sphere
    // and the TestBox on its child for the list to be empty.
    b.SetActive(false);
    EXPECT_THAT(Colliders(), ::testing::IsEmpty()) << "a deactivated parent takes its children out";
    b.SetActive(true);
    box.SetEnabled(true);
    EXPECT_THAT(Colliders(), UnorderedElementsAre(&box, &sphere, &own));
    world().DestroyImmediate(sphere);
    // The list is read only after FlushDestroys. Destroying the object must take its component out
    // as well.
    world().Destroy(child);
    world().FlushDestroys();
    EXPECT_THAT(Colliders(), ElementsAre(&box));
    Make("Inactive", false).AddComponent<CapsuleCollider>();
    EXPECT_THAT(Colliders(), ElementsAre(&box));
}

TEST_F(LiveRegistersTest, TypeTestsSeeTheWholeClassNotJustTheExactType) {
    Object& o = Make("O");
    auto& box = o.AddComponent<BoxCollider>();
    auto& own = o.AddComponent<TestBox>();
    auto& body = o.AddComponent<Rigidbody>();
    EXPECT_TRUE(World::Is<Collider>(box));
    EXPECT_TRUE(World::Is<Collider>(own));
    EXPECT_FALSE(World::Is<BoxCollider>(own));
    EXPECT_FALSE(World::Is<SphereCollider>(box));
    EXPECT_FALSE(World::Is<Collider>(body));
    // The cast to Component& hides the static type, so As has to find the class from the object
    // itself.
    EXPECT_EQ(World::As<Rigidbody>(static_cast<Component&>(body)), &body);
    EXPECT_EQ(box.attachedRigidbody(), &body);
}

TEST_F(LiveRegistersTest, HierarchyOrderIsDepthFirstWithComponentsBeforeChildren) {
    Object& first = Make("First");
    Object& second = Make("Second");
    // The lights are created in the order a, b, c, d, which differs from the expected c, d, b, a,
    // so a list kept in creation order would fail.
    auto& a = second.AddComponent<Light>();
    Object& child = Object::Create("Child", first.transform());
    auto& b = child.AddComponent<Light>();
    auto& c = first.AddComponent<Light>();
    auto& d = first.AddComponent<Light>();
    const auto order = [&] {
        std::vector<Light*> out;
        for (Light* l : world().LiveInHierarchyOrder<Light>()) out.push_back(l);
        return out;
    };
    EXPECT_THAT(order(), ElementsAre(&c, &d, &b, &a));
    EXPECT_EQ(Light::main(), &c);
    second.transform().SetSiblingIndex(0);
    EXPECT_THAT(order(), ElementsAre(&a, &c, &d, &b)) << "a sibling move reorders";
    EXPECT_EQ(Light::main(), &a);
    // Child becomes a root after Second and First, so b is still last, now as a root's light and
    // no longer as a descendant's.
    child.transform().SetParent(nullptr);
    EXPECT_THAT(order(), ElementsAre(&a, &c, &d, &b));
    c.SetEnabled(false);
    EXPECT_THAT(order(), ElementsAre(&a, &d, &b));
}

}  // namespace
}  // namespace engine::testing
