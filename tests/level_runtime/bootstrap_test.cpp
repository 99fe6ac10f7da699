/*
 * Follows the level's managers from creation through the first frame to reloading, along with the
 * list of clients that tick each frame. BuildLevel creates the managers, and the first frame
 * initialises them and activates the stored activity, so most tests run one frame before they act.
 * Ticker clients join and leave the tick list as they are enabled and disabled, and the shared
 * journal shows the order in which they were called.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "level_fixture.h"
#include "platform/core/time.h"

namespace level_testing {
namespace {

// A tick client that writes its name on every tick.
struct Ticker : Component, IUpdateOptimizer {
    std::vector<std::string>* journal = nullptr;
    bool fail = false;
    // Membership of the tick list follows the enabled state, so SetEnabled in the tests is enough
    // to leave and rejoin it.
    void OnEnable() override { AddUpdate(); }
    void OnDisable() override { RemoveUpdate(); }
    void AddUpdate() override { Orv::AddTick(*this); }
    void RemoveUpdate() override { Orv::RemoveTick(*this); }
    void TickUpdate() override {
        // The name is written before the exception is thrown, so a failing client still appears in
        // the journal.
        journal->push_back(gameObject().name());
        if (fail) throw std::runtime_error("tick failed");
    }
};

class BootstrapTest : public LevelTest {
protected:
    Ticker& AddTicker(const std::string& name) {
        auto& t = Object::Create(name).AddComponent<Ticker>();
        // Must be set before a frame runs, because TickUpdate uses the pointer without checking
        // it.
        t.journal = &journal;
        return t;
    }
    std::vector<std::string> journal;
};

TEST_F(BootstrapTest, FirstFrameBringsTheLevelToLife) {
    BuildLevel();
    EXPECT_EQ(gm->m_InitAllBehavior.size(), 2u) << "both managers registered while created";
    EXPECT_FALSE(Active(levels[0][0])) << "activities switch themselves off";
    Frames(1);
    EXPECT_EQ(Application::targetFrameRate(), 60);
    EXPECT_TRUE(Active(levels[0][0])) << "a fresh store plays mode 0, level 0";
    EXPECT_FALSE(ui->ActionButton->gameObject().activeSelf());
    gm->ActivateProps(1);
    EXPECT_TRUE(gm->players[0]->transform().GetChild(1).gameObject().activeSelf());
    gm->SetControlls(false);
    EXPECT_FALSE(controller->CanControl);
}

TEST_F(BootstrapTest, ManagersThatInitThemselvesStillStartTheLevel) {
    BuildLevel({.initFromGameManager = false});
    // Nothing registered with the game manager, so what the first frame achieves below comes from
    // the managers' own initialisation.
    EXPECT_TRUE(gm->m_InitAllBehavior.empty());
    Frames(1);
    EXPECT_EQ(Application::targetFrameRate(), 60);
    EXPECT_TRUE(Active(levels[0][0]));
    gm->SetControlls(false);  // the controller look-up happened
    EXPECT_FALSE(controller->CanControl);
    gm->Deactivate(0);        // so did the props look-up
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

TEST_F(BootstrapTest, TickListFiresEveryFrameAndAFailingEntryEndsThatFiringOnly) {
    BuildLevel();
    Frames(1);
    AddTicker("A");
    AddTicker("B").fail = true;
    AddTicker("C");
    // In each frame A runs, B writes its name and throws, and C is not reached. The next frame
    // starts again from A, so two frames give two errors and the same pair of names twice.
    Frames(2);
    EXPECT_EQ(journal, (std::vector<std::string>{"A", "B", "A", "B"}));
    EXPECT_EQ(Errors().size(), 2u);
}

TEST_F(BootstrapTest, ReenabledTickClientMovesToTheEnd) {
    BuildLevel();
    Frames(1);
    Ticker& a = AddTicker("A");
    AddTicker("B");
    // Disabling takes A off the list and enabling appends it, so B now ticks first.
    a.SetEnabled(false);
    a.SetEnabled(true);
    Frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"B", "A"}));
}

TEST_F(BootstrapTest, TickClientLeavingAfterTheGameManagerIsGone) {
    BuildLevel();
    Frames(1);
    Ticker& t = AddTicker("Late");
    engine_->world().DestroyImmediate(gm->gameObject());
    // Disabling runs RemoveTick with no game manager left to hold the list, which must pass
    // without an error.
    t.SetEnabled(false);
    EXPECT_TRUE(Errors().empty());
}

TEST_F(BootstrapTest, ReloadedLevelTakesOverTheSingletonSlots) {
    BuildLevel();
    Frames(1);
    Orv::GameManager* first = gm;
    EXPECT_EQ(Orv::GameManager::_Instance().get(), first);
    // Unloading destroys the first set of managers. BuildLevel then creates new ones and points
    // gm, activities and ui at them, so the checks below compare with the second set.
    engine_->world().UnloadScene(*scene);
    EXPECT_FALSE(Orv::GameManager::_Instance()) << "the slot reads empty once its manager is destroyed";
    BuildLevel();
    Frames(1);
    EXPECT_EQ(Orv::GameManager::_Instance().get(), gm);
    EXPECT_EQ(Orv::ActivityManager::Instance().get(), activities);
    EXPECT_EQ(Orv::UIManager::Instance().get(), ui);
}

TEST_F(BootstrapTest, AnalyticsHookOnlyWritesTheLog) {
    BuildLevel();
    Frames(1);
    gm->GoogleAnalytic("anything at all");
    EXPECT_TRUE(Logged("anything at all"));
    EXPECT_TRUE(Logged("M0L0 Activity Start"));
    // The text goes to the log and must not turn up in a request.
    for (const auto& r : Requests()) EXPECT_EQ(r.find("anything"), std::string::npos);
}

TEST_F(BootstrapTest, PlayerPlacementAndOneShotSound) {
    BuildLevel();
    Frames(1);
    Object& spot = Object::Create("Spot");
    spot.transform().SetPosition({3, 0, 4});
    spot.transform().SetEulerAngles({0, 90, 0});
    gm->SetPlayerPosition(&spot.transform());
    const Transform& player = gm->Player->transform();
    EXPECT_NEAR(player.position().x, 3, 1e-5);
    // A turn of 90 degrees about the vertical axis takes forward from z to x, so x is 1 if the
    // rotation was copied along with the position.
    EXPECT_NEAR(player.forward().x, 1, 1e-5);

    auto clip = std::make_shared<AudioClip>();
    // Another clip is set playing first, so that there is something to stop. The new clip is the
    // last one played although isPlaying is false, as a one-shot sound does not count as the
    // source's own playback.
    gm->audioSource->clip = std::make_shared<AudioClip>();
    gm->audioSource->Play();
    gm->SoundHandler(clip);
    EXPECT_FALSE(gm->audioSource->isPlaying()) << "what played before is stopped";
    EXPECT_EQ(gm->audioSource->played().back(), clip);
}

}  // namespace
}  // namespace level_testing
