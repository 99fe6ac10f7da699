/*
 * Writes scene and template files into a temporary folder, builds them and checks the objects or
 * the exact error messages that come out. A Door component with a field of every kind is the test
 * subject, and its count of living instances shows whether a failed build left anything behind.
 * Most tests go through SceneFiles::Build, which finishes a scene in one step; others drive the
 * builder in slices, use the template cache directly or load through a running engine. Types are
 * registered and the folder is made before a test body runs, and files must be written before they
 * are built.
 */
#include <stdlib.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/asset.h"
#include "platform/core/builtin_types.h"
#include "platform/core/engine.h"
#include "platform/core/event_list.h"
#include "platform/core/object.h"
#include "platform/core/registry.h"
#include "platform/core/scene_builder.h"
#include "platform/core/scene_service.h"
#include "platform/core/world.h"
#include "platform/math/mathf.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// A plain record and not a component: in a scene file it is a JSON object nested in a Door's
// fields, read through its own binding.
struct Hinge {
    float angle = 0;
    int turns = 0;
    static void Bind(TypeBuilder<Hinge>& t) { t.field("angle", &Hinge::angle).field("turns", &Hinge::turns); }
};

// A component with a field of every kind the scene format reads.
class Door : public Component {
public:
    Door() { ++live; }
    ~Door() override { --live; }

    int turns = 0;
    float speed = 0;
    std::string label;
    Vector3 offset{0, 0, 0};
    Color tint;
    Handle<Object> frame;
    Handle<Door> partner;
    std::vector<Handle<Object>> panels;
    EventList onOpen;
    Hinge hinge;
    std::shared_ptr<NamedAsset> sound;

    int opened = 0;
    int openedBy = 0;
    int given = 0;  // calls of the operations that take a reference
    void Open() { ++opened; }
    void OpenBy(int amount) { openedBy = amount; }
    // Adds 1 for an empty reference and 100 for a real one, as do the two below, so a single sum
    // tells how often they ran and with what: three empty calls give 3, while one real object
    // among them gives 102.
    void Hold(Object* o) { given += o == nullptr ? 1 : 100; }
    void Pair(Door* other) { given += other == nullptr ? 1 : 100; }
    void Sound(std::shared_ptr<NamedAsset> a) { given += a == nullptr ? 1 : 100; }

    static inline int live = 0;  // doors alive: shows what a build made and what it threw away

    // The names given here are the keys and operation names of the scene files, and a name that is
    // not bound is reported as unknown. For an operation with an argument, the template parameter
    // says which type the JSON argument is read as.
    static void Bind(TypeBuilder<Door>& t) {
        t.field("turns", &Door::turns)
            .field("speed", &Door::speed)
            .field("label", &Door::label)
            .field("offset", &Door::offset)
            .field("tint", &Door::tint)
            .field("frame", &Door::frame)
            .field("partner", &Door::partner)
            .field("panels", &Door::panels)
            .field("onOpen", &Door::onOpen)
            .field("hinge", &Door::hinge)
            .field("sound", &Door::sound)
            .op("Open", &Door::Open)
            .op<int>("OpenBy", &Door::OpenBy)
            .op<Object*>("Hold", &Door::Hold)
            .op<Door*>("Pair", &Door::Pair)
            .op<std::shared_ptr<NamedAsset>>("Sound", &Door::Sound);
    }
};

// Called from SetUp, so the same names are registered again for every test in the process.
void RegisterTestTypes() {
    RegisterEngineTypes();
    Registry::Global().Add<Hinge>("SceneTest::Hinge");
    Registry::Global().Add<Door>("SceneTest::Door");
}

// The path starts below root and leaves out root's own name. It throws on a wrong path, so the
// test stops with that path in its message and not on a null pointer.
Object& At(const Object& root, std::string_view path) {
    Transform* t = root.transform().Find(path);
    if (!t) throw std::runtime_error("no object at " + std::string(path));
    return t->gameObject();
}

// Throws for an object without a Door and names the object's path, so callers can use the
// reference without a check.
Door& DoorOf(const Object& o) {
    Door* d = o.GetComponent<Door>();
    if (!d) throw std::runtime_error("no door on " + o.Path());
    return *d;
}

// Looks for the text anywhere in a message, so a test may give just the part that matters. Tests
// that care about the start of a message or the order compare the list directly.
bool HasError(const std::vector<std::string>& errors, const std::string& text) {
    for (const auto& e : errors)
        if (e.find(text) != std::string::npos) return true;
    return false;
}

std::string Lines(const std::vector<std::string>& errors) {
    std::string out;
    for (const auto& e : errors) out += "  " + e + "\n";
    return out;
}

