/*
 * Checks copying of object trees in three settings: detached through CloneDetached, into a running
 * world through Instantiate, and from JSON files through InstantiateTemplate. The test components
 * hold handles, a handle list and an event list, so a test can see whether a reference was moved
 * to the copy or kept on an outside object. They also note when, where and under which parent they
 * woke, which shows that a clone is placed before its Awake runs. The component types must be in
 * the global registry before a clone is made, which the fixtures see to in SetUp.
 */
#include <stdlib.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/builtin_types.h"
#include "platform/core/engine.h"
#include "platform/core/event_list.h"
#include "platform/core/instantiate.h"
#include "platform/core/object.h"
#include "platform/core/registry.h"
#include "platform/core/scene.h"
#include "platform/core/scene_builder.h"
#include "platform/core/world.h"
#include "platform/math/mathf.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Has a field for the kinds of data a clone must handle: a plain value, handles to an object, a
// component and a transform, a list of handles, and an event list whose entries have targets of
// their own.
class Part : public Component {
public:
    int value = 0;
    Handle<Object> target;
    Handle<Part> peer;
    Handle<Transform> pivot;
    std::vector<Handle<Object>> list;
    EventList onHit;

    // Where and how the clone woke.
    int awakes = 0;
    std::string awokeUnder;
    Vector3 awokeAt{0, 0, 0};

    // The bound fields are what cloning copies and what a template's "fields" block can set. A new
    // field that clones should carry needs an entry here.
    static void Bind(TypeBuilder<Part>& t) {
        t.field("value", &Part::value)
            .field("target", &Part::target)
            .field("peer", &Part::peer)
            .field("pivot", &Part::pivot)
            .field("list", &Part::list)
            .field("onHit", &Part::onHit);
    }

protected:
    void Awake() override {
        ++awakes;
        // Null for a root, which is recorded as an empty name. Parent and world position are taken
        // at the moment of waking, so placing the object afterwards would not hide a wrong start.
        const Transform* parent = transform().parent();
        awokeUnder = parent ? parent->gameObject().name() : "";
        awokeAt = transform().position();
    }
};

// A type registered with .base<Part>(): the clone copies the base's fields too.
class Bolt : public Part {
public:
    float torque = 0;
    static void Bind(TypeBuilder<Bolt>& t) { t.base<Part>().field("torque", &Bolt::torque); }
};

// Left out of RegisterTestTypes, so a tree that holds one cannot be cloned.
class Unregistered : public Component {};

// Runs before each test that uses these fixtures, while the global registry outlives them, so
// adding the same type again must be harmless. The names given here are the ones the JSON
// templates use.
void RegisterTestTypes() {
    RegisterEngineTypes();
    Registry::Global().Add<Part>("CloneTest::Part");
    Registry::Global().Add<Bolt>("CloneTest::Bolt");
}

// The path starts below the root: from Screw, the tip is "Head/Tip". Inactive objects are found
// too. A missing one throws, which gtest reports as a failed test, so callers can use the
// reference without a check.
Object& At(const Object& root, std::string_view path) {
    Transform* t = root.transform().Find(path);
    if (!t) throw std::runtime_error("no object at " + std::string(path));
    return t->gameObject();
}

template <class T>
T& Get(const Object& o) {
    T* c = o.GetComponent<T>();
    if (!c) throw std::runtime_error("missing component on " + o.Path());
    return *c;
}

// Puts each error on its own indented line for a failure message. An empty list gives an empty
// string.
std::string Lines(const std::vector<std::string>& errors) {
    std::string out;
    for (const auto& e : errors) out += "  " + e + "\n";
    return out;
}

// Screw (Bolt) / Head (inactive, Part disabled) / Tip, and an Outside object
// the tree refers to without owning it.
struct Machine {
    std::unique_ptr<Object> screw = std::make_unique<Object>("Screw");
    std::unique_ptr<Object> outside = std::make_unique<Object>("Outside");
    // The tree under screw owns these objects and components, so the references are good just as
    // long as screw is. Members are initialised in declaration order, so screw must stay above
    // head, and head above tip and headPart.
    Object& head = Object::Create("Head", screw->transform());
    Object& tip = Object::Create("Tip", head.transform());
    Bolt& bolt = screw->AddComponent<Bolt>();
    Part& headPart = head.AddComponent<Part>();

