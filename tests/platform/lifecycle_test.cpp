/*
 * Checks when the engine calls component hooks and what becomes of handles and routines as objects
 * are switched off or destroyed. Recorder components write their hooks into one shared journal. A
 * test changes something, runs frames, and compares Take() with the expected list, which also
 * empties the journal for the next step. Further tests cover handles, exceptions in callbacks,
 * statics that outlive an engine, coroutines, lookups and objects kept across a scene unload.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine_fixture.h"
#include "platform/core/errors.h"
#include "platform/core/routine.h"

namespace engine::testing {
namespace {

// Writes every lifecycle call as "name.Hook" into a shared journal.
class Recorder : public Component {
public:
    // Null until AddRecorder sets it, so hooks that run inside AddComponent leave no entry.
    std::vector<std::string>* journal = nullptr;
    std::string label = "r";
    // Both switches are read inside hooks, so they must be set before the object is activated.
    bool deactivateSelfInAwake = false;
    bool disableSelfInEnable = false;

protected:
    void Awake() override {
        Note("Awake");
        // Switches the object off in the middle of its own activation, before OnEnable has been
        // reached.
        if (deactivateSelfInAwake) gameObject().SetActive(false);
    }
    void OnEnable() override {
        Note("OnEnable");
        if (disableSelfInEnable) SetEnabled(false);
    }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    void Note(const char* hook) {
        if (journal) journal->push_back(label + "." + hook);
    }
};

// Listed before the engine so that it outlives the components writing to it.
struct JournalHolder {
    std::vector<std::string> journal;
};

class LifecycleTest : public JournalHolder, public EngineTest {
protected:
    // On an active object, Awake and OnEnable run inside AddComponent, before the journal is
    // attached, and go unrecorded. Tests that check those two hooks build the object inactive and
    // activate it afterwards.
    Recorder& AddRecorder(Object& o, std::string label) {
        auto& r = o.AddComponent<Recorder>();
        r.journal = &journal;
        r.label = std::move(label);
        return r;
    }
    // Hands over the entries and leaves an empty journal, so a check sees just the calls since the
    // previous Take.
    std::vector<std::string> Take() { return std::exchange(journal, {}); }
};

using Journal = std::vector<std::string>;

TEST_F(LifecycleTest, RunsHooksInEngineOrder) {
    Object& o = Make("A", false);
    AddRecorder(o, "a");
    EXPECT_TRUE(Take().empty()) << "nothing runs on an inactive object";

    o.SetActive(true);
    EXPECT_EQ(Take(), (Journal{"a.Awake", "a.OnEnable"}));
    // Start waits for the first frame and runs right before the first Update. Activation alone
    // does not trigger it.
    Frames(1);
    EXPECT_EQ(Take(), (Journal{"a.Start", "a.Update", "a.LateUpdate"}));
    Frames(1);
    EXPECT_EQ(Take(), (Journal{"a.Update", "a.LateUpdate"}));

    o.SetActive(false);
    o.SetActive(true);
    Frames(1);
    EXPECT_EQ(Take(), (Journal{"a.OnDisable", "a.OnEnable", "a.Update", "a.LateUpdate"}))
        << "no second Awake or Start";

    world().Destroy(o);
    EXPECT_TRUE(Take().empty()) << "destroy waits for the end of the frame";
    // The object still gets the Update and LateUpdate of this frame. OnDisable and OnDestroy
    // follow after them.
    Frames(1);
    EXPECT_EQ(Take(), (Journal{"a.Update", "a.LateUpdate", "a.OnDisable", "a.OnDestroy"}));
}

TEST_F(LifecycleTest, ChildrenWakeAfterTheirParentInOrder) {
    Object& root = Make("Root", false);
    Object& first = Object::Create("First", root.transform());
    Object& second = Object::Create("Second", root.transform());
    // The recorders are added in a different order from the tree's, so the expected list shows
    // that waking follows the tree. An object gets both Awake and OnEnable before the next one
    // wakes.
    AddRecorder(second, "second");
    AddRecorder(root, "root");
    AddRecorder(first, "first");
    root.SetActive(true);
    EXPECT_EQ(Take(), (Journal{"root.Awake", "root.OnEnable", "first.Awake", "first.OnEnable", "second.Awake",
                               "second.OnEnable"}));
}

TEST_F(LifecycleTest, ComponentThatSwitchesItsObjectOffWhileCreatedIsNotEnabled) {
    Object& parent = Make("Mode", false);
    Object& activity = Object::Create("Level1", parent.transform());
    AddRecorder(activity, "self").deactivateSelfInAwake = true;
    AddRecorder(activity, "other");

    // Awake switches the object off, so its own OnEnable is skipped, and the second component on
    // the same object does not even wake.
    parent.SetActive(true);
    EXPECT_EQ(Take(), (Journal{"self.Awake"}));
    EXPECT_FALSE(activity.activeSelf());

    // The first component has already woken and gets just OnEnable. The second one catches up with
    // its Awake.
    activity.SetActive(true);
    EXPECT_EQ(Take(), (Journal{"self.OnEnable", "other.Awake", "other.OnEnable"}));
}

TEST_F(LifecycleTest, DisabledComponentWakesButIsNotEnabled) {
    Object& o = Make("A", false);
    Recorder& r = AddRecorder(o, "a");
    // Awake depends on the object being active, while OnEnable, Start and the frame calls also
    // need the component to be enabled.
    r.SetEnabled(false);
    o.SetActive(true);
    Frames(1);
    EXPECT_EQ(Take(), (Journal{"a.Awake"}));
    r.SetEnabled(true);
    Frames(1);
    EXPECT_EQ(Take(), (Journal{"a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, ComponentDisablingItselfInOnEnableGetsNoFrameCalls) {
    Object& o = Make("A", false);
    // OnDisable runs from inside OnEnable. Two frames later there is still no Start or Update, so
    // the component did not stay in the frame lists.
    AddRecorder(o, "a").disableSelfInEnable = true;
    o.SetActive(true);
    Frames(2);
    EXPECT_EQ(Take(), (Journal{"a.Awake", "a.OnEnable", "a.OnDisable"}));
}

TEST_F(LifecycleTest, ReenabledComponentMovesToTheEndOfTheUpdateOrder) {
    Object& o = Make("A");
    Recorder& first = AddRecorder(o, "1");
    AddRecorder(o, "2");
    Frames(1);
    Take();
    // Switching off and on again joins the lists anew at the end. The new order holds for
    // LateUpdate as well as Update.
    first.SetEnabled(false);
    first.SetEnabled(true);
    Frames(1);
    EXPECT_EQ(Take(), (Journal{"1.OnDisable", "1.OnEnable", "2.Update", "1.Update", "2.LateUpdate", "1.LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyImmediateRunsAtOnceAndEmptiesHandles) {
    Object& parent = Make("Parent");
    Object& child = Object::Create("Child", parent.transform());
    AddRecorder(child, "child");
    Take();
    Handle<Object> childHandle(&child);
    Handle<Recorder> recorder(child.GetComponent<Recorder>());

    // Destroying the parent takes the child with it, hooks included, and no frame is run before
    // the handles read empty.
    world().DestroyImmediate(parent);
    EXPECT_EQ(Take(), (Journal{"child.OnDisable", "child.OnDestroy"}));
    EXPECT_FALSE(childHandle);
    EXPECT_FALSE(recorder);
    EXPECT_EQ(scene_->rootCount(), 0u);
}

TEST_F(LifecycleTest, DestroyedComponentLeavesItsObject) {
    Object& o = Make("A");
    Recorder& r = AddRecorder(o, "a");
    Handle<Recorder> h(&r);
    Take();
    world().Destroy(r);
    Frames(1);
    EXPECT_FALSE(h);
    EXPECT_EQ(o.GetComponent<Recorder>(), nullptr);
    EXPECT_TRUE(Handle<Object>(&o));
    // An object cannot lose its Transform separately, so this request throws at once.
    EXPECT_THROW(world().Destroy(o.transform()), EngineError);
}

class Dereferencer : public Component {
public:
    Handle<Object> target;
    // Must be set before the first frame, as Update writes through it without a check.
    int* updates = nullptr;

protected:
    void Update() override {
        // Counts before the line that throws, so the number shows how often the call was made, not
        // how often it succeeded.
        ++*updates;
        target->SetName("touched");  // throws when the target is gone
    }
};

TEST_F(LifecycleTest, EmptyHandleEndsOnlyTheCurrentCallback) {
    int brokenUpdates = 0;
    Object& broken = Make("Broken");
    auto& d = broken.AddComponent<Dereferencer>();
    d.updates = &brokenUpdates;
    Object& other = Make("Other");
    AddRecorder(other, "other");
    Take();

    // Broken is created before Other, and its target is left empty, so it throws in both frames.
    // Other must still get its full set of calls.
    Frames(2);
    EXPECT_EQ(brokenUpdates, 2) << "the failing component is called again each frame";
    EXPECT_EQ(Take(), (Journal{"other.Start", "other.Update", "other.LateUpdate", "other.Update", "other.LateUpdate"}));
    const auto errors = Errors();
    // One error per failing call, so two frames give two. The text names the exception, the
    // callback, the object and the component type.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("NullReference"), std::string::npos);
    EXPECT_NE(errors[0].find("Update"), std::string::npos);
    EXPECT_NE(errors[0].find("Broken"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("Dereferencer"), std::string::npos) << errors[0];
}

TEST_F(LifecycleTest, HandlesCompareEmptyAfterTheirTargetDies) {
    auto detached = std::make_unique<Object>("Temp");
    Handle<Object> h(detached.get());
    // The Transform dies along with its object, so a handle to it must empty at the same moment.
    Handle<Transform> t(&detached->transform());
    EXPECT_TRUE(h);
    EXPECT_EQ(h.get(), detached.get());
    detached.reset();
    EXPECT_FALSE(h);
    EXPECT_FALSE(t);
    EXPECT_TRUE(h == nullptr);
    EXPECT_THROW(*h, NullReferenceError);
    // A new object in the freed slot is not reached through the old handle.
    auto next = std::make_unique<Object>("Next");
    EXPECT_FALSE(h);
}

struct Singleton : Component {
    // A function-local static lasts until the program ends, so it outlives the engines that the
    // test creates one after another.
    static Handle<Singleton>& Slot() {
        static Handle<Singleton> slot;
        return slot;
    }
    void Awake() override {
        // A handle whose target has died counts as empty, which lets the next instance take the
        // slot over without an explicit reset.
        if (!Slot()) Slot() = this;
    }
};

// Uses plain TEST instead of the fixture because it needs two engines in turn, the first gone
// before the second starts.
TEST(StaticSlotTest, SlotFromAnEarlierEngineReadsEmptyAndIsTakenOver) {
    RegisterEngineTypes();
    Singleton* first = nullptr;
    {
        Engine e{EngineConfig{}};
        Scene& s = e.world().CreateScene("One");
        // The object is already active in a scene, so Awake runs inside AddComponent and the slot
        // is filled by the time of the check. The pointer must not be used after this block.
        first = &e.world().AddRoot(s, std::make_unique<Object>("A")).AddComponent<Singleton>();
        EXPECT_EQ(Singleton::Slot().get(), first);
    }
    EXPECT_FALSE(Singleton::Slot());
    Engine e{EngineConfig{}};
    Scene& s = e.world().CreateScene("Two");
    Singleton& second = e.world().AddRoot(s, std::make_unique<Object>("B")).AddComponent<Singleton>();
    EXPECT_EQ(Singleton::Slot().get(), &second);
}

TEST_F(LifecycleTest, DeactivationEndsRoutinesUnderTheObjectButDisablingDoesNot) {
    struct Ticker : Component {
        int ticks = 0;
        Routine Tick() {
            for (;;) {
                ++ticks;
                // Hands control back until the next frame, so the loop adds one tick per frame.
                co_await NextFrame();
            }
        }
    };
    Object& parent = Make("Parent");
    Object& child = Object::Create("Child", parent.transform());
    auto& onChild = child.AddComponent<Ticker>();
    auto& onParent = parent.AddComponent<Ticker>();
    onChild.StartCoroutine(onChild.Tick());
    onParent.StartCoroutine(onParent.Tick());

    onParent.SetEnabled(false);
    Frames(2);
    // StartCoroutine runs the routine up to its first wait, which is tick 1, and the two frames
    // add ticks 2 and 3.
    EXPECT_EQ(onParent.ticks, 3) << "a disabled component's routines go on";
    parent.SetActive(false);
    // Reactivating does not bring the routines back: both counts stay at 3 through two more
    // frames, and the scheduler has nothing left to run.
    parent.SetActive(true);
    Frames(2);
    EXPECT_EQ(onChild.ticks, 3);
    EXPECT_EQ(onParent.ticks, 3);
    EXPECT_EQ(engine().scheduler().runningCount(), 0u);
}

TEST_F(LifecycleTest, LookUps) {
    Object& root = Make("Root");
    root.SetTag("Player");
    Object& hidden = Object::Create("Hidden", root.transform());
    hidden.SetActive(false);
    Object& deep = Object::Create("Deep", hidden.transform());
    deep.AddComponent<Recorder>();
    Object& arm = Object::Create("Arm", root.transform());
    Object& hand = Object::Create("Hand", arm.transform());
    auto& handRecorder = hand.AddComponent<Recorder>();

    EXPECT_EQ(world().Find("Hand"), &hand);
    EXPECT_EQ(world().Find("Root/Arm/Hand"), &hand);
    EXPECT_EQ(world().Find("Deep"), nullptr) << "inactive objects are not found by name";
    EXPECT_EQ(world().FindWithTag("Player"), &root);
    // Deep's recorder comes earlier in the tree but sits under an inactive object, so it is passed
    // over. Passing true below includes it, which gives two.
    EXPECT_EQ(world().FindObjectOfType<Recorder>(), &handRecorder);
    EXPECT_EQ(world().FindObjectsOfType<Recorder>(true).size(), 2u);
    EXPECT_EQ(root.GetComponentInChildren<Recorder>(), &handRecorder);
    EXPECT_EQ(root.GetComponentsInChildren<Recorder>(true).size(), 2u);
    // The search upwards begins at the object itself, so it finds the hand's own Transform and not
    // the arm's.
    EXPECT_EQ(hand.GetComponentInParent<Transform>(), &hand.transform());
    // A Transform's path starts below itself, while the world path above begins with the root's
    // name.
    EXPECT_EQ(root.transform().Find("Arm/Hand"), &hand.transform());
    // Inactive children keep their index: Hidden is child 0, so Arm is child 1.
    EXPECT_EQ(root.transform().GetChild(1).gameObject().name(), "Arm");
    EXPECT_EQ(hand.Path(), "Root/Arm/Hand");
}

TEST_F(LifecycleTest, KeptObjectsSurviveUnloadingTheirScene) {
    Object& music = Make("Music");
    AddRecorder(music, "music");
    Object& other = Make("Other");
    Handle<Object> otherHandle(&other);
    // Moves the object into a separate scene named "DontDestroyOnLoad", so unloading the fixture's
    // scene no longer reaches it.
    world().DontDestroyOnLoad(music);
    Take();
    world().UnloadScene(*scene_);
    EXPECT_FALSE(otherHandle);
    // The kept object gets neither OnDisable nor OnDestroy from the unload, while the other one is
    // gone at once.
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(world().Find("Music"), &music);
    EXPECT_EQ(music.scene()->name(), "DontDestroyOnLoad");
}

}  // namespace
}  // namespace engine::testing
