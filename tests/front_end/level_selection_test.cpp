/*
 * Drives a LevelSelectionMerge_ component inside a running engine, on a screen whose buttons,
 * previews, markers and tweens are built in code. A test builds the screen and usually runs one
 * frame before it calls the component's methods directly. Outcomes are read back from the
 * key-value store, the active flags of objects, the captured log and the recorded requests. Tables
 * of cases share one engine, so stored values, tweens and object states carry over from case to
 * case unless a test resets them.
 */
#include <gtest/gtest.h>

#include <array>

#include "ads_analytics/google_analytics.h"
#include "front_end/level_selection_merge.h"
#include "front_end_fixture.h"
#include "platform/animation/animator.h"
#include "platform/tween/tween_animation.h"
#include "platform/ui/widgets.h"

namespace front_end_testing {
namespace {

// Modes 0, 1 and 2 are the pc, laptop and mobile lists, and the same number ends the store keys,
// as in "UnlockedLevels2".
constexpr int kModes = 3;
constexpr int kLevels = 5;

// The raw pointers below refer to objects owned by the world. NewScreen unloads their scene, so
// they must not be used again until BuildScreen has set them anew.
class LevelSelectionTest : public FrontEndTest {
protected:
    // The screen as the scene lays it out; the first frame has not run yet.
    LevelSelectionMerge_& BuildScreen() {
        // Some tests build the screen several times, so the analytics object is added only when
        // there is no instance yet.
        if (!GoogleAnalytics::instance()) MakeWith<GoogleAnalytics>("Analytics");
        screen = &MakeWith<LevelSelectionMerge_>("Selection");
        // The order of the lists defines the mode index and must match the order in LevelButton
        // and Preview.
        std::vector<Handle<Object>>* buttonLists[] = {&screen->pcLevels, &screen->laptopLevels, &screen->mobileLevels};
        std::vector<Handle<Object>>* previewLists[] = {&screen->pcLevelImages, &screen->laptopLevelImages,
                                                       &screen->mobileLevelImages};
        for (int m = 0; m < kModes; ++m) {
            for (int n = 0; n < kLevels; ++n) {
                Object& button = Make("M" + std::to_string(m) + "L" + std::to_string(n));
                // Buttons start unusable, so a usable one later shows that the screen unlocked it.
                button.AddComponent<Button>().interactable = false;
                // Child order matters: the number is child 0 and the lock child 1, which Usable
                // looks up by index.
                Make("Number", &button);
                Make("Lock", &button);
                buttonLists[m]->emplace_back(&button);
                Object& preview = Make("M" + std::to_string(m) + "P" + std::to_string(n), nullptr, false);
                // The tween is added stopped, so finding it playing later means that the screen
                // started it.
                Tween(preview, "render");
                previewLists[m]->emplace_back(&preview);
            }
        }
        screen->levelText = &MakeWith<Text>("Level Text");
        // Exactly one of the two start objects is active from the outset, which StartUsable
        // expects whenever it is called.
        screen->locked = &Make("Start Locked");
        Tween(*screen->locked, "btn");
        screen->unlocked = &Make("Start", nullptr, false);
        Tween(*screen->unlocked, "btn");
        lockAnimator = &MakeWith<Animator>("Shine", screen->unlocked.get());
        screen->modeLocked = &Make("Not Complete", nullptr, false);
        screen->modeUnlocked = &Make("Complete", nullptr, false);
        repair = &Tween(*screen->modeUnlocked, "repair");
        screen->Delay = 0;
        screen->Loading_Panel = &Make("Loading", nullptr, false);
        return *screen;
    }
    Object& LevelButton(int mode, int level) const {
        const std::vector<Handle<Object>>* lists[] = {&screen->pcLevels, &screen->laptopLevels, &screen->mobileLevels};
        return *(*lists[mode])[static_cast<std::size_t>(level)];
    }
    // Also checks that the lock shows exactly when the button is not interactable. A mismatch
    // fails the test but does not stop it, and the button's own flag is still returned.
    bool Usable(int mode, int level) const {
        const Object& b = LevelButton(mode, level);
        const bool interactable = b.GetComponent<Button>()->interactable;
        const bool lockShown = b.transform().GetChild(1).gameObject().activeSelf();
        EXPECT_NE(interactable, lockShown) << "button and lock overlay agree";
        return interactable;
    }
    bool StartUsable() const {
        EXPECT_NE(screen->unlocked->activeSelf(), screen->locked->activeSelf());
        return screen->unlocked->activeSelf();
    }
    Object& Preview(int mode, int level) const {
        const std::vector<Handle<Object>>* lists[] = {&screen->pcLevelImages, &screen->laptopLevelImages,
                                                      &screen->mobileLevelImages};
        return *(*lists[mode])[static_cast<std::size_t>(level)];
    }