    Machine() {
        head.SetActive(false);
        head.SetTag("Player");
        head.SetLayer(3);
        head.transform().SetLocalPosition(Vector3(0, 2, 0));
        head.transform().SetLocalScale(Vector3(2, 2, 2));
        screw->transform().SetLocalPosition(Vector3(5, 0, 0));
        bolt.value = 7;
        bolt.torque = 2.5f;
        bolt.target = &head;
        // Bolt and headPart point at each other, so whichever is copied first refers to something
        // not copied yet. Cloning has to cope with references that run both up and down the tree.
        bolt.peer = &headPart;
        bolt.pivot = &tip.transform();
        // Three cases in one list: an object inside the tree, one outside it, and an empty handle.
        // The clone must remap the first, keep the second and leave the third empty without
        // shortening the list.
        bolt.list = {&tip, outside.get(), nullptr};
        EventList::Entry hit;
        hit.target = &tip;
        // The result of Find is used without a check, so the engine types must be registered
        // before a Machine is built.
        hit.operation = Registry::Global().Find("GameObject")->FindOperation("SetActive", ArgKind::Bool);
        // The entry switches the tip off when invoked, a change that can be seen on either the
        // original or the clone.
        hit.argument.value = false;
        bolt.onHit.AddEntry(hit);
        headPart.SetEnabled(false);
        headPart.target = screw.get();
        headPart.peer = &bolt;
    }
};

// Starts no engine, which shows that CloneDetached works on trees outside a running world.
class Cloning : public ::testing::Test {
protected:
    void SetUp() override { RegisterTestTypes(); }
};

TEST_F(Cloning, CloneRemapsReferencesIntoTheTreeAndKeepsOutsideOnes) {
    Machine m;
    std::vector<std::string> errors;
    // A failure comes back as a null pointer with the reasons in errors, so the assertion prints
    // them.
    std::unique_ptr<Object> clone = CloneDetached(*m.screw, errors);
    ASSERT_NE(nullptr, clone) << Lines(errors);
    EXPECT_TRUE(errors.empty());

    EXPECT_EQ("Screw(Clone)", clone->name());
    Object& head = At(*clone, "Head");
    Object& tip = At(*clone, "Head/Tip");
    EXPECT_NE(&m.head, &head);
    EXPECT_FALSE(head.activeSelf());
    EXPECT_EQ("Player", head.tag());
    EXPECT_EQ(3, head.layer());
    EXPECT_EQ(Vector3(0, 2, 0), head.transform().localPosition());
    EXPECT_EQ(Vector3(2, 2, 2), head.transform().localScale());
    EXPECT_EQ(Vector3(5, 0, 0), clone->transform().localPosition());

    Bolt* bolt = clone->GetComponent<Bolt>();
    Part* headPart = head.GetComponent<Part>();
    ASSERT_NE(nullptr, bolt);
    ASSERT_NE(nullptr, headPart);
    EXPECT_EQ(7, bolt->value);  // a field of the registered base
    EXPECT_FLOAT_EQ(2.5f, bolt->torque);
    EXPECT_TRUE(bolt->enabled());
    EXPECT_FALSE(headPart->enabled());
    // From here on, handles into the tree must lead to the clone's own counterparts, while the
    // outside object stays shared with the original.
    EXPECT_EQ(&head, bolt->target.get());
    EXPECT_EQ(headPart, bolt->peer.get());
    EXPECT_EQ(&tip.transform(), bolt->pivot.get());
    ASSERT_EQ(3u, bolt->list.size());
    EXPECT_EQ(&tip, bolt->list[0].get());
    EXPECT_EQ(m.outside.get(), bolt->list[1].get());
    EXPECT_EQ(nullptr, bolt->list[2].get());
    EXPECT_EQ(clone.get(), headPart->target.get());
    EXPECT_EQ(bolt, headPart->peer.get());

    // If the entry's target had been copied as it was, this call would switch off the original's
    // tip instead.
    bolt->onHit.Invoke();  // the clone's list works on the clone
    EXPECT_FALSE(tip.activeSelf());
    EXPECT_TRUE(m.tip.activeSelf());
    EXPECT_EQ(&m.head, m.bolt.target.get());  // the original is untouched
}

