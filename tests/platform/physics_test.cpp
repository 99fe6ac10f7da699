// Colliders, ray casts, layer masks, trigger contacts, rigid bodies, the
// camera's screen rays and press events on colliders.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine_fixture.h"
#include "platform/core/time.h"
#include "platform/input/input_state.h"
#include "platform/math/mathf.h"
#include "platform/physics/camera_rays.h"
#include "platform/physics/physics.h"
#include "platform/physics/press_events.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/trigger_zone.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/widgets.h"

namespace engine::testing {
namespace {

using ::testing::UnorderedElementsAre;

// Writes what the engine tells it into a shared list.
class Recorder : public Component {
public:
    // Borrowed, not owned. Note writes through it without a null check, so it must be set before
    // the first event arrives; PhysicsTest::Record does that right after adding the component.
    std::vector<std::string>* out = nullptr;

protected:
    void OnMouseDown() override { Note("down"); }
    void OnMouseDrag() override { Note("drag"); }
    void OnMouseUp() override { Note("up"); }
    void OnTriggerEnter(Collider& other) override { Note("enter " + other.gameObject().name()); }
    void OnTriggerExit(Collider& other) override { Note("exit " + other.gameObject().name()); }

private:
    void Note(const std::string& what) { out->push_back(gameObject().name() + ": " + what); }
};

// Gives each test an engine with physics installed and a shared event list. The helpers are public
// because table rows call them through a PhysicsTest reference, and a derived test body may not
// reach protected members that way.
class PhysicsTest : public EngineTest {
public:
    PhysicsTest() { PhysicsWorld::Install(engine()); }
    using EngineTest::Make;

    // Places the object and adds the collider with its defaults before running shape, which can
    // therefore override scale, rotation, size or centre. The returned component belongs to its
    // object and is gone once that object is destroyed.
    template <class C>
    C& Collide(const std::string& name, Vector3 position, const std::function<void(Object&, C&)>& shape = {}) {
        Object& o = Make(name);
        o.transform().SetPosition(position);
        C& c = o.AddComponent<C>();
        if (shape) shape(o, c);
        return c;
    }
    Recorder& Record(Object& o) {
        Recorder& r = o.AddComponent<Recorder>();
        r.out = &heard;
        return r;
    }
    static Ray Forward(Vector3 from) { return Ray{from, {0, 0, 1}}; }
    static std::string HitName(const std::optional<RaycastHit>& hit) {
        return hit ? hit->collider->gameObject().name() : "nothing";
    }