// A fresh content folder (scenes/, templates/) per test.
class SceneFiles : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterTestTypes();
        std::string pattern = (fs::temp_directory_path() / "gm-scenes-XXXXXX").string();
        // mkdtemp writes the final name over the six X's, so it needs a writable buffer, and
        // pattern holds the real path afterwards.
        ASSERT_NE(nullptr, mkdtemp(pattern.data()));
        content_ = pattern;
        fs::create_directories(content_ / "scenes");
        fs::create_directories(content_ / "templates");
        // Store and cache are made anew for each test, so a template called Screw in one test
        // cannot be served from the cache of another.
        assets_ = std::make_unique<AssetStore>(content_);
        templates_ = std::make_unique<TemplateCache>(content_ / "templates");
    }
    void TearDown() override { fs::remove_all(content_); }

    // Replaces the file if it exists; the table tests write the same scene name once for every
    // case. The stream closes on return, so the text is on disk before a build reads it.
    void Write(const fs::path& file, const std::string& text) {
        std::ofstream out(content_ / file, std::ios::binary | std::ios::trunc);
        out << text;
    }
    void WriteScene(const std::string& name, const std::string& text) { Write("scenes/" + name + ".json", text); }
    void WriteTemplate(const std::string& name, const std::string& text) {
        Write("templates/" + name + ".json", text);
    }

    // Owns what a build made. The builder is gone by the time a test looks at this, so the roots
    // are moved out and the messages copied.
    struct Result {
        std::vector<std::unique_ptr<Object>> roots;
        std::vector<std::string> errors;
        bool failed = false;
    };
    Result Build(const std::string& scene) {
        SceneBuilder builder(content_ / "scenes" / (scene + ".json"), *assets_, *templates_);
        // A budget of 0 means no limit: this one call does the whole build and returns true, for a
        // scene that fails as well.
        EXPECT_TRUE(builder.Step(0));
        EXPECT_TRUE(builder.Finished());
        Result r;
        r.roots = builder.TakeRoots();
        r.errors = builder.errors();
        r.failed = builder.Failed();
        return r;
    }

    fs::path content_;
    std::unique_ptr<AssetStore> assets_;
    std::unique_ptr<TemplateCache> templates_;
};

TEST_F(SceneFiles, BuildsEveryFieldKindAndResolvesReferencesAndEventLists) {
    WriteScene("Hall", R"json({
      "objects": [
        { "id": "frame", "name": "Frame",
          "children": [ { "id": "pa", "name": "Panel A" }, { "id": "pb", "name": "Panel B" } ] },
        { "id": "door", "name": "Door",
          "components": [ { "type": "SceneTest::Door", "fields": {
            "turns": 3, "speed": 1.5, "label": "front", "offset": [1, 2, 3], "tint": "#ff000080",
            "frame": { "ref": "frame" },
            "partner": { "ref": "door2", "component": "SceneTest::Door" },
            "panels": [ { "ref": "pa" }, null, { "ref": "pb" } ],
            "hinge": { "angle": 90, "turns": 2 },
            "sound": { "asset": "sounds/click.wav" },
            "onOpen": [
              { "target": "door2", "component": "SceneTest::Door", "operation": "Open" },
              { "target": "door2", "component": "SceneTest::Door", "operation": "OpenBy", "argument": 4 },
              { "target": "pa", "operation": "SetActive", "argument": false } ] } } ] },
        { "id": "door2", "name": "Door 2", "tag": "Player", "layer": 5, "active": false,
          "transform": { "position": [1, 0, 0], "rotation": [0, 90, 0], "scale": [2, 2, 2] },
          "components": [ { "type": "SceneTest::Door", "enabled": false } ] }
      ]
    })json");
    // The door refers to door2, which comes later in the file, so its references can be filled in
    // only after the later object exists.
    Result r = Build("Hall");
    ASSERT_FALSE(r.failed) << Lines(r.errors);
    ASSERT_EQ(3u, r.roots.size());
    Object& frame = *r.roots[0];
    Object& door = *r.roots[1];
    Object& door2 = *r.roots[2];
    EXPECT_EQ("Frame", frame.name());
    EXPECT_EQ("Panel B", frame.transform().GetChild(1).gameObject().name());
    EXPECT_EQ(nullptr, door.scene());  // detached: nothing entered a world
    EXPECT_FALSE(door.activeInHierarchy());

    Door& d = DoorOf(door);
    EXPECT_EQ(3, d.turns);
    EXPECT_FLOAT_EQ(1.5f, d.speed);
    EXPECT_EQ("front", d.label);
    EXPECT_EQ(Vector3(1, 2, 3), d.offset);
    EXPECT_FLOAT_EQ(1.0f, d.tint.r);
    // The last two digits of the colour are its alpha: hex 80 is 128, out of 255.
    EXPECT_FLOAT_EQ(128.0f / 255.0f, d.tint.a);
    EXPECT_EQ(&frame, d.frame.get());
    EXPECT_EQ(&DoorOf(door2), d.partner.get());
    // The null in the list keeps its place, so the entry after it is still number 2.
    ASSERT_EQ(3u, d.panels.size());
    EXPECT_EQ(&At(frame, "Panel A"), d.panels[0].get());
    EXPECT_EQ(nullptr, d.panels[1].get());
    EXPECT_EQ(&At(frame, "Panel B"), d.panels[2].get());
    EXPECT_FLOAT_EQ(90.0f, d.hinge.angle);
    EXPECT_EQ(2, d.hinge.turns);
    ASSERT_NE(nullptr, d.sound);
    EXPECT_EQ("sounds/click.wav", d.sound->path);

    EXPECT_EQ("Player", door2.tag());
    EXPECT_EQ(5, door2.layer());
    EXPECT_FALSE(door2.activeSelf());
    EXPECT_FALSE(DoorOf(door2).enabled());
    EXPECT_TRUE(d.enabled());
    EXPECT_EQ(Vector3(1, 0, 0), door2.transform().localPosition());
    EXPECT_TRUE(Approximately(90.0f, door2.transform().localEulerAngles().y));
    EXPECT_EQ(Vector3(2, 2, 2), door2.transform().localScale());

    // The entries run although nothing here is in a world and door2 is both inactive and disabled.
    // Being switched off does not stop an event from calling an object's operations.
    d.onOpen.Invoke();
    EXPECT_EQ(1, DoorOf(door2).opened);
    EXPECT_EQ(4, DoorOf(door2).openedBy);
    EXPECT_FALSE(At(frame, "Panel A").activeSelf());
}

// The scene is a std::string and not a pointer because one case is put together at run time and
// its pieces are gone after that expression.
struct BadCase {
    const char* what;
    std::string scene;
    const char* expected;  // the whole message or enough of it: file, object path, field, problem
};