    LevelSelectionMerge_* screen = nullptr;
    Animator* lockAnimator = nullptr;
    TweenAnimation* repair = nullptr;
};

TEST_F(LevelSelectionTest, StartUnlocksTheLevelsOfEveryModeUpToTheStoredOne) {
    const struct {
        std::array<int, kModes> unlocked;
        // A stored value v makes levels 0 to v usable, capped at five: 2 gives three buttons, 4
        // gives five, and 5 would give six but stays at five.
        std::array<int, kModes> usable;  // buttons usable per mode
    } cases[] = {
        {{0, 0, 0}, {1, 1, 1}},            // a fresh install: level 1 of each mode
        {{4, 0, 2}, {5, 1, 3}},
        {{0, 5, 0}, {1, 5, 1}},            // past the last level: still five, no sixth button touched
        {{1 << 30, 0, 0}, {5, 1, 1}},      // a damaged value changes nothing more
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.unlocked));
        // Clears what the previous case stored; the new values have to be in place before the
        // frame in which the screen reads them.
        store().DeleteAll();
        for (int m = 0; m < kModes; ++m) store().SetInt("UnlockedLevels" + std::to_string(m), c.unlocked[static_cast<std::size_t>(m)]);
        BuildScreen();
        // With a sixth entry the laptop list is longer than the cap, so in the case {0, 5, 0} a
        // limit taken from the list's size alone would unlock index 5 and be noticed.
        Object& sixth = Make("M1L5");
        sixth.AddComponent<Button>().interactable = false;
        Make("Number", &sixth);
        Make("Lock", &sixth);
        screen->laptopLevels.emplace_back(&sixth);
        Frames(1);
        for (int m = 0; m < kModes; ++m)
            for (int n = 0; n < kLevels; ++n)
                EXPECT_EQ(Usable(m, n), n < c.usable[static_cast<std::size_t>(m)]) << "mode " << m << " level " << n;
        EXPECT_FALSE(sixth.GetComponent<Button>()->interactable);
        EXPECT_TRUE(Logged("Unlocked1 " + std::to_string(c.unlocked[1])));
        EXPECT_EQ(Requests().back(), "analytics LogScreen In Level Selection");
        // The streamed message is evaluated only when the check fails, so front() is never called
        // on an empty list.
        EXPECT_TRUE(Errors().empty()) << Errors().front();
        NewScreen();
    }
}

TEST_F(LevelSelectionTest, MissingButtonsAreReportedAndTheRestUnlocked) {
    store().SetInt("UnlockedLevels0", 2);
    BuildScreen();
    // The stored 2 covers indices 0 to 2. Emptying the middle entry shows that the loop reports it
    // and still goes on to index 2.
    screen->pcLevels[1] = nullptr;
    Frames(1);
    EXPECT_TRUE(ErrorMentions("LevelSelectionMerge_.pcLevels[1]"));
    EXPECT_TRUE(Usable(0, 2));
}

TEST_F(LevelSelectionTest, ModeMarkerShowsCompleteFromFourUp) {
    BuildScreen();
    Frames(1);
    const struct {
        int unlocked;
        bool complete;
    } cases[] = {{0, false}, {3, false}, {4, true}, {5, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.unlocked);
        store().SetInt("UnlockedLevels2", c.unlocked);
        // Stops the tween started by an earlier case, so that IsPlaying reflects this call alone.
        repair->Kill();
        screen->ModeUnlockingCheck(2);
        EXPECT_EQ(screen->modeUnlocked->activeSelf(), c.complete);
        EXPECT_EQ(screen->modeLocked->activeSelf(), !c.complete);
        EXPECT_EQ(repair->IsPlaying(), c.complete);
    }
}

TEST_F(LevelSelectionTest, ModeSelectionStoresTheMode) {
    BuildScreen();
    Frames(1);
    screen->ModeSelection(2);
    EXPECT_EQ(store().GetInt("Mode"), 2);
    EXPECT_TRUE(Logged("Mode 2"));
}

TEST_F(LevelSelectionTest, SelStoresTheLevelOfTheCurrentModeOnly) {
    // 9 marks an untouched slot. Sel(3) may overwrite only the slot of the stored mode, and mode
    // 5, which has no slot, leaves all three at 9.
    const struct {
        int mode;
        std::array<int, kModes> activities;
    } cases[] = {{0, {3, 9, 9}}, {1, {9, 3, 9}}, {2, {9, 9, 3}}, {5, {9, 9, 9}}};
    BuildScreen();
    Frames(1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        for (int m = 0; m < kModes; ++m) store().SetInt("Activity" + std::to_string(m), 9);
        store().SetInt("Mode", c.mode);
        // Puts the start button back to locked, so each case has to see Sel switch it.
        screen->locked->SetActive(true);
        screen->unlocked->SetActive(false);
        screen->Sel(3);
        for (int m = 0; m < kModes; ++m)
            EXPECT_EQ(store().GetInt("Activity" + std::to_string(m)), c.activities[static_cast<std::size_t>(m)]);
        EXPECT_TRUE(StartUsable()) << "in every case";
    }
}

