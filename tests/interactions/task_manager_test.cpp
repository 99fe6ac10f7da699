// The gadget task manager: line reveals, the lock counter, the virus scan's
// count, the electric tool's reading, the touch-controls switch and the
// singleton slot.

#include <set>
#include <string>
#include <vector>

#include "interaction_fixture.h"
#include "interactions/task_manager.h"
#include "platform/core/time.h"
#include "platform/text/world_text.h"

namespace interaction_testing {
namespace {

// Build wires a manager whose three events are recorded by name; the tests call its methods
// directly and use Count, Shown and Reading to see the outcome.
class TaskManagerTest : public InteractionTest {
protected:
    // A manager with `terminal` terminal lines and `bootable` console lines, authored inactive.
    TaskManager_& Build(int terminal, int bootable) {
        auto root = Detached("Gadgets");
        // Makes the lines as inactive children of the root, so the number of active ones equals
        // the number revealed so far.
        auto lines = [&](const char* stem, int count, std::vector<Handle<Object>>& into) {
            for (int i = 0; i < count; ++i) {
                Object& line = Object::Create(stem + std::to_string(i), root->transform());
                line.SetActive(false);
                into.emplace_back(&line);
            }
        };
        tasks = &root->AddComponent<TaskManager_>();
        lines("Terminal", terminal, tasks->terminalText);
        lines("Boot", bootable, tasks->bootableText);
        Object& display = Object::Create("Display", root->transform());
        tasks->electricTool = &display.AddComponent<WorldText>();
        Hook(tasks->terminalTextEndEvent, "terminal done");
        Hook(tasks->bootableTextEndevent, "bootable done");
        Hook(tasks->lockCounterEvents, "unlocked");
        // The lists, the display and the hooks are filled in while the object is still detached,
        // so the manager is complete before its first frame.
        Add(std::move(root));
        Frames(1);
        return *tasks;
    }
    // Adds up activeSelf as 0 or 1. It goes through each handle, so call it only while the listed
    // lines still exist.
    static int Shown(const std::vector<Handle<Object>>& lines) {
        int shown = 0;
        for (const auto& line : lines) shown += line->activeSelf();
        return shown;
    }
    std::string Reading() const { return tasks->electricTool->text; }