TEST_F(SceneFiles, ReportsEachFaultWithFileObjectPathAndFieldAndBuildsNothing) {
    // Screw is sound and serves the override cases. Broken has its fault one level down, so the
    // message must name the template's file but the path through the scene, Room/Inst/Head. Twins
    // has one root too many.
    WriteTemplate("Screw", R"json({ "objects": [ { "name": "Screw", "children": [ { "name": "Head" } ] } ] })json");
    WriteTemplate("Broken", R"json({ "objects": [ { "name": "Broken", "children": [ { "name": "Head",
        "components": [ { "type": "SceneTest::Door", "fields": { "turns": "many" } } ] } ] } ] })json");
    WriteTemplate("Twins", R"json({ "objects": [ { "name": "A" }, { "name": "B" } ] })json");
    // The integer cases are picked so that a plain conversion would hide the fault: 4294967299 is
    // 2^32 + 3 and would arrive as 3 in a 32-bit int, and 4294967296 would arrive as 0. They must
    // be refused with the number as written.
    const BadCase cases[] = {
        {"unknown component type", R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
         "scenes/Bad.json: A: components[0]: unknown component type 'Nope'"},
        {"unknown field", R"({"objects": [{"name": "A", "components": [{"type": "SceneTest::Door", "fields": {"colour": 1}}]}]})",
         "scenes/Bad.json: A: SceneTest::Door.colour: unknown field 'colour' of SceneTest::Door"},
        {"unknown field of a record", R"({"objects": [{"name": "A", "components": [{"type": "SceneTest::Door", "fields": {"hinge": {"door": 1}}}]}]})",
         "scenes/Bad.json: A: SceneTest::Door.hinge: unknown field 'door' of SceneTest::Hinge"},
        {"wrong value kind", R"({"objects": [{"name": "A", "components": [{"type": "SceneTest::Door", "fields": {"turns": "three"}}]}]})",
         "scenes/Bad.json: A: SceneTest::Door.turns: expected an integer"},
        {"wrong kind inside a list", R"({"objects": [{"name": "A", "components": [{"type": "SceneTest::Door", "fields": {"panels": [null, 5]}}]}]})",
         "scenes/Bad.json: A: SceneTest::Door.panels[1]: expected a reference"},
        {"duplicate id", R"({"objects": [{"id": "a", "name": "A"}, {"id": "a", "name": "B"}]})",
         "scenes/Bad.json: B: id: duplicate id 'a'"},
        {"id with a slash", R"({"objects": [{"id": "a/b", "name": "A"}]})", "scenes/Bad.json: A: id: an id may not contain '/'"},
        {"unknown key on an object", R"({"objects": [{"name": "A", "children": [{"name": "B", "colour": 1}]}]})",
         "scenes/Bad.json: A/B: unknown key 'colour'"},
        {"overrides on a plain object", R"({"objects": [{"name": "A", "overrides": []}]})", "scenes/Bad.json: A: unknown key 'overrides'"},
        {"missing name", R"({"objects": [{"id": "x"}]})", "scenes/Bad.json: (no name): an object needs a \"name\" (or a \"template\") (id 'x')"},
        {"transform listed as a component", R"({"objects": [{"name": "A", "components": [{"type": "Transform"}]}]})",
         "scenes/Bad.json: A: components[0]: every object has its Transform"},
        {"layer out of range", R"({"objects": [{"name": "A", "layer": 32}]})", "scenes/Bad.json: A: layer: expected a layer number 0 to 31"},
        {"bad rotation", R"({"objects": [{"name": "A", "transform": {"rotation": [1, 2]}}]})", "scenes/Bad.json: A: transform.rotation: expected an array of 3 numbers"},
        {"unresolved reference deep in the tree",
         R"({"objects": [{"name": "HUD", "children": [{"name": "Canvas", "children": [{"name": "Next",
             "components": [{"type": "SceneTest::Door", "fields": {"onOpen": [{"target": "ui", "operation": "SetActive", "argument": true}]}}]}]}]}]})",
         "scenes/Bad.json: HUD/Canvas/Next: SceneTest::Door.onOpen[0]: no object with id 'ui'"},
        {"unknown operation", R"({"objects": [{"id": "a", "name": "A", "components": [{"type": "SceneTest::Door", "fields": {"onOpen": [{"target": "a", "component": "SceneTest::Door", "operation": "Slam"}]}}]}]})",
         "scenes/Bad.json: A: SceneTest::Door.onOpen[0]: SceneTest::Door has no operation 'Slam'"},
        {"missing template", R"({"objects": [{"template": "Gear", "name": "G"}]})",
         "scenes/Bad.json: G: template: no template 'Gear' (templates/Gear.json does not exist)"},
        {"template name that climbs out", R"({"objects": [{"template": "../scenes/Bad", "name": "G"}]})",
         "scenes/Bad.json: G: template: template name '../scenes/Bad' is not a plain name"},
        {"template with two roots", R"({"objects": [{"template": "Twins"}]})",
         "scenes/Bad.json: Twins: template: templates/Twins.json: a template file holds exactly one root object"},
        {"bad override path", R"({"objects": [{"template": "Screw", "name": "S", "overrides": [{"path": "Head/Nope", "component": "SceneTest::Door"}]}]})",
         "scenes/Bad.json: S: overrides[0]: no object 'Head/Nope' in the instance"},
        {"override id taken by another object", R"({"objects": [{"id": "head", "name": "A"}, {"template": "Screw", "name": "S", "overrides": [{"path": "Head", "id": "head"}]}]})",
         "scenes/Bad.json: S/Head: overrides[0].id: duplicate id 'head'"},
        {"override of a missing component", R"({"objects": [{"template": "Screw", "overrides": [{"path": "Head", "component": "SceneTest::Door", "fields": {"turns": 1}}]}]})",
         "scenes/Bad.json: Screw: overrides[0]: 'Screw/Head' has no SceneTest::Door component"},
        {"fault inside a template", R"({"objects": [{"name": "Room", "children": [{"template": "Broken", "name": "Inst"}]}]})",
         "templates/Broken.json: Room/Inst/Head: SceneTest::Door.turns: expected an integer"},
        {"syntax error", "{\n  \"objects\": [\n    {\"name\": \"A\",, }\n  ]\n}", "scenes/Bad.json: line 3, column "},
        {"not a scene", R"([1, 2])", "scenes/Bad.json: a scene file is {\"objects\": [...]}"},
        {"unknown key at the top", R"({"objects": [], "version": 2})", "scenes/Bad.json: unknown key 'version'"},
        {"integer that wraps an int", R"({"objects": [{"name": "A", "components": [{"type": "SceneTest::Door", "fields": {"turns": 4294967299}}]}]})",
         "scenes/Bad.json: A: SceneTest::Door.turns: 4294967299 does not fit this field (an integer from -2147483648 to 2147483647)"},
        {"integer past 64 bits", R"({"objects": [{"name": "A", "components": [{"type": "SceneTest::Door", "fields": {"turns": 18446744073709551615}}]}]})",
         "scenes/Bad.json: A: SceneTest::Door.turns: 18446744073709551615 does not fit"},
        {"integer of a record in range of nothing", R"({"objects": [{"name": "A", "components": [{"type": "SceneTest::Door", "fields": {"hinge": {"turns": -2147483649}}}]}]})",
         "scenes/Bad.json: A: SceneTest::Door.hinge.turns: -2147483649 does not fit"},
        {"float too large for a float", R"({"objects": [{"name": "A", "components": [{"type": "SceneTest::Door", "fields": {"speed": 1e300}}]}]})",
         "scenes/Bad.json: A: SceneTest::Door.speed: 1e+300 is out of range for this field"},
        {"float too large for a float in a vector", R"({"objects": [{"name": "A", "components": [{"type": "SceneTest::Door", "fields": {"offset": [0, -1e39, 0]}}]}]})",
         "scenes/Bad.json: A: SceneTest::Door.offset[1]: -1e+39 is out of range"},
        {"float literal too large for a double", "{\"objects\": [{\"name\": \"A\", \"components\": [{\"type\": \"SceneTest::Door\",\n  \"fields\": {\"speed\": 1e400}}]}]}",
         "scenes/Bad.json: line 2, column 23: number out of range: '1e400' (at objects[0].components[0].fields.speed)"},
        {"nesting deeper than content needs", ("{\"objects\": [{\"name\": \"A\", \"tag\": " + std::string(5000, '[') + std::string(5000, ']') + "}]}").c_str(),
         "scenes/Bad.json: nested deeper than 512 levels (at objects[0].tag"},
        {"event argument that wraps an int", R"({"objects": [{"id": "a", "name": "A", "components": [{"type": "SceneTest::Door", "fields": {"onOpen": [{"target": "a", "component": "SceneTest::Door", "operation": "OpenBy", "argument": 4294967296}]}}]}]})",
         "scenes/Bad.json: A: SceneTest::Door.onOpen[0]: 4294967296 does not fit"},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.what);
        WriteScene("Bad", c.scene);
        // Counted before the build, so that a Door made from a good part of a bad file shows up if
        // it is still alive afterwards.
        const int doorsBefore = Door::live;
        Result r = Build("Bad");
        EXPECT_TRUE(r.failed);
        EXPECT_TRUE(r.roots.empty());
        EXPECT_EQ(doorsBefore, Door::live) << "objects of a bad file were kept";
        // Some expected texts stop in the middle of a message, such as the column of a syntax
        // error, so this looks for a part and not for equality.
        EXPECT_TRUE(HasError(r.errors, c.expected)) << "expected: " << c.expected << "\ngot:\n" << Lines(r.errors);
    }
}