TEST_F(LevelSelectionTest, PreviewShowsTheChosenLevelOfTheCurrentMode) {
    BuildScreen();
    Frames(1);
    const struct {
        int mode, level;
        const char* text;
    } cases[] = {{0, 0, "Level 1"}, {1, 2, "Level 3"}, {2, 4, "Level 5"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        store().SetInt("Mode", c.mode);
        // Picks a neighbour that differs from the chosen level, wrapping at the end: level 2 gives
        // 3, level 4 gives 0. The call must hide it again.
        Preview(c.mode, (c.level + 1) % kLevels).SetActive(true);  // the one shown before
        screen->Mobile_Repairing_level_Images(c.level);
        for (int n = 0; n < kLevels; ++n) EXPECT_EQ(Preview(c.mode, n).activeSelf(), n == c.level) << n;
        EXPECT_EQ(screen->levelText->text, c.text);
        EXPECT_TRUE(Preview(c.mode, c.level).GetComponent<TweenAnimation>()->IsPlaying());
    }

    // Mode 5 matches no list, so the text and the preview left active by the last case, mode 2
    // level 4, must both stay as they are.
    store().SetInt("Mode", 5);
    screen->levelText->text = "before";
    screen->Mobile_Repairing_level_Images(1);
    EXPECT_EQ(screen->levelText->text, "before") << "no mode, no change";
    EXPECT_TRUE(Preview(2, 4).activeSelf());
}

TEST_F(LevelSelectionTest, SelectLevelChecksTheSingleListUnlock) {
    // This check uses the key "UnlockedLevels" without a mode number. A level is usable from 0 up
    // to the stored value, and an absent key counts as 0, so level 0 passes and level 2 does not.
    const struct {
        const char* what;
        int unlocked;  // -1: absent
        int level;
        bool usable;
    } cases[] = {
        {"absent, level 0", -1, 0, true},
        {"absent, level 2", -1, 2, false},
        {"3, level 3", 3, 3, true},
        {"3, level 4", 3, 4, false},
        {"3, level -1", 3, -1, false},
    };
    BuildScreen();
    Frames(1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        store().DeleteKey("UnlockedLevels");
        if (c.unlocked >= 0) store().SetInt("UnlockedLevels", c.unlocked);
        // 7 is none of the levels tried, so finding it afterwards proves that a refused choice
        // stored nothing.
        store().SetInt("Activity", 7);
        // Clears a trigger left set by an earlier accepted case, which would otherwise look like
        // one from this call.
        lockAnimator->ResetTrigger("lock");
        screen->locked->SetActive(c.usable);  // the opposite of the expected end state
        screen->unlocked->SetActive(!c.usable);
        screen->Select_Level(c.level);
        EXPECT_EQ(StartUsable(), c.usable);
        EXPECT_EQ(store().GetInt("Activity"), c.usable ? c.level : 7);
        EXPECT_EQ(lockAnimator->IsTriggerSet("lock"), c.usable);
        EXPECT_TRUE(Logged("Unlocked " + std::to_string(std::max(c.unlocked, 0))));
    }
}

TEST_F(LevelSelectionTest, StartGameAsksForAnAdAndBackDoesNot) {
    const struct {
        bool start;  // StartGame, else Back
        const char* loads;
        bool ad;
    } cases[] = {{true, "Gameplay loaded", true}, {false, "MainMenu loaded", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.loads);
        BuildScreen();
        Frames(1);
        // The first frame already records requests of its own, so only the growth from here on is
        // compared.
        const std::size_t before = Requests().size();
        if (c.start) screen->StartGame();
        else screen->Back();
        EXPECT_EQ(Requests().size() - before, c.ad ? 1u : 0u);
        if (c.ad) {
            EXPECT_EQ(Requests().back(), "ads Show_Ads");
        }
        // Read before any further frame runs, because the load that follows removes the screen and
        // its panel.
        EXPECT_TRUE(screen->Loading_Panel->activeSelf());
        // Each case waits for a different marker object, so the scene loaded by the first case
        // cannot satisfy the second.
        EXPECT_TRUE(RunUntil(c.loads));
        EXPECT_FALSE(LevelSelectionMerge_::Instance()) << "the screen went with its scene";
        NewScreen();
    }
}

TEST_F(LevelSelectionTest, InstanceIsFoundAmongTheLoadedScenesAndRateUsAsksForTheStorePage) {
    BuildScreen();
    // Checked before the first frame, so the lookup must not depend on a frame having run.
    EXPECT_EQ(LevelSelectionMerge_::Instance().get(), screen);
    Frames(1);
    screen->RateUs();
    const auto requests = Requests();
    // Stops the test here if there are fewer than three requests, since end() - 3 below would then
    // point before the beginning.
    ASSERT_GE(requests.size(), 3u);
    // Compares just the last three, in order, because the first frame's requests come before them.
    EXPECT_EQ(std::vector<std::string>(requests.end() - 3, requests.end()),
              (std::vector<std::string>{"ads Show_Rating",
                                        "browser OpenURL https://play.google.com/store/apps/details?id=com.brightvale.gearmonger",
                                        "analytics LogScreen RU"}));
    EXPECT_TRUE(Logged("Rate Us"));
}

}  // namespace
}  // namespace front_end_testing