    std::vector<std::string> heard;
};

// ---- ray casts against each shape ----

struct RayCase {
    const char* what;
    std::function<void(PhysicsTest&)> build;
    Ray ray;
    std::optional<float> distance;  // nothing: a miss
    // The outward unit normal at the hit. It is not compared for a miss, so such rows leave it
    // zero.
    Vector3 normal{0, 0, 0};
};

// The expected distances follow from the default shapes: a box of side 1, a sphere of radius 0.5,
// and a capsule of height 2 and radius 0.5 along Y. A box or sphere centred at z = 5 is thus hit
// at 4.5.
TEST_F(PhysicsTest, RaysHitEachShapeWithItsWorldPose) {
    using B = BoxCollider;
    using S = SphereCollider;
    using C = CapsuleCollider;
    // The grazed sphere sits 0.3 above the ray: sqrt(0.25 - 0.09) = 0.4, so the hit is at 5 - 0.4
    // = 4.6 and the normal is (0, -0.3, -0.4) / 0.5. The capsule cap works alike: its centre is at
    // y = 1.5, 0.4 below the ray, which leaves 0.3 and a hit at 4.7.
    const std::vector<RayCase> cases = {
        {"unit box", [](PhysicsTest& t) { t.Collide<B>("X", {0, 0, 5}); }, Forward({0, 0, 0}), 4.5f, {0, 0, -1}},
        {"box from the side", [](PhysicsTest& t) { t.Collide<B>("X", {3, 0, 0}); }, Ray{{0, 0, 0}, {1, 0, 0}}, 2.5f, {-1, 0, 0}},
        {"box with an offset centre",
         [](PhysicsTest& t) { t.Collide<B>("X", {0, 0, 5}, [](Object&, B& b) { b.center = {0, 0, 1}; }); },
         Forward({0, 0, 0}), 5.5f, {0, 0, -1}},
        {"box stretched along Y, turned onto Z",
         [](PhysicsTest& t) {
             // The scale acts on the object's own Y before the turn, so the long side ends up
             // along Z: half of 4 is 2, and 10 - 2 gives 8.
             t.Collide<B>("X", {0, 0, 10}, [](Object& o, B&) {
                 o.transform().SetLocalScale({1, 4, 1});
                 o.transform().SetEulerAngles({90, 0, 0});
             });
         },
         Forward({0, 0, 0}), 8.0f, {0, 0, -1}},
        {"box scaled by its parent",
         [](PhysicsTest& t) {
             Object& parent = t.Make("Parent");
             parent.transform().SetLocalScale({2, 2, 2});
             // The parent's scale doubles both the child's offset and its size: the centre lands
             // at z = 10 with a half side of 1, so the near face is at 9.
             Object& child = Object::Create("X", parent.transform());
             child.transform().SetLocalPosition({0, 0, 5});
             child.AddComponent<B>();
         },
         Forward({0, 0, 0}), 9.0f, {0, 0, -1}},
        {"ray starting inside a box", [](PhysicsTest& t) { t.Collide<B>("X", {0, 0, 0}, [](Object&, B& b) { b.size = {4, 4, 4}; }); },
         Forward({0, 0, 0}), std::nullopt},
        {"box beyond the distance", [](PhysicsTest& t) { t.Collide<B>("X", {0, 0, 200}); }, Forward({0, 0, 0}), std::nullopt},
        {"box passed by", [](PhysicsTest& t) { t.Collide<B>("X", {0.6f, 0, 5}); }, Forward({0, 0, 0}), std::nullopt},
        {"sphere", [](PhysicsTest& t) { t.Collide<S>("X", {0, 0, 5}); }, Forward({0, 0, 0}), 4.5f, {0, 0, -1}},
        {"sphere takes its largest scale",
         [](PhysicsTest& t) { t.Collide<S>("X", {0, 0, 5}, [](Object& o, S&) { o.transform().SetLocalScale({1, 6, 1}); }); },
         Forward({0, 0, 0}), 2.0f, {0, 0, -1}},
        {"sphere grazed off centre", [](PhysicsTest& t) { t.Collide<S>("X", {0, 0.3f, 5}); }, Forward({0, 0, 0}), 4.6f, {0, -0.6f, -0.8f}},
        {"sphere missed", [](PhysicsTest& t) { t.Collide<S>("X", {0, 0.51f, 5}); }, Forward({0, 0, 0}), std::nullopt},
        {"capsule side",
         [](PhysicsTest& t) { t.Collide<C>("X", {0, 0, 5}, [](Object&, C& c) { c.height = 4; }); },
         Forward({0, 1.4f, 0}), 4.5f, {0, 0, -1}},
        {"capsule cap",
         [](PhysicsTest& t) { t.Collide<C>("X", {0, 0, 5}, [](Object&, C& c) { c.height = 4; }); },
         Forward({0, 1.9f, 0}), 4.7f, {0, 0.8f, -0.6f}},
        {"capsule above its cap",
         [](PhysicsTest& t) { t.Collide<C>("X", {0, 0, 5}, [](Object&, C& c) { c.height = 4; }); },
         Forward({0, 2.01f, 0}), std::nullopt},
        {"capsule along the ray",
         [](PhysicsTest& t) { t.Collide<C>("X", {0, 0, 10}, [](Object&, C& c) { c.height = 4; c.direction = 2; }); },
         Forward({0, 0, 0}), 8.0f, {0, 0, -1}},
        {"capsule turned onto the ray",
         [](PhysicsTest& t) {
             // Height 4 includes the caps, so the half length is 2, and turning Y onto Z gives the
             // same 10 - 2 = 8 as direction = 2.
             t.Collide<C>("X", {0, 0, 10}, [](Object& o, C& c) {
                 c.height = 4;
                 o.transform().SetEulerAngles({90, 0, 0});
             });
         },
         Forward({0, 0, 0}), 8.0f, {0, 0, -1}},
        {"capsule scaled along its axis",
         [](PhysicsTest& t) {
             t.Collide<C>("X", {0, 0, 10}, [](Object& o, C& c) {
                 c.direction = 2;
                 o.transform().SetLocalScale({1, 1, 3});  // height 2 becomes 6; the radius stays 0.5
             });
         },
         Forward({0, 0, 0}), 7.0f, {0, 0, -1}},
    };
    for (const RayCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Every row gets a scene of its own, so a collider from the row before cannot be hit by
        // this ray.
        Scene& scene = world().CreateScene(c.what);
        world().SetActiveScene(scene);
        Scene* previous = scene_;
        // Points the fixture at the row's scene during the build and the cast; the old pointer is
        // put back below because this scene is unloaded.
        scene_ = &scene;
        c.build(*this);
        // The limit of 100 is what makes the box at z = 200 a miss, as its near face is at 199.5.
        const auto hit = Physics::Raycast(c.ray, 100.0f);
        ASSERT_EQ(hit.has_value(), c.distance.has_value());
        if (hit) {
            EXPECT_NEAR(hit->distance, *c.distance, 1e-4f);
            EXPECT_NEAR(glm::length(hit->normal - c.normal), 0.0f, 1e-4f);
            EXPECT_NEAR(glm::length(hit->point - c.ray.GetPoint(*c.distance)), 0.0f, 1e-4f);
        }
        world().UnloadScene(scene);
        scene_ = previous;
    }
}

// ---- nearest hit, masks and triggers ----

TEST_F(PhysicsTest, NearestHitHonoursLayerMasksAndTriggerSettings) {
    // Four boxes on one line, with near faces at 1.5, 2.5, 4.5 and 6.5. The nearest is created
    // last, so creation order cannot produce the expected results.
    Collide<BoxCollider>("Near", {0, 0, 3}).gameObject().SetLayer(8);
    Collide<BoxCollider>("Trigger", {0, 0, 5}).isTrigger = true;
    Collide<BoxCollider>("Far", {0, 0, 7});
    Collide<BoxCollider>("Hidden", {0, 0, 2}).gameObject().SetLayer(LayerMask::kIgnoreRaycast);
    const LayerMask no8{LayerMask::DefaultRaycastLayers().value & ~(1u << 8)};
    const Ray ray = Forward({0, 0, 0});
    struct Case {
        LayerMask mask;
        QueryTriggerInteraction triggers;
        bool globalHitsTriggers;
        const char* expected;
    };
    // An explicit Ignore or Collide wins over the global setting, which counts only for UseGlobal.
    // With no8 and the global off, Near is masked out and Trigger is skipped, which leaves Far;
    // with Collide the same mask finds Trigger again.
    const Case cases[] = {
        {LayerMask::DefaultRaycastLayers(), QueryTriggerInteraction::UseGlobal, true, "Near"},
        {no8, QueryTriggerInteraction::UseGlobal, true, "Trigger"},
        {no8, QueryTriggerInteraction::Ignore, true, "Far"},
        {no8, QueryTriggerInteraction::UseGlobal, false, "Far"},
        {no8, QueryTriggerInteraction::Collide, false, "Trigger"},
        {LayerMask::Everything(), QueryTriggerInteraction::UseGlobal, true, "Hidden"},
        {LayerMask::Of({8}), QueryTriggerInteraction::UseGlobal, true, "Near"},
        {LayerMask::Nothing(), QueryTriggerInteraction::UseGlobal, true, "nothing"},
    };
    for (const Case& c : cases) {
        Physics::SetQueriesHitTriggers(c.globalHitsTriggers);
        EXPECT_EQ(HitName(Physics::Raycast(ray, kInfinity, c.mask, c.triggers)), c.expected)
            << "mask " << std::hex << c.mask.value << " triggers " << static_cast<int>(c.triggers);
    }
    // RaycastAll below passes no trigger mode and still expects Trigger, so the global setting has
    // to be on again.
    Physics::SetQueriesHitTriggers(true);

    std::vector<std::string> all;
    for (const RaycastHit& h : Physics::RaycastAll(ray, kInfinity, LayerMask::Everything()))
        all.push_back(h.collider->gameObject().name());
    EXPECT_EQ(all, (std::vector<std::string>{"Hidden", "Near", "Trigger", "Far"}));

    world().Find("Near")->SetActive(false);
    world().Find("Trigger")->GetComponent<BoxCollider>()->SetEnabled(false);
    EXPECT_EQ(HitName(Physics::Raycast(ray)), "Far") << "inactive objects and disabled colliders are not hit";
}

TEST(LayerMaskTest, NamesAndMasks) {
    EXPECT_EQ(LayerMask::NameToLayer("Ignore Raycast"), 2);
    EXPECT_EQ(LayerMask::NameToLayer("UI"), 5);
    EXPECT_EQ(LayerMask::NameToLayer("Nope"), -1);
    EXPECT_EQ(LayerMask::NameToLayer(""), -1) << "unnamed layers are not found by an empty name";
    EXPECT_EQ(LayerMask::LayerToName(4), "Water");
    EXPECT_EQ(LayerMask::LayerToName(40), "");
    // Default is bit 0 and Water bit 4, which makes 17; the unknown name adds no bit.
    EXPECT_EQ(LayerMask::GetMask({"Default", "Water", "Nope"}).value, 0b10001u);
    EXPECT_FALSE(LayerMask::DefaultRaycastLayers().Contains(2));
    EXPECT_TRUE(LayerMask::DefaultRaycastLayers().Contains(31));
    EXPECT_FALSE(LayerMask::Everything().Contains(32));
}

// ---- trigger contacts ----

TEST_F(PhysicsTest, TriggerContactsBeginAndEndOnBothSides) {
    // The zone has radius 0.5 and the part a half side of 0.5, so they meet while the part's x is
    // below 1: at 0.8 its face is at 0.3, at 1.1 it is at 0.6.
    SphereCollider& zone = Collide<SphereCollider>("Zone", {0, 0, 0});
    zone.isTrigger = true;
    Record(zone.gameObject());
    BoxCollider& part = Collide<BoxCollider>("Part", {5, 0, 0});
    // A contact needs a body on at least one side. A kinematic one supplies it without gravity or
    // velocity moving the part between steps.
    part.gameObject().AddComponent<Rigidbody>().isKinematic = true;
    Record(part.gameObject());
    BoxCollider& loose = Collide<BoxCollider>("Loose", {0, 0, 0.2f});  // no body: never reported
    Record(loose.gameObject());

    // Clears the list, runs one frame and returns a copy of what was heard, so each check sees the
    // events of a single step.
    const auto step = [&] {
        heard.clear();
        Frames(1, 0.02f);
        return heard;
    };
    EXPECT_TRUE(step().empty());
    part.transform().SetPosition({0.8f, 0, 0});
    EXPECT_THAT(step(), UnorderedElementsAre("Zone: enter Part", "Part: enter Zone"));
    EXPECT_TRUE(step().empty()) << "staying inside reports nothing";
    part.transform().SetPosition({1.1f, 0, 0});
    EXPECT_THAT(step(), UnorderedElementsAre("Zone: exit Part", "Part: exit Zone"));
    part.transform().SetPosition({0, 0, 0});
    EXPECT_THAT(step(), UnorderedElementsAre("Zone: enter Part", "Part: enter Zone"));
    part.SetEnabled(false);
    EXPECT_THAT(step(), UnorderedElementsAre("Zone: exit Part", "Part: exit Zone")) << "a collider switched off leaves";
    part.SetEnabled(true);
    // Uses up the enter events of the collider coming back, so the next step holds only what the
    // deactivation causes.
    step();
    part.gameObject().SetActive(false);
    EXPECT_EQ(step(), (std::vector<std::string>{"Zone: exit Part"})) << "an inactive object hears nothing";
    world().DestroyImmediate(zone.gameObject());
    EXPECT_TRUE(step().empty());
}

TEST_F(PhysicsTest, PartsOfOneBodyNeverTouchEachOtherButTwoTriggersDo) {
    BoxCollider& body = Collide<BoxCollider>("Body", {0, 0, 0});
    body.gameObject().AddComponent<Rigidbody>().isKinematic = true;
    Object& sensor = Object::Create("Sensor", body.transform());
    sensor.AddComponent<SphereCollider>().isTrigger = true;  // on the body through its parent
    Record(body.gameObject());
    Record(sensor);
    Frames(1, 0.02f);
    EXPECT_TRUE(heard.empty());
    // Field has no body, but Body and Sensor both count as having one, so each forms its own
    // contact with Field. Field and Sensor are both triggers and still notice each other, which
    // makes two contacts and four notes.
    SphereCollider& field = Collide<SphereCollider>("Field", {0.5f, 0, 0});
    field.isTrigger = true;
    Record(field.gameObject());
    Frames(1, 0.02f);
    EXPECT_THAT(heard, UnorderedElementsAre("Field: enter Body", "Body: enter Field", "Field: enter Sensor",
                                            "Sensor: enter Field"));
}

TEST_F(PhysicsTest, ATriggerZoneFiresForItsTagOnly) {
    SphereCollider& zone = Collide<SphereCollider>("Slot", {0, 0, 0});
    zone.isTrigger = true;
    TriggerZone& relay = zone.gameObject().AddComponent<TriggerZone>();
    relay.tag = "Part";
    relay.onEnter.AddListener([this] { heard.push_back("in"); });
    relay.onExit.AddListener([this] { heard.push_back("out"); });
    // The object tagged Untagged goes through first and must leave no note; Part then gives one in
    // and one out. A frame runs after each move, because contacts are noticed only in a step.
    for (const char* tag : {"Untagged", "Part"}) {
        BoxCollider& part = Collide<BoxCollider>(tag, {0, 0, 0});
        part.gameObject().SetTag(tag);
        part.gameObject().AddComponent<Rigidbody>().isKinematic = true;
        Frames(1, 0.02f);
        part.transform().SetPosition({5, 0, 0});
        Frames(1, 0.02f);
    }
    EXPECT_EQ(heard, (std::vector<std::string>{"in", "out"}));
}

TEST_F(PhysicsTest, TriggerOverlapsBetweenShapes) {
    // A trigger box turned 45 degrees, touched by shapes from the side.
    struct Case {
        const char* what;
        std::function<Collider&(PhysicsTest&)> make;
        bool touches;
    };
    // A shape reaching 0.5 to the left touches the zone's corner from x = 1.2, where it ends at
    // 0.7, but not from 1.25, where it ends at 0.75. An unturned zone would end at 0.5 and fail
    // the touching rows.
    const Case cases[] = {
        {"box at the corner", [](PhysicsTest& t) -> Collider& { return t.Collide<BoxCollider>("P", {1.2f, 0, 0}); }, true},
        {"box beyond the corner", [](PhysicsTest& t) -> Collider& { return t.Collide<BoxCollider>("P", {1.25f, 0, 0}); }, false},
        {"sphere at the corner", [](PhysicsTest& t) -> Collider& { return t.Collide<SphereCollider>("P", {1.2f, 0, 0}); }, true},
        {"sphere beyond the corner", [](PhysicsTest& t) -> Collider& { return t.Collide<SphereCollider>("P", {1.25f, 0, 0}); }, false},
        {"capsule lying across",
         [](PhysicsTest& t) -> Collider& {
             // Lying along X, its lowest line is at y = 0.95 - 0.5 = 0.45, just under the zone's
             // top at 0.5.
             return t.Collide<CapsuleCollider>("P", {0.3f, 0.95f, 0}, [](Object&, CapsuleCollider& c) { c.direction = 0; });
         },
         true},
        {"capsule standing apart",
         [](PhysicsTest& t) -> Collider& { return t.Collide<CapsuleCollider>("P", {1.3f, 0, 0}); }, false},
    };
    BoxCollider& zone = Collide<BoxCollider>("Zone", {0, 0, 0});
    zone.isTrigger = true;
    zone.transform().SetEulerAngles({0, 45, 0});  // the corner reaches x = 0.707
    Record(zone.gameObject());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Collider& p = c.make(*this);
        p.gameObject().AddComponent<Rigidbody>().isKinematic = true;
        heard.clear();
        Frames(1, 0.02f);
        EXPECT_EQ(!heard.empty(), c.touches);
        world().DestroyImmediate(p.gameObject());
        // Runs a frame without the part, so that its contact is over before the next shape
        // arrives.
        Frames(1, 0.02f);
    }
}

// ---- rigid bodies ----

TEST_F(PhysicsTest, RigidBodiesFallMoveAndFreeze) {
    struct Case {
        const char* what;
        bool kinematic;
        bool gravity;
        Vector3 velocity;
        int constraints;
        Vector3 after;  // position after one second of 0.02 s steps
    };
    // 50 steps of semi-implicit Euler under 9.81: y = -9.81 * 0.02^2 * (50 * 51 / 2).
    const float fall = -9.81f * 0.0004f * 1275.0f;
    // The fall comes to about -5.003, not the -4.905 of exact free fall, because each step updates
    // the velocity before the position. Moving first would give about -4.807, far outside the
    // tolerance of 0.001.
    const Case cases[] = {
        {"falls", false, true, {0, 0, 0}, kFreezeNone, {0, fall, 0}},
        {"kinematic stays", true, true, {3, 0, 0}, kFreezeNone, {0, 0, 0}},
        {"no gravity glides", false, false, {3, 0, 1}, kFreezeNone, {3, 0, 1}},
        {"frozen height", false, true, {3, 0, 0}, kFreezePositionY, {3, 0, 0}},
        {"all frozen", false, true, {3, 4, 5}, kFreezePosition, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Object& o = Make(c.what);
        auto& body = o.AddComponent<Rigidbody>();
        body.isKinematic = c.kinematic;
        body.useGravity = c.gravity;
        body.velocity = c.velocity;
        body.constraints = c.constraints;
        Frames(50, 0.02f);
        EXPECT_NEAR(glm::length(o.transform().position() - c.after), 0.0f, 1e-3f);
        world().DestroyImmediate(o);
    }
}

TEST_F(PhysicsTest, GravityIsAnEngineSettingAndTimeScaleZeroStopsBodies) {
    EXPECT_EQ(Physics::gravity(), Vector3(0, -9.81f, 0));
    Physics::SetGravity({2, 0, 0});
    Object& o = Make("Drifter");
    // A body left at its defaults takes part in gravity, so one step gives a velocity of 2 * 0.02
    // = 0.04 and a move of 0.04 * 0.02 = 0.0008.
    o.AddComponent<Rigidbody>();
    Frames(1, 0.02f);
    EXPECT_NEAR(o.transform().position().x, 2 * 0.02f * 0.02f, 1e-7f);
    // The body still has its speed of 0.04 here, so an unchanged position after ten frames shows
    // that movement stops, not just gravity.
    Time::SetTimeScale(0);
    const Vector3 held = o.transform().position();
    Frames(10, 0.02f);
    EXPECT_EQ(o.transform().position(), held);
}

TEST_F(PhysicsTest, FrozenRotationAxesDoNotTurn) {
    Object& o = Make("Spinner");
    auto& body = o.AddComponent<Rigidbody>();
    body.useGravity = false;
    body.angularVelocity = {0, kPi / 2, kPi};  // a quarter turn a second about Y, half about Z
    body.constraints = kFreezeRotationZ;
    Frames(50, 0.02f);
    const Vector3 e = o.transform().eulerAngles();
    // Fifty steps make one second, so the Y rate alone turns the object by 90 degrees. Whole
    // rotations are compared because one turn can have several sets of Euler angles.
    EXPECT_NEAR(Angle(o.transform().rotation(), AngleAxis(90, {0, 1, 0})), 0.0f, 0.05f) << e.x << " " << e.y << " " << e.z;
}

// ---- the camera's screen rays ----

TEST_F(PhysicsTest, ScreenAndWorldPointsRoundTripThroughATurnedCamera) {
    for (bool orthographic : {false, true}) {
        SCOPED_TRACE(orthographic ? "orthographic" : "perspective");
        Object& o = Make("Cam");
        o.transform().SetPosition({1, 2, -3});
        o.transform().SetEulerAngles({20, -30, 5});
        Camera& cam = o.AddComponent<Camera>();
        cam.orthographic = orthographic;
        const Vector2 screen{1280, 720};
        for (const Vector3 world : {Vector3(0, 0, 0), Vector3(4, -1, 7), Vector3(-2, 3, 1)}) {
            // The result carries the depth in front of the camera in z, which lets
            // ScreenToWorldPoint find the same point again; x and y alone only fix a ray.
            const Vector3 s = WorldToScreenPointUnclipped(cam, world, screen);
            EXPECT_NEAR(glm::length(ScreenToWorldPoint(cam, s, screen) - world), 0.0f, 1e-3f);
            if (const auto clipped = cam.WorldToScreenPoint(world, screen)) {
                EXPECT_NEAR(glm::length(*clipped - s), 0.0f, 1e-2f) << "agrees with the renderer's projection";
            }
        }
        const Vector3 ahead = ViewportToWorldPoint(cam, {0.5f, 0.5f, 10}, screen);
        EXPECT_NEAR(glm::length(ahead - (o.transform().position() + o.transform().forward() * 10.0f)), 0.0f, 1e-4f);
        const Ray centre = ScreenPointToRay(cam, {640, 360}, screen);
        EXPECT_NEAR(glm::length(centre.direction - o.transform().forward()), 0.0f, 1e-5f);
        const Ray corner = ScreenPointToRay(cam, {0, 720}, screen);
        const Vector3 far = ViewportToWorldPoint(cam, {0, 1, 50}, screen);
        // The cross product of two parallel unit vectors is zero. Measuring from the ray's own
        // origin makes this hold for the orthographic camera too, whose rays do not share one
        // starting point.
        EXPECT_NEAR(glm::length(glm::cross(corner.direction, glm::normalize(far - corner.origin))), 0.0f, 1e-4f)
            << "the ray passes through the same screen point further out";
        world().DestroyImmediate(o);
    }
    Object& o = Make("Cam");
    Camera& cam = o.AddComponent<Camera>();
    // A camera left at its default pose looks along +Z from the origin, so z = -5 is behind it.
    // The unclipped projection reports a negative depth instead of refusing, and the way back must
    // accept it.
    const Vector3 behind = WorldToScreenPointUnclipped(cam, {1, 1, -5}, {1280, 720});
    EXPECT_LT(behind.z, 0.0f);
    EXPECT_NEAR(glm::length(ScreenToWorldPoint(cam, behind, {1280, 720}) - Vector3(1, 1, -5)), 0.0f, 1e-4f);
}

// ---- press events on colliders ----

class ColliderPressTest : public PhysicsTest {
public:
    // The camera at z = -10 looks along +Z at the target in the origin, so the ray through the
    // screen centre meets the target's near face, 9.5 units from the camera.
    ColliderPressTest() {
        Object& cam = Make("Camera");
        cam.transform().SetPosition({0, 0, -10});
        cam.AddComponent<Camera>();
        target = &Collide<BoxCollider>("Target", {0, 0, 0}).gameObject();
        Record(*target);
    }
    // The input is given first and then a frame runs, because press events are sent during the
    // frame. Each of these helpers advances exactly one frame, which the drag counts depend on.
    void Press(Vector2 at) { engine().input().PointerDown(at); Frames(1); }
    void Move(Vector2 to) { engine().input().PointerMove(to); Frames(1); }
    void Release(Vector2 at) { engine().input().PointerUp(at); Frames(1); }

    Object* target = nullptr;
    const Vector2 centre{640, 360};
};

TEST_F(ColliderPressTest, APressOnAColliderBeginsDragsEveryFrameAndEndsOnTheSameObject) {
    Press(centre);
    EXPECT_EQ(ColliderPresses::Of(engine())->pressed(), target);
    Frames(1);                  // held still: still a drag
    Move({10, 10});             // off the object: still its press
    Release({10, 10});
    // Four frames give four notes: the press frame brings down without a drag, the two frames in
    // between bring a drag each, and the release frame brings up without a drag.
    EXPECT_EQ(heard, (std::vector<std::string>{"Target: down", "Target: drag", "Target: drag", "Target: up"}));
    EXPECT_EQ(ColliderPresses::Of(engine())->pressed(), nullptr);
    heard.clear();
    Press({10, 10});
    Release({10, 10});
    EXPECT_TRUE(heard.empty()) << "a press that begins beside the object is not its press";
}

TEST_F(ColliderPressTest, TheNearestColliderTakesThePressAndTriggersCountUnlessSwitchedOff) {
    // On the centre ray the sphere's surface is 7.5 from the camera and the box's face 9.5, so
    // Front covers Target.
    SphereCollider& front = Collide<SphereCollider>("Front", {0, 0, -2});
    front.isTrigger = true;
    Record(front.gameObject());
    Press(centre);
    Release(centre);
    EXPECT_EQ(heard, (std::vector<std::string>{"Front: down", "Front: up"}));
    heard.clear();
    Physics::SetQueriesHitTriggers(false);
    Press(centre);
    Release(centre);
    EXPECT_EQ(heard, (std::vector<std::string>{"Target: down", "Target: up"}));
}

TEST_F(ColliderPressTest, APressAWidgetTakesNeverReachesTheColliderBehind) {
    Object& canvas = Make("Canvas");
    canvas.AddComponent<RectTransform>();
    canvas.AddComponent<Canvas>();
    Object& button = Object::Create("Button", canvas.transform());
    auto& rt = button.AddComponent<RectTransform>();
    rt.anchorMin = rt.anchorMax = {0, 0};
    rt.anchoredPosition = centre;
    rt.sizeDelta = {100, 100};
    // An Image alone is enough to take the press; no click handler is needed.
    button.AddComponent<Image>();
    Press(centre);
    Release(centre);
    EXPECT_TRUE(heard.empty());
}

TEST_F(ColliderPressTest, AFaultInOneHandlerIsReportedAndTheOthersStillHear) {
    struct Faulty : Component {
    protected:
        void OnMouseDown() override { throw EngineError("bent"); }
    };
    // The Recorder is already on the same object, so both handlers belong to one press. Hearing up
    // afterwards shows that the fault left the press itself alive.
    target->AddComponent<Faulty>();
    Press(centre);
    Release(centre);
    EXPECT_EQ(heard, (std::vector<std::string>{"Target: down", "Target: up"}));
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_NE(Errors()[0].find("bent"), std::string::npos);
    EXPECT_NE(Errors()[0].find("OnMouseDown"), std::string::npos);
}

TEST_F(ColliderPressTest, AnObjectDestroyedWhileHeldEndsThePressQuietly) {
    Press(centre);
    // The target pointer dangles from here on, so nothing below may read it. The press must let go
    // of the object without sending a drag or an up.
    world().DestroyImmediate(*target);
    Frames(1);
    Release(centre);
    EXPECT_EQ(heard, (std::vector<std::string>{"Target: down"}));
    EXPECT_TRUE(Errors().empty());
}

}  // namespace
}  // namespace engine::testing