TEST_F(SceneFiles, NullReferenceArgumentsOfEventEntriesCallWithAnEmptyReference) {
    WriteScene("Calls", R"({"objects": [{"id": "a", "name": "A", "components": [{"type": "SceneTest::Door", "fields": {"onOpen": [
        {"target": "a", "component": "SceneTest::Door", "operation": "Hold", "argument": null},
        {"target": "a", "component": "SceneTest::Door", "operation": "Pair", "argument": null},
        {"target": "a", "component": "SceneTest::Door", "operation": "Sound", "argument": null}]}}]}]})");
    Result r = Build("Calls");
    ASSERT_FALSE(r.failed) << Lines(r.errors);
    Door& d = DoorOf(*r.roots[0]);
    // Null is a real argument here: the operation must be called with an empty reference, not
    // skipped or refused. Each of the three adds 1.
    d.onOpen.Invoke();
    EXPECT_EQ(3, d.given) << "each operation ran once, with nothing";
}

TEST_F(SceneFiles, LongValuesAreCutInMessages) {
    // 5 << 20 is about five million characters. Repeated whole, the value would bury the part of
    // the message that says where the fault is.
    const std::string path = "/" + std::string(5 << 20, 'p');  // refused: not inside the content folder
    WriteScene("Long", R"({"objects": [{"name": "A", "components": [{"type": "SceneTest::Door", "fields": {"sound": {"asset": ")" +
                           path + R"("}}}]}]})");
    Result r = Build("Long");
    ASSERT_EQ(1u, r.errors.size());
    EXPECT_LT(r.errors[0].size(), 1000u);
    // rfind with position 0 can match just at the start, so a result of 0 means that the message
    // begins with this text.
    EXPECT_EQ(0u, r.errors[0].rfind("scenes/Long.json: A: SceneTest::Door.sound: ", 0)) << r.errors[0].substr(0, 200);
    EXPECT_NE(std::string::npos, r.errors[0].find(" bytes left out ")) << r.errors[0];
}

