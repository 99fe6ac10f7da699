/*
 * Fires event lists and callback lists and compares the recorded calls with the expected order. An
 * event list holds authored entries, each an object with a registered operation and a fixed
 * argument, plus listeners added from code; a callback list holds pairs of a component and a bound
 * method. The fixture points two components at one shared call log and at both lists, so that a
 * handler can change the list that is firing it.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine_fixture.h"
#include "platform/core/callback_list.h"
#include "platform/core/event_list.h"
#include "platform/core/registry.h"

namespace engine::testing {
namespace {

// Records each call as text in a log shared by all targets, which makes the order across objects
// visible. The pointers are null until the fixture sets them, and the handlers use them unchecked.
struct Target : Component {
    std::vector<std::string>* calls = nullptr;
    EventList* list = nullptr;       // for entries that change the list they are fired from
    CallbackList* callbacks = nullptr;

    void Ping() { calls->push_back(gameObject().name() + ".Ping"); }
    void Say(const std::string& s) { calls->push_back("Say " + s); }
    void Count(int n) { calls->push_back("Count " + std::to_string(n)); }
    void Scale(float f) { calls->push_back("Scale " + std::to_string(f)); }
    void Flag(bool b) { calls->push_back(b ? "Flag on" : "Flag off"); }
    void Point(Object* o) { calls->push_back("Point " + (o ? o->name() : std::string("none"))); }
    void Fail() { throw std::runtime_error("entry failed"); }
    void Grow() {
        calls->push_back("Grow");
        // The lambda copies the log pointer instead of capturing this, so it does not depend on
        // the component when it runs later.
        list->AddListener([c = calls] { c->push_back("late listener"); });
    }
    void Tick() { calls->push_back(gameObject().name() + ".Tick"); }
    void TickAndLeave() {
        Tick();
        // Removes itself while the list is firing. Binding the same method again gives a value
        // equal to the one that was added, which is how Remove finds the pair.
        callbacks->Remove(*this, CallbackList::Bind<Target, &Target::TickAndLeave>());
    }

    // Makes the methods available to event list entries by name, with the argument type stated
    // where there is one. Tick and TickAndLeave are left out because the callback tests bind them
    // directly.
    static void Bind(TypeBuilder<Target>& t) {
        t.op("Ping", &Target::Ping)
            .op<const std::string&>("Say", &Target::Say)
            .op<int>("Count", &Target::Count)
            .op<float>("Scale", &Target::Scale)
            .op<bool>("Flag", &Target::Flag)
            .op<Object*>("Point", &Target::Point)
            .op("Fail", &Target::Fail)
            .op("Grow", &Target::Grow);
    }
};

class EventsTest : public EngineTest {
protected:
    EventsTest() {
        // The registry is global while the fixture is built anew for each test, so tests run in
        // one process add this type under the same name repeatedly.
        type = &Registry::Global().Add<Target>("Test::Target");
        a = &Make("A").AddComponent<Target>();
        b = &Make("B").AddComponent<Target>();
        for (Target* t : {a, b}) {
            t->calls = &calls;
            t->list = &list;
            t->callbacks = &callbacks;
        }
    }
    // The operation is looked up by name and argument kind together, so the kind has to match the
    // type given in Bind.
    void Add(Target* target, const char* op, ArgKind kind = ArgKind::None, Argument arg = {}) {
        list.AddEntry({&target->gameObject(), type, type->FindOperation(op, kind), std::move(arg)});
    }
    const TypeInfo* type = nullptr;
    Target* a = nullptr;
    Target* b = nullptr;
    std::vector<std::string> calls;
    EventList list;
    CallbackList callbacks;
};

TEST_F(EventsTest, EntriesRunInOrderWithTheirFixedArgument) {
    Add(a, "Ping");
    Add(b, "Say", ArgKind::String, {std::string("hi")});
    Add(a, "Count", ArgKind::Int, {3});
    Add(a, "Scale", ArgKind::Float, {0.5f});
    Add(a, "Flag", ArgKind::Bool, {true});
    Add(a, "Point", ArgKind::Object, {Handle<Object>(&b->gameObject())});
    // Listeners run after the authored entries.
    list.AddListener([&] { calls.push_back("listener"); });
    list.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"A.Ping", "Say hi", "Count 3", "Scale 0.500000", "Flag on", "Point B",
                                               "listener"}));
    // Drops only the listener; the six authored entries remain.
    list.RemoveAllListeners();
    EXPECT_EQ(list.size(), 6u) << "authored entries stay";
}

TEST_F(EventsTest, ObjectOperationsNeedNoComponent) {
    const TypeInfo* object = Registry::Global().Find<Object>();
    // A null component type makes the object itself the target, so the operation comes from the
    // registered type of Object.
    list.AddEntry({&b->gameObject(), nullptr, object->FindOperation("SetActive", ArgKind::Bool), {false}});
    list.Invoke();
    EXPECT_FALSE(b->gameObject().activeSelf());
}

TEST_F(EventsTest, FiringUsesTheListAsItStoodWhenFiringBegan) {
    Add(a, "Grow");
    list.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"Grow"}));
    calls.clear();
    // Grow adds a second listener during this firing, yet "late listener" appears once: only the
    // one from the first firing was in the list when this one began.
    list.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"Grow", "late listener"}));
}

TEST_F(EventsTest, AnErrorEndsTheFiringAndDestroyedTargetsAreSkipped) {
    Add(a, "Ping");
    Add(b, "Ping");
    Add(a, "Fail");
    Add(a, "Count", ArgKind::Int, {1});
    // B's entry stays in the list but its object is gone, so firing passes over it without an
    // error. Fail then throws, and the Count entry after it is not reached.
    world().DestroyImmediate(b->gameObject());
    EXPECT_THROW(list.Invoke(), std::runtime_error);
    EXPECT_EQ(calls, (std::vector<std::string>{"A.Ping"}));
    EventList{}.Invoke();  // an empty list fires nothing
}

TEST_F(EventsTest, CallbackListAddRemoveAndSnapshot) {
    const auto tick = CallbackList::Bind<Target, &Target::Tick>();
    const auto leave = CallbackList::Bind<Target, &Target::TickAndLeave>();
    EXPECT_TRUE(callbacks.empty());
    callbacks.Add(*a, tick);
    callbacks.Add(*b, leave);
    // The same pair may be added twice and then fires twice.
    callbacks.Add(*a, tick);
    callbacks.Remove(*b, tick);  // not bound to that pair: nothing happens
    EXPECT_EQ(callbacks.size(), 3u);

    callbacks.Fire();
    EXPECT_EQ(calls, (std::vector<std::string>{"A.Tick", "B.Tick", "A.Tick"})) << "removal waits for the next firing";
    calls.clear();
    callbacks.Fire();
    EXPECT_EQ(calls, (std::vector<std::string>{"A.Tick", "A.Tick"}));

    // Each Remove takes out one occurrence, so two are needed for the two Adds.
    callbacks.Remove(*a, tick);
    callbacks.Remove(*a, tick);
    EXPECT_TRUE(callbacks.empty());
}

TEST_F(EventsTest, CallbackListEntryErrorEndsThatFiringOnly) {
    // A plain local component with no registration: callback lists need only the bound method.
    struct Thrower : Component {
        int fired = 0;
        void Boom() {
            ++fired;
            throw std::runtime_error("boom");
        }
    };
    auto& thrower = Make("T").AddComponent<Thrower>();
    callbacks.Add(*a, CallbackList::Bind<Target, &Target::Tick>());
    callbacks.Add(thrower, CallbackList::Bind<Thrower, &Thrower::Boom>());
    callbacks.Add(*b, CallbackList::Bind<Target, &Target::Tick>());
    // The throwing entry stays in the list, so the second firing stops at the same place: A ticks
    // twice in total and B's entry is never reached.
    for (int i = 0; i < 2; ++i) EXPECT_THROW(callbacks.Fire(), std::runtime_error);
    EXPECT_EQ(calls, (std::vector<std::string>{"A.Tick", "A.Tick"}));
    EXPECT_EQ(thrower.fired, 2);
}

}  // namespace
}  // namespace engine::testing