    TaskManager_* tasks = nullptr;
};

TEST_F(TaskManagerTest, LinesAppearOneACallThenEveryCallFiresTheEnd) {
    Build(3, 2);
    // With three lines, calls one to three reveal one each and fire nothing. The fourth call finds
    // none left and fires the end, and the fifth fires it again.
    const struct {
        int terminalShown;
        int terminalEnds;
    } afterCall[] = {{1, 0}, {2, 0}, {3, 0}, {3, 1}, {3, 2}};
    for (const auto& expected : afterCall) {
        tasks->TerminalTextProcessing();
        EXPECT_EQ(Shown(tasks->terminalText), expected.terminalShown);
        EXPECT_EQ(Count("terminal done"), expected.terminalEnds);
    }
    EXPECT_EQ(Shown(tasks->bootableText), 0) << "the console keeps its own counter";
    EXPECT_EQ(Count("bootable done"), 0);

    tasks->MakeUSBBootable();
    tasks->MakeUSBBootable();
    EXPECT_EQ(Shown(tasks->bootableText), 2);
    EXPECT_EQ(Count("bootable done"), 0);
    tasks->MakeUSBBootable();
    EXPECT_EQ(Count("bootable done"), 1);
    // Still the two ends from the terminal calls above: the console's end event did not add to
    // them.
    EXPECT_EQ(Count("terminal done"), 2);
}

TEST_F(TaskManagerTest, NoLinesFiresTheEndAtOnceAndAnEmptyLineDoesNotHoldUpTheRest) {
    Build(0, 3);
    tasks->TerminalTextProcessing();
    EXPECT_EQ(Count("terminal done"), 1);

    world().DestroyImmediate(*tasks->bootableText[1]);
    tasks->MakeUSBBootable();
    tasks->MakeUSBBootable();
    // Stops the test if nothing was reported, since the next line reads the first entry.
    ASSERT_EQ(Problems().size(), 1u);
    EXPECT_NE(Problems()[0].find("bootableText[1]"), std::string::npos) << Problems()[0];
    tasks->MakeUSBBootable();
    EXPECT_TRUE(tasks->bootableText[2]->activeSelf());
    tasks->MakeUSBBootable();
    EXPECT_EQ(Count("bootable done"), 1);
}

TEST_F(TaskManagerTest, LockEventsFireOnTheSecondActionOnly) {
    Build(0, 0);
    // Holds the running count after each call. A count that stays at 1 on calls three and four
    // shows that the event belongs to the second call alone, not to each call from the second on.
    std::vector<int> unlockedAfter;
    for (int call = 1; call <= 4; ++call) {
        tasks->LockCounter();
        unlockedAfter.push_back(Count("unlocked"));
    }
    EXPECT_EQ(unlockedAfter, (std::vector<int>{0, 1, 1, 1}));
}

TEST_F(TaskManagerTest, InfectedFilesAreThreeToEight) {
    Build(0, 0);
    Object& label = Widget(*canvas_, "Infected", {100, 100}, {100, 40});
    Text& text = label.AddComponent<Text>();
    std::set<std::string> seen;
    for (int i = 0; i < 300; ++i) {
        tasks->InfectFiles(text);
        seen.insert(text.text);
    }
    // Comparing the whole set checks both sides: a number outside the range fails, and so does one
    // that never came up. With six equally likely values, 300 draws practically never miss one.
    EXPECT_EQ(seen, (std::set<std::string>{"3", "4", "5", "6", "7", "8"}));
}

TEST_F(TaskManagerTest, ElectricToolReadingRisesTenTimesASecondWhileTimeRuns) {
    Build(0, 0);
    tasks->ElectricToolValue();
    // Half of the 0.1 second step, so nothing is written yet; the next half completes it and
    // brings the first reading.
    Frames(1, 0.05f);
    EXPECT_EQ(Reading(), "");
    Frames(1, 0.05f);
    const float first = std::stof(Reading());
    EXPECT_GE(first, 0.1f);
    EXPECT_LE(first, 2.5f);

    float last = first;
    for (int i = 0; i < 50; ++i) {
        Frames(1, 0.1f);
        const float now = std::stof(Reading());
        // Each step adds between 0.1 and 2.5. The small tolerance absorbs what is lost when the
        // number is written as text and read back.
        EXPECT_GE(now - last, 0.1f - 1e-4f);
        EXPECT_LE(now - last, 2.5f + 1e-4f);
        last = now;
    }
    // Eight characters leave room for seven digits and the decimal point. After 51 steps the
    // reading is at most 127.5.
    EXPECT_LE(Reading().size(), 8u) << "at most seven significant digits: " << Reading();

    Time::SetTimeScale(0);
    const std::string held = Reading();
    // These frames last a full second, enough for ten steps, but at time scale 0 none of it
    // counts.
    Frames(10, 0.1f);
    EXPECT_EQ(Reading(), held);
    Time::SetTimeScale(1);

    tasks->ElectricToolValue();  // a second chain adds to the same reading
    Frames(1, 0.1f);
    // Both chains step within this 0.1 second, each by at least 0.1, hence at least 0.2 together.
    EXPECT_GE(std::stof(Reading()) - std::stof(held), 0.2f - 1e-4f);

    tasks->gameObject().SetActive(false);
    tasks->gameObject().SetActive(true);
    const std::string stopped = Reading();
    Frames(10, 0.1f);
    EXPECT_EQ(Reading(), stopped) << "deactivation ends every chain";
}

TEST_F(TaskManagerTest, CF2ControlSwitchesTheTouchControls) {
    Build(0, 0);
    // The axis is set to a value other than 0 first, so the 0 read later has to come from
    // switching the controls off.
    CrossPlatformInputManager::SetAxis("Horizontal", 1);
    Frames(1);
    tasks->CF2Control(false);
    EXPECT_FALSE(input().touchControlsEnabled());
    EXPECT_EQ(CrossPlatformInputManager::GetAxis("Horizontal"), 0.0f);
    tasks->CF2Control(true);
    EXPECT_TRUE(input().touchControlsEnabled());
}

TEST_F(TaskManagerTest, TheFirstManagerKeepsTheSlotUntilItIsGone) {
    TaskManager_& first = Build(0, 0);
    auto other = Detached("Other");
    TaskManager_& second = other->AddComponent<TaskManager_>();
    // The second manager joins while the slot is taken and must not replace the first. It gets its
    // turn only when Instance is called after the first one is destroyed.
    Add(std::move(other));
    EXPECT_EQ(TaskManager_::Instance().get(), &first);
    world().DestroyImmediate(first.gameObject());
    EXPECT_EQ(TaskManager_::Instance().get(), &second) << "an empty slot looks the manager up";
}

}  // namespace
}  // namespace interaction_testing