// References resolve whichever way they point: back to an object made before,
// forward, and into their own object (to a component listed after their own).
TEST_F(SceneFiles, ReferencesResolveBackwardsForwardsAndIntoTheirOwnObject) {
    WriteScene("Refs", R"json({ "objects": [
      { "id": "a", "name": "A", "components": [
          { "type": "SceneTest::Door", "fields": { "partner": { "ref": "a", "component": "SceneTest::Door", "index": 1 } } },
          { "type": "SceneTest::Door", "fields": { "frame": { "ref": "c" } } } ] },
      { "id": "b", "name": "B", "components": [ { "type": "SceneTest::Door", "fields": {
          "partner": { "ref": "a", "component": "SceneTest::Door", "index": 1 }, "frame": { "ref": "b" } } } ] },
      { "id": "c", "name": "C" } ] })json");
    Result r = Build("Refs");
    ASSERT_FALSE(r.failed) << Lines(r.errors);
    std::vector<Door*> doors;
    // Collects the doors by root and then by component, so numbers 0 and 1 sit on A and number 2
    // on B; C has none. The index 1 in the file's references therefore means doors[1].
    for (const auto& root : r.roots)
        for (const auto& c : root->components())
            if (auto* d = dynamic_cast<Door*>(c.get())) doors.push_back(d);
    ASSERT_EQ(3u, doors.size());
    EXPECT_EQ(doors[1], doors[0]->partner.get()) << "into its own object";
    EXPECT_EQ(r.roots[2].get(), doors[1]->frame.get()) << "forwards";
    EXPECT_EQ(doors[1], doors[2]->partner.get()) << "backwards";
    EXPECT_EQ(r.roots[1].get(), doors[2]->frame.get()) << "itself";
}

// A load in one go and one in slices say the same, in the same order: building
// errors, then references, though a reference to an earlier object is tried early.
TEST_F(SceneFiles, ALoadInOneGoAndOneInSlicesReportAlike) {
    WriteScene("Late", R"json({ "objects": [
      { "id": "c", "name": "C" },
      { "name": "D", "components": [ { "type": "SceneTest::Door", "fields": { "partner": { "ref": "c" } } } ] },
      { "name": "E", "components": [ { "type": "SceneTest::Door", "fields": { "speed": "fast" } } ] } ] })json");
    // 0 builds in one go and 1 allows the smallest slice, the two extremes of the budget.
    for (std::size_t budget : {0u, 1u}) {
        SceneBuilder builder(content_ / "scenes" / "Late.json", *assets_, *templates_);
        // Step returns true when the build is over, also when it has failed, so the loop ends for
        // a bad file too.
        while (!builder.Step(budget)) {
        }
        const std::vector<std::string>& errors = builder.errors();
        ASSERT_EQ(2u, errors.size()) << Lines(errors);
        // E comes after D in the file yet is reported first: its fault is a building error, while
        // D's is a reference to an object that exists but has no Door.
        EXPECT_EQ(0u, errors[0].rfind("scenes/Late.json: E: SceneTest::Door.speed: expected", 0)) << errors[0];
        EXPECT_EQ(0u, errors[1].rfind("scenes/Late.json: D: SceneTest::Door.partner: object 'c' has no ", 0))
            << errors[1];
        EXPECT_TRUE(builder.TakeRoots().empty());
    }
}

TEST_F(SceneFiles, CollectsEveryErrorOfAFileAtOnce) {
    WriteScene("Bad", R"json({ "objects": [
      { "id": "a", "name": "A", "components": [ { "type": "Nope" } ] },
      { "id": "a", "name": "B", "components": [ { "type": "SceneTest::Door", "fields": { "speed": "fast" } } ] },
      { "name": "C", "components": [ { "type": "SceneTest::Door", "fields": { "frame": { "ref": "nowhere" } } } ] },
      { "name": "D", "colour": "red" }
    ] })json");
    // Four objects with five faults. B has two of them, so a duplicate id must not keep its
    // components from being read.
    Result r = Build("Bad");
    EXPECT_TRUE(r.failed);
    EXPECT_TRUE(r.roots.empty());
    const std::vector<std::string> expected = {
        "scenes/Bad.json: A: components[0]: unknown component type 'Nope'",
        "scenes/Bad.json: B: id: duplicate id 'a'",
        "scenes/Bad.json: B: SceneTest::Door.speed: expected a number",
        "scenes/Bad.json: C: SceneTest::Door.frame: no object with id 'nowhere'",
        "scenes/Bad.json: D: unknown key 'colour'",
    };
    for (const auto& e : expected) EXPECT_TRUE(HasError(r.errors, e)) << e << "\ngot:\n" << Lines(r.errors);
    // The count matters as much as the texts: one fault must not set off further messages.
    EXPECT_EQ(expected.size(), r.errors.size()) << Lines(r.errors);
}