TEST_F(Cloning, ComponentsOfUnregisteredTypesMakeTheCloneFail) {
    Machine m;
    // The component sits two levels down, yet the clone fails as a whole. The single error names
    // the object's path and the type, so the culprit can be found.
    m.tip.AddComponent<Unregistered>();
    std::vector<std::string> errors;
    EXPECT_EQ(nullptr, CloneDetached(*m.screw, errors));
    ASSERT_EQ(1u, errors.size());
    EXPECT_NE(std::string::npos, errors[0].find("'Screw/Head/Tip'")) << errors[0];
    EXPECT_NE(std::string::npos, errors[0].find("Unregistered")) << errors[0];
    EXPECT_NE(std::string::npos, errors[0].find("is not registered")) << errors[0];
}

// ---- into the running game ----

class Instantiating : public Cloning {
protected:
    // Built together with the fixture and so before SetUp runs. Registering component types after
    // the engine has started must therefore be enough for cloning.
    Engine engine_{EngineConfig{}};
    World& world() { return engine_.world(); }
};

TEST_F(Instantiating, TheCloneWakesInTheActiveSceneAtTheOriginalsWorldPose) {
    Object& holder = Object::Create("Holder");
    holder.transform().SetLocalPosition(Vector3(10, 0, 0));
    Object& original = Object::Create("Gear", holder.transform());
    original.transform().SetLocalPosition(Vector3(1, 0, 0));
    Part& part = original.AddComponent<Part>();
    part.target = &holder;

    // The clone becomes a root, not a sibling under the holder. To stay where the original stands
    // it takes the world position: 10 + 1 = 11, not the local 1.
    Object& clone = Instantiate(original);
    EXPECT_EQ("Gear(Clone)", clone.name());
    EXPECT_EQ(world().activeScene(), clone.scene());
    EXPECT_EQ(nullptr, clone.transform().parent());
    EXPECT_EQ(Vector3(11, 0, 0), clone.transform().position());
    Part& cloned = Get<Part>(clone);
    EXPECT_EQ(1, cloned.awakes);
    EXPECT_TRUE(cloned.isActiveAndEnabled());
    EXPECT_EQ(&holder, cloned.target.get());  // outside the cloned tree: kept
    EXPECT_EQ(&clone, world().Find("Gear(Clone)"));
}

