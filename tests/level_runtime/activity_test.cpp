/*
 * Starts a level from the stored mode and level numbers, then completes, fails or unlocks
 * activities and checks what the player and the store are left with. A test that needs a
 * particular activity writes the store before BuildLevel, because the choice is made as the level
 * starts; an empty store means mode 0, level 0. The first frame activates the chosen activity, and
 * its methods are called after that. Timed tests use frames of 0.125 s, which add up exactly in
 * binary.
 */
#include <gtest/gtest.h>

#include "level_fixture.h"
#include "platform/core/time.h"
#include "progress/progress_keys.h"

namespace level_testing {
namespace {

class ActivityTest : public LevelTest {};

TEST_F(ActivityTest, StoredModeAndLevelChooseTheOnlyActiveActivity) {
    store().SetInt("Mode", 1);
    // The mode's number is part of the key: with mode 1 stored, the level is read from
    // "Activity1".
    store().SetInt("Activity1", 3);
    BuildLevel();
    Frames(1);
    // Goes through the fifteen levels of the three modes, so a second active activity anywhere
    // would fail the test.
    for (int m = 0; m < 3; ++m) {
        EXPECT_EQ(activities->Activity[static_cast<std::size_t>(m)].modes->activeSelf(), m == 1) << "mode " << m;
        for (int l = 0; l < 5; ++l)
            EXPECT_EQ(Active(levels[static_cast<std::size_t>(m)][static_cast<std::size_t>(l)]), m == 1 && l == 3)
                << "mode " << m << " level " << l;
    }
    EXPECT_TRUE(Logged("called"));
}

TEST_F(ActivityTest, ModeWithoutARecordLeavesNoActivity) {
    // The records are numbered 0 to 2, so 7 matches none. That must switch the modes off without
    // an error.
    store().SetInt("Mode", 7);
    BuildLevel();
    Frames(1);
    for (const auto& record : activities->Activity) EXPECT_FALSE(record.modes->activeSelf());
    EXPECT_TRUE(Errors().empty());
}

TEST_F(ActivityTest, StartWaitUsesScaledTime) {
    BuildLevel({.onInitDelay = 2});
    int fired = 0;
    // Added before the first frame, because the activity becomes active in that frame and its wait
    // begins there.
    levels[0][0]->OnInit.AddListener([&] { ++fired; });
    Time::SetTimeScale(0);
    Frames(240, 0.125f);
    EXPECT_EQ(fired, 0) << "no scaled time passes at time scale 0";
    Time::SetTimeScale(1);
    // Fifteen frames make 1.875 s, just short of the two-second wait; one more completes it.
    Frames(15, 0.125f);
    EXPECT_EQ(fired, 0);
    Frames(1, 0.125f);
    EXPECT_EQ(fired, 1) << "two seconds of scaled time after activation";
}

TEST_F(ActivityTest, CompletionShowsThePanelFiresEventsAndAsksForAnAd) {
    BuildLevel();
    Frames(1);
    Orv::Activity& a = *levels[0][0];
    // Set only after the activity has started, so the reward text has to be built from the value
    // at completion.
    a.Cash = 250;
    int completed = 0;
    a.OnComplete.AddListener([&] { ++completed; });
    a.ActivityComplete();
    EXPECT_TRUE(ui->MissionCompletePanel->activeSelf());
    EXPECT_EQ(reward->text, "X250");
    EXPECT_TRUE(ui->isFocused());
    EXPECT_FALSE(controller->CanControl);
    EXPECT_TRUE(Logged("M0L0 Activity Completed"));
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(Requests(), std::vector<std::string>{"Show_Ads"});
    // Without the ad bootstrap the interstitial request only switches the next one on.
    EXPECT_EQ(store().Entries().size(), 1u);
    EXPECT_EQ(store().GetInt("Show_Ads"), 1);
}

TEST_F(ActivityTest, DelayedCompletionAndItsCancellation) {
    BuildLevel();
    Frames(1);
    Orv::Activity& a = *levels[0][0];
    a.ActivityComplete(1.5f);
    // Eleven frames make 1.375 s, one short of the 1.5 s delay.
    Frames(11, 0.125f);
    EXPECT_FALSE(ui->MissionCompletePanel->activeSelf());
    Frames(1, 0.125f);
    EXPECT_TRUE(ui->MissionCompletePanel->activeSelf());

    // The panel is hidden by hand so that the second completion would be visible. The activity is
    // switched off after 0.5 s, and the 2.5 s that follow would have been ample for the delay.
    ui->MissionCompletePanel->SetActive(false);
    a.ActivityComplete(1.5f);
    Frames(4, 0.125f);
    a.gameObject().SetActive(false);
    Frames(20, 0.125f);
    EXPECT_FALSE(ui->MissionCompletePanel->activeSelf()) << "deactivation ends the delayed completion";
}

TEST_F(ActivityTest, FailureShowsItsPanelOnly) {
    BuildLevel();
    Frames(1);
    int failed = 0;
    levels[0][0]->OnFailed.AddListener([&] { ++failed; });
    levels[0][0]->ActivityFailed();
    EXPECT_TRUE(ui->MissionFailedPanel->activeSelf());
    EXPECT_TRUE(ui->isFocused());
    EXPECT_EQ(failed, 1);
    // Unlike completion, failure asks for no ad.
    EXPECT_TRUE(Requests().empty());
}

TEST_F(ActivityTest, UnlockOnlyFromTheHighestUnlockedLevel) {
    const struct {
        // Finishing level 2 with 2 unlocked gives 3, while replaying level 1 leaves 2 as it is.
        // The last level, 4, still raises the number to 5.
        int level, unlocked, expected;
    } cases[] = {{2, 2, 3}, {1, 2, 2}, {4, 4, 5}, {0, 0, 1}};
    BuildLevel();
    Frames(1);
    for (const auto& c : cases) {
        // The store is rewritten between calls without rebuilding the level, so the unlock must
        // read the numbers afresh on each call.
        store().SetInt("Mode", 2);
        store().SetInt("Activity2", c.level);
        store().SetInt("UnlockedLevels2", c.unlocked);
        activities->NexActivityUnlock();
        EXPECT_EQ(store().GetInt("UnlockedLevels2"), c.expected) << "level " << c.level << " unlocked " << c.unlocked;
        // Progress is kept for each mode separately; unlocking in mode 2 must not touch mode 0.
        EXPECT_EQ(store().GetInt("UnlockedLevels0"), 0);
    }
}

TEST_F(ActivityTest, CurrentActivityCompleteIsCompletionThenSkipText) {
    store().SetInt("Mode", 2);
    store().SetInt("Activity2", 1);
    BuildLevel();
    Frames(1);
    activities->CurrentActivityComplete();
    EXPECT_TRUE(ui->MissionCompletePanel->activeSelf());
    const auto& lines = log_->Lines();
    std::vector<std::string> texts;
    for (const auto& l : lines) texts.push_back(l.text);
    auto completed = std::find(texts.begin(), texts.end(), "M2L1 Activity Completed");
    auto skip = std::find(texts.begin(), texts.end(), "M2L1 Skip");
    // Both lines must have been found, as the comparison of positions below means nothing if one
    // search ran to the end.
    ASSERT_NE(completed, texts.end());
    ASSERT_NE(skip, texts.end());
    EXPECT_LT(completed, skip);
}

}  // namespace
}  // namespace level_testing