// Entries are read one at a time, yet the file is judged whole: a syntax error
// or a wrong shape anywhere is the only error, top-level keys come first, and
// the last of a repeated key counts.
TEST_F(SceneFiles, JudgesTheWholeFileThoughItReadsEntryByEntry) {
    struct Case {
        const char* what;
        const char* scene;
        // Compared as a whole list, so an extra message, a missing one or another order fails the
        // case.
        std::vector<std::string> errors;  // exactly, in order; empty: it builds
        std::size_t roots = 0;
    };
    // In the first case column 55, counted from 1, is the second comma after "B". The fault of the
    // first entry goes unmentioned there, because a file that does not parse gets that one error.
    // Unknown top-level keys are reported by name, alpha before zeta, although the file has them
    // the other way round.
    const Case cases[] = {
        {"a syntax error after a faulty entry", R"({"objects": [{"name": "A", "colour": 1}, {"name": "B",,}]})",
         {"scenes/Bad.json: line 1, column 55: syntax error while parsing object key - unexpected ','; expected "
          "string literal (at objects[1].name)"}},
        {"objects that is no array, after entries", R"({"objects": [{"name": "A", "colour": 1}], "objects": 3})",
         {"scenes/Bad.json: a scene file is {\"objects\": [...]}"}},
        {"the last objects counts", R"({"objects": [{"name": "A", "colour": 1}], "objects": [{"name": "B"}]})", {}, 1},
        {"top-level keys before entry faults", R"({"objects": [{"name": "A", "colour": 1}], "zeta": 1, "alpha": 2})",
         {"scenes/Bad.json: unknown key 'alpha' (a scene file takes objects)",
          "scenes/Bad.json: unknown key 'zeta' (a scene file takes objects)",
          "scenes/Bad.json: A: unknown key 'colour' (an object takes id, name, tag, layer, active, transform, "
          "components, children)"}},
        {"entries that are no objects", R"({"objects": [1, [2], {"name": "C"}]})",
         {"scenes/Bad.json: every entry of \"objects\" and \"children\" must be an object {...}",
          "scenes/Bad.json: every entry of \"objects\" and \"children\" must be an object {...}"}},
        {"other keys' values are skipped whole", R"({"meta": {"objects": [{"name": "X"}]}, "objects": [{"name": "A",
          "components": [{"type": "SceneTest::Door", "fields": {"turns": 2, "panels": [null]}}]}]})",
         {"scenes/Bad.json: unknown key 'meta' (a scene file takes objects)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteScene("Bad", c.scene);
        Result r = Build("Bad");
        EXPECT_EQ(c.errors, r.errors) << Lines(r.errors);
        // Cases with errors leave roots at its default of 0, so this also checks that a faulty
        // file hands out nothing, not even its good entries.
        EXPECT_EQ(c.roots, r.roots.size());
    }
}

TEST_F(SceneFiles, RefusesSceneFileNamesThatAreNotPlain) {
    WriteScene("Good", R"({"objects": []})");
    // The first path leads to a file that exists and would build, so it is refused for its
    // spelling. The second names no file at all, and the message must still be about the name.
    for (const fs::path& file : {content_ / "scenes" / ".." / "scenes" / "Good.json", content_ / "scenes" / "a;b.json"}) {
        SCOPED_TRACE(file.string());
        SceneBuilder builder(file, *assets_, *templates_);
        builder.Step(0);
        EXPECT_TRUE(builder.Failed());
        EXPECT_TRUE(HasError(builder.errors(), "is not a plain scene name")) << Lines(builder.errors());
    }
}

class TemplateInstances : public SceneFiles {
protected:
    void SetUp() override {
        // Has to come first: it makes the folder the templates are written to and registers the
        // type they use.
        SceneFiles::SetUp();
        // References inside a template name the template's own ids.
        WriteTemplate("Screw", R"json({ "objects": [ {
          "id": "self", "name": "Screw",
          "components": [ { "type": "SceneTest::Door", "fields": {
            "turns": 1, "frame": { "ref": "head" }, "panels": [ { "ref": "head" } ],
            "onOpen": [ { "target": "head", "operation": "SetActive", "argument": false } ] } } ],
          "children": [ { "id": "head", "name": "Head",
            "components": [ { "type": "SceneTest::Door", "fields": {
              "turns": 5, "panels": [ { "ref": "self" }, { "ref": "head" }, { "ref": "self" } ] } } ] } ] } ] })json");
        // A template that holds an instance of another. From here the inner Head is "s/head", the
        // instance's id followed by the template's own id; a scene that places a Machine as "m"
        // has to say "m/s/head".
        WriteTemplate("Machine", R"json({ "objects": [ {
          "id": "base", "name": "Machine",
          "children": [ { "template": "Screw", "id": "s",
            "overrides": [ { "path": "Head", "component": "SceneTest::Door", "fields": { "turns": 2, "label": "inner" } } ] } ],
          "components": [ { "type": "SceneTest::Door", "fields": { "frame": { "ref": "s/head" } } } ] } ] })json");
    }
};