TEST_F(Instantiating, UnderAParentTheCloneWakesInPlaceAndKeepsLocalOrWorldPose) {
    // This object belongs to no scene, so it serves purely as a source to copy from.
    std::unique_ptr<Object> prototype = std::make_unique<Object>("Nut");
    prototype->transform().SetLocalPosition(Vector3(1, 0, 0));
    prototype->AddComponent<Part>();
    Object& shelf = Object::Create("Shelf");
    shelf.transform().SetLocalPosition(Vector3(0, 5, 0));

    struct Case {
        bool worldPositionStays;
        Vector3 expectedWorld;
    };
    // With false the local (1, 0, 0) is kept under the shelf at (0, 5, 0), giving (1, 5, 0) in the
    // world. With true the world position (1, 0, 0) is kept, which makes the local one (1, -5, 0).
    for (const Case& c : {Case{false, Vector3(1, 5, 0)}, Case{true, Vector3(1, 0, 0)}}) {
        SCOPED_TRACE(c.worldPositionStays);
        Object& clone = Instantiate(*prototype, &shelf.transform(), c.worldPositionStays);
        EXPECT_EQ(&shelf.transform(), clone.transform().parent());
        EXPECT_TRUE(Approximately(0.0f, glm::length(c.expectedWorld - clone.transform().position())));
        const Part& part = Get<Part>(clone);
        EXPECT_EQ(1, part.awakes);
        EXPECT_EQ("Shelf", part.awokeUnder);  // it woke under its parent, not as a root first
        // Shows that the pose was set before Awake ran, so code that reads its position there gets
        // the final one.
        EXPECT_TRUE(Approximately(0.0f, glm::length(c.expectedWorld - part.awokeAt)));
    }

    // Position and rotation are world values even with a parent: the shelf's height of 5 is not
    // added to (0, 0, 3).
    Object& at = Instantiate(*prototype, Vector3(0, 0, 3), Euler(0, 90, 0), &shelf.transform());
    EXPECT_TRUE(Approximately(0.0f, glm::length(Vector3(0, 0, 3) - at.transform().position())));
    EXPECT_TRUE(Approximately(90.0f, at.transform().eulerAngles().y));
    EXPECT_TRUE(Approximately(0.0f, glm::length(Vector3(0, 0, 3) - Get<Part>(at).awokeAt)));

    // Under an inactive parent nothing wakes until the parent does.
    shelf.SetActive(false);
    Object& asleep = Instantiate(*prototype, &shelf.transform());
    // The clone's own switch is on. It sleeps because of its parent, and turning the shelf on
    // wakes it once.
    EXPECT_TRUE(asleep.activeSelf());
    EXPECT_EQ(0, Get<Part>(asleep).awakes);
    shelf.SetActive(true);
    EXPECT_EQ(1, Get<Part>(asleep).awakes);
}

TEST_F(Instantiating, InstantiatingAComponentReturnsTheClonesComponent) {
    Machine m;
    // Cloning starts at the component's own object, so the copy is Head with its Tip and not the
    // Screw above them. The disabled state comes along.
    Part& part = Instantiate(m.headPart);
    EXPECT_NE(&m.headPart, &part);
    EXPECT_EQ("Head(Clone)", part.gameObject().name());
    EXPECT_FALSE(part.enabled());
    Bolt& bolt = Instantiate(m.bolt, Vector3(0, 1, 0), IdentityRotation());
    EXPECT_EQ("Screw(Clone)", bolt.gameObject().name());
    // The first child of the new Screw is its copy of Head, so the handle was remapped in this
    // overload too.
    EXPECT_EQ(&bolt.gameObject().transform().GetChild(0).gameObject(), bolt.target.get());
}

TEST_F(Instantiating, AFailedCloneThrowsAndLeavesTheWorldAsItWas) {
    Machine m;
    m.tip.AddComponent<Unregistered>();
    Scene* scene = world().activeScene();
    // There may be no active scene yet, which counts as zero roots. The pointer is read again
    // after the throw, as the call might have changed it.
    const std::size_t roots = scene ? scene->rootCount() : 0;
    EXPECT_THROW(Instantiate(*m.screw), EngineError);
    scene = world().activeScene();
    EXPECT_EQ(roots, scene ? scene->rootCount() : 0);
}

// The engine is held by pointer because it needs the content folder in its config, and that folder
// does not exist until SetUp has made it.
class TemplateInstantiating : public Cloning {
protected:
    void SetUp() override {
        // This override replaces the base SetUp, so the types must be registered through an
        // explicit call.
        Cloning::SetUp();
        std::string pattern = (fs::temp_directory_path() / "gm-instantiate-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so it needs a writable buffer, and
        // afterwards pattern holds the real folder name.
        ASSERT_NE(nullptr, mkdtemp(pattern.data()));
        content_ = pattern;
        fs::create_directories(content_ / "templates");
        // The temporary stream closes at the end of the statement, so the file is complete before
        // the engine starts. The lamp refers to "bulb" before that object is described, and the
        // bulb refers back, so references must resolve across the whole file.
        std::ofstream(content_ / "templates" / "Lamp.json") << R"json({ "objects": [ {
          "id": "self", "name": "Lamp",
          "transform": { "position": [0, 1, 0] },
          "components": [ { "type": "CloneTest::Part", "fields": { "value": 4, "target": { "ref": "bulb" } } } ],
          "children": [ { "id": "bulb", "name": "Bulb", "components": [ { "type": "CloneTest::Part",
              "fields": { "target": { "ref": "self" } } } ] } ] } ] })json";
        // The text "four" is given for an int field, which produces exactly one error.
        std::ofstream(content_ / "templates" / "Broken.json") << R"json({ "objects": [ { "name": "Broken",
          "components": [ { "type": "CloneTest::Part", "fields": { "value": "four" } } ] } ] })json";
        EngineConfig config;
        config.contentRoot = content_;
        engine_ = std::make_unique<Engine>(config);
    }
    void TearDown() override {
        // The engine goes first, so it is not left running on a content folder that has been
        // deleted.
        engine_.reset();
        fs::remove_all(content_);
    }
    fs::path content_;
    std::unique_ptr<Engine> engine_;
};

TEST_F(TemplateInstantiating, EachInstanceIsItsOwnTreeInTheWorld) {
    Object& desk = Object::Create("Desk");
    desk.transform().SetLocalPosition(Vector3(3, 0, 0));
    Object& a = InstantiateTemplate("Lamp", &desk.transform());
    Object& b = InstantiateTemplate("Lamp");
    // Both lamps come from one template with the same ids, so each must find its own bulb and not
    // the other's.
    for (Object* lamp : {&a, &b}) {
        SCOPED_TRACE(lamp == &a ? "under the desk" : "a root");
        EXPECT_EQ("Lamp(Clone)", lamp->name());
        Object& bulb = At(*lamp, "Bulb");
        EXPECT_EQ(&bulb, Get<Part>(*lamp).target.get());
        EXPECT_EQ(lamp, Get<Part>(bulb).target.get());
        EXPECT_EQ(4, Get<Part>(*lamp).value);
        EXPECT_EQ(1, Get<Part>(bulb).awakes);
    }
    EXPECT_EQ(&desk.transform(), a.transform().parent());
    // The template's (0, 1, 0) is a local position: under the desk at (3, 0, 0) it becomes (3, 1,
    // 0), and for the root it is the world position.
    EXPECT_EQ(Vector3(3, 1, 0), a.transform().position());
    EXPECT_EQ(Vector3(0, 1, 0), b.transform().position());
}

// Planned once: every call reports the template's errors as the first did, no more.
TEST_F(TemplateInstantiating, ABrokenTemplateFailsAlikeOnEveryCall) {
    std::vector<std::vector<std::string>> reported;
    for (int call = 0; call < 3; ++call) {
        try {
            InstantiateTemplate("Broken");
            // Records a failure but lets the loop go on. The count of reports checked below would
            // then be short as well.
            ADD_FAILURE() << "a broken template was instantiated";
        } catch (const SceneLoadError& e) {
            reported.push_back(e.errors());
        }
    }
    ASSERT_EQ(3u, reported.size());
    ASSERT_EQ(1u, reported[0].size());
    EXPECT_NE(std::string::npos, reported[0][0].find("templates/Broken.json: Broken: CloneTest::Part.value"));
    // If errors piled up between calls, the third report would be longer than the first.
    EXPECT_EQ(reported[0], reported[2]);
    Scene* scene = engine_->world().activeScene();
    // No half-built object may be left among the scene's roots.
    EXPECT_EQ(0u, scene ? scene->rootCount() : 0u);
    EXPECT_EQ("Lamp(Clone)", InstantiateTemplate("Lamp").name()) << "a good template still builds after it";
}

TEST_F(TemplateInstantiating, MissingOrUnsafeTemplateNamesThrow) {
    // "Desk" has no file. "../templates/Lamp" leads back to the Lamp.json that does exist, so it
    // must be turned down for its form, not for a missing file.
    for (const char* name : {"Desk", "../templates/Lamp", "sub/Lamp"}) {
        SCOPED_TRACE(name);
        EXPECT_THROW(InstantiateTemplate(name), SceneLoadError);
    }
}

}  // namespace
}  // namespace engine