TEST_F(TemplateInstances, InstancesApplyTheirKeysOverridesAndChildrenWithIdsUnderTheInstance) {
    WriteScene("Bench", R"json({ "objects": [
      { "template": "Screw", "id": "screw1", "name": "Screw A", "active": false,
        "transform": { "position": [1, 0, 0] },
        "overrides": [
          { "path": "Head", "component": "SceneTest::Door", "enabled": false,
            "fields": { "turns": 9, "frame": { "ref": "lamp" }, "panels": [ { "ref": "lamp" } ] } },
          { "path": "", "component": "SceneTest::Door", "index": 0,
            "fields": { "panels": [ { "ref": "screw1" }, { "ref": "lamp" }, { "ref": "screw1/head" }, { "ref": "screw1/self" } ] } },
          { "path": "Head", "active": false, "transform": { "scale": [3, 3, 3] } } ],
        "children": [ { "id": "extra", "name": "Extra" } ] },
      { "template": "Screw", "id": "screw2" },
      { "template": "Screw" },
      { "id": "lamp", "name": "Lamp", "components": [ { "type": "SceneTest::Door", "fields": {
        "partner": { "ref": "screw1/head", "component": "SceneTest::Door" },
        "panels": [ { "ref": "screw1" }, { "ref": "screw2/self" }, { "ref": "extra" } ] } } ] }
    ] })json");
    Result r = Build("Bench");
    ASSERT_FALSE(r.failed) << Lines(r.errors);
    ASSERT_EQ(4u, r.roots.size());
    Object& a = *r.roots[0];
    Object& b = *r.roots[1];
    Object& anonymous = *r.roots[2];
    Object& lamp = *r.roots[3];

    EXPECT_EQ("Screw A", a.name());
    // Without a name of its own, an instance takes the one of the template's root.
    EXPECT_EQ("Screw", b.name());
    EXPECT_FALSE(a.activeSelf());
    EXPECT_TRUE(b.activeSelf());
    EXPECT_EQ(Vector3(1, 0, 0), a.transform().localPosition());
    // Head from the template comes first; children listed with the instance are added after it.
    ASSERT_EQ(2u, a.transform().childCount());
    EXPECT_EQ("Extra", a.transform().GetChild(1).gameObject().name());

    // The override reads with the scene's ids and replaces the template's values outright.
    Door& headA = DoorOf(At(a, "Head"));
    EXPECT_EQ(9, headA.turns);
    EXPECT_FALSE(headA.enabled());
    EXPECT_EQ(&lamp, headA.frame.get());
    // The template's list has three entries and the override one. The result has one: lists are
    // replaced, not merged or filled up.
    ASSERT_EQ(1u, headA.panels.size());
    EXPECT_EQ(&lamp, headA.panels[0].get());
    EXPECT_FALSE(At(a, "Head").activeSelf());
    EXPECT_EQ(Vector3(3, 3, 3), At(a, "Head").transform().localScale());
    ASSERT_EQ(4u, DoorOf(a).panels.size());  // longer than the template's list
    EXPECT_EQ(&a, DoorOf(a).panels[0].get());
    EXPECT_EQ(&lamp, DoorOf(a).panels[1].get());
    EXPECT_EQ(&At(a, "Head"), DoorOf(a).panels[2].get());
    // "screw1" and "screw1/self" are the same object, since the instance's id stands for the
    // template's root, which also has an id of its own.
    EXPECT_EQ(&a, DoorOf(a).panels[3].get());
    ASSERT_EQ(1u, DoorOf(b).panels.size());
    EXPECT_EQ(&At(b, "Head"), DoorOf(b).panels[0].get());

    // Each instance's inner references point into that instance.
    for (Object* instance : {&a, &b, &anonymous}) {
        SCOPED_TRACE(instance->name());
        EXPECT_EQ(&At(*instance, "Head"), DoorOf(*instance).frame.get());
        DoorOf(*instance).onOpen.Invoke();
        EXPECT_FALSE(At(*instance, "Head").activeSelf());
    }
    // An override changes one instance and not the template: B still has the 5 and the three
    // panels that were replaced in A.
    Door& headB = DoorOf(At(b, "Head"));
    EXPECT_EQ(5, headB.turns);
    ASSERT_EQ(3u, headB.panels.size());
    EXPECT_EQ(&b, headB.panels[0].get());
    EXPECT_EQ(&At(b, "Head"), headB.panels[1].get());

    // The scene reaches into instances with "instance/inner".
    Door& l = DoorOf(lamp);
    EXPECT_EQ(&headA, l.partner.get());
    ASSERT_EQ(3u, l.panels.size());
    EXPECT_EQ(&a, l.panels[0].get());
    EXPECT_EQ(&b, l.panels[1].get());
    // A child added in the scene belongs to the scene's ids, so it is plain "extra" and not
    // "screw1/extra".
    EXPECT_EQ(&a.transform().GetChild(1).gameObject(), l.panels[2].get());
}

TEST_F(TemplateInstances, NestedTemplatesTakeTheOutermostOverrideAndChainIds) {
    WriteScene("Shop", R"json({ "objects": [
      { "template": "Machine", "id": "m",
        "overrides": [ { "path": "Screw/Head", "component": "SceneTest::Door", "fields": { "turns": 7 } } ] },
      { "template": "Machine", "id": "plain" },
      { "name": "Probe", "components": [ { "type": "SceneTest::Door", "fields": { "frame": { "ref": "m/s/head" } } } ] }
    ] })json");
    Result r = Build("Shop");
    ASSERT_FALSE(r.failed) << Lines(r.errors);
    ASSERT_EQ(3u, r.roots.size());
    Object& m = *r.roots[0];
    Door& head = DoorOf(At(m, "Screw/Head"));
    // Three layers set this number: 5 in Screw, 2 in Machine's override, 7 in the scene. The
    // outermost wins.
    EXPECT_EQ(7, head.turns);
    EXPECT_EQ("inner", head.label);  // the template's own override of its inner instance stays
    // The second Machine has no override in the scene and keeps the 2, so the 7 did not leak into
    // the template that both are built from.
    EXPECT_EQ(2, DoorOf(At(*r.roots[1], "Screw/Head")).turns);
    // Machine's own reference "s/head" must find the Head of this instance, and the scene's longer
    // "m/s/head" must reach that same object.
    EXPECT_EQ(&At(m, "Screw/Head"), DoorOf(m).frame.get());
    EXPECT_EQ(&At(m, "Screw/Head"), DoorOf(*r.roots[2]).frame.get());
}

TEST_F(TemplateInstances, TemplateCyclesAreErrors) {
    WriteTemplate("Self", R"({"objects": [{"name": "Self", "children": [{"template": "Self"}]}]})");
    WriteTemplate("Ping", R"({"objects": [{"name": "Ping", "children": [{"template": "Pong"}]}]})");
    WriteTemplate("Pong", R"({"objects": [{"name": "Pong", "children": [{"template": "Ping"}]}]})");
    // The message names the file with the entry that closes the ring. From Ping that is Pong.json,
    // where Ping is asked for a second time, and the object path shows the chain of instances that
    // led there.
    const std::pair<const char*, const char*> cases[] = {
        {"Self", "templates/Self.json: Self/Self: template: template cycle: Self -> Self"},
        {"Ping", "templates/Pong.json: Ping/Pong/Ping: template: template cycle: Ping -> Pong -> Ping"},
    };
    for (const auto& [name, expected] : cases) {
        SCOPED_TRACE(name);
        WriteScene("Loop", std::string(R"({"objects": [{"template": ")") + name + R"("}]})");
        Result r = Build("Loop");
        EXPECT_TRUE(r.failed);
        EXPECT_TRUE(HasError(r.errors, expected)) << Lines(r.errors);
        // The cache has no error list to hand back, so the same fault arrives as an exception.
        EXPECT_THROW(templates_->Build(name, *assets_), SceneLoadError);
    }
}

TEST_F(TemplateInstances, TemplateCacheBuildsADetachedInstance) {
    std::unique_ptr<Object> screw = templates_->Build("Screw", *assets_);
    ASSERT_NE(nullptr, screw);
    EXPECT_EQ("Screw", screw->name());
    // The instance belongs to the caller and is in no scene until it is placed in one.
    EXPECT_EQ(nullptr, screw->scene());
    EXPECT_EQ(&At(*screw, "Head"), DoorOf(*screw).frame.get());
    try {
        templates_->Build("Gear", *assets_);
        // Reached only if the line above did not throw; the test would otherwise pass without
        // having checked anything.
        ADD_FAILURE() << "a missing template built";
    } catch (const SceneLoadError& e) {
        EXPECT_TRUE(HasError(e.errors(), "no template 'Gear'"));
    }
}

TEST_F(TemplateInstances, BuildsInSlicesWithProgressClimbingToOne) {
    // 20 plain objects (10 roots with a child each) and 5 instances of a 2-object template: 30 objects.
    std::string text = R"({"objects": [)";
    // These entries all end in a comma because the instances follow. JSON allows none after the
    // last entry, so the next loop leaves it out for number 4.
    for (int i = 0; i < 10; ++i)
        text += R"({"id": "o)" + std::to_string(i) + R"(", "name": "O", "components": [{"type": "SceneTest::Door", "fields": {"frame": {"ref": "o0"}}}],
                  "children": [{"name": "C", "components": [{"type": "SceneTest::Door"}]}]},)";
    for (int i = 0; i < 5; ++i) text += R"({"template": "Screw", "id": "s)" + std::to_string(i) + R"("})" + (i < 4 ? "," : "");
    text += "]}";
    WriteScene("Big", text);

    SceneBuilder builder(content_ / "scenes" / "Big.json", *assets_, *templates_);
    EXPECT_EQ(0.0f, builder.Progress());
    // Every object in this scene carries exactly one Door, so the number of new doors is the
    // number of objects built so far.
    const int doorsBefore = Door::live;
    float last = 0;
    int steps = 0;
    while (!builder.Step(7)) {
        ++steps;
        // After two steps at most 14 doors may be alive. An instance counts with all its objects,
        // not as one.
        EXPECT_LE(Door::live - doorsBefore, 7 * steps) << "a step built more than its budget";
        EXPECT_GE(builder.Progress(), last);
        EXPECT_LT(builder.Progress(), 1.0f);
        // Asking too early must also do no harm: the same call after the end still has to return
        // every root.
        EXPECT_TRUE(builder.TakeRoots().empty()) << "roots handed out before the build finished";
        last = builder.Progress();
    }
    EXPECT_EQ(4, steps);  // 7, 14, 21, 28 of 30 built; the fifth step finishes
    EXPECT_FLOAT_EQ(1.0f, builder.Progress());
    ASSERT_FALSE(builder.Failed()) << Lines(builder.errors());
    auto roots = builder.TakeRoots();
    // 10 plain roots and 5 instances; the children and the Heads hang below them.
    ASSERT_EQ(15u, roots.size());
    // Root 9 is the 19th object in file order, so with 7 objects a step it is not built in the
    // same step as root 0, to which it refers.
    EXPECT_EQ(roots[0].get(), DoorOf(*roots[9]).frame.get());  // resolved across slices
}

// ---- through the scene service: nothing of a bad file reaches the running game ----

TEST_F(SceneFiles, ABadSceneNeverEntersTheRunningGame) {
    Write("build.json", R"({"scenes": ["Good", "Bad"]})");
    WriteScene("Good", R"({"objects": [{"name": "Keeper", "components": [{"type": "SceneTest::Door"}]}]})");
    // The good object stands before the faulty one, so it has been read when the fault is found
    // and has to be thrown away with it.
    WriteScene("Bad", R"({"objects": [{"name": "Half", "components": [{"type": "SceneTest::Door"}]},
                                     {"name": "Wrong", "components": [{"type": "SceneTest::Door", "fields": {"turns": 1.5}}]}]})");
    EngineConfig config;
    config.contentRoot = content_;
    Engine engine(config);
    engine.scenes().LoadSceneNow("Good");
    try {
        // Additive, so that Good stays loaded beside the new scene and its object can show that
        // the failed load left the world alone.
        engine.scenes().LoadSceneNow("Bad", LoadSceneMode::Additive);
        ADD_FAILURE() << "a bad scene loaded";
    } catch (const SceneLoadError& e) {
        EXPECT_TRUE(HasError(e.errors(), "scenes/Bad.json: Wrong: SceneTest::Door.turns: expected an integer"));
    }
    EXPECT_EQ(nullptr, engine.world().FindScene("Bad"));
    // Neither the scene nor its good half may be found, while the object that was there before
    // must be.
    EXPECT_EQ(nullptr, engine.world().Find("Half"));
    EXPECT_NE(nullptr, engine.world().Find("Keeper"));
}

}  // namespace
}  // namespace engine
