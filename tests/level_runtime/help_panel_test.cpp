// The gameplay HUD's help panel, as the game loads it: while a hint shows over
// the top of the screen, presses there go on to the level under it (the panel
// has nothing to press), and the HUD's buttons beside it keep theirs.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../support/game_engine.h"
#include "interactions/help_text.h"
#include "level_runtime/game_manager.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/scene_service.h"
#include "platform/core/world.h"
#include "platform/ui/ui_events.h"

namespace {

using namespace engine;

TEST(HelpPanelTest, TheShownHintLetsPressesThroughToTheLevel) {
    const auto game = game_testing::GameEngine();
    Engine& engine = *game;
    UiEvents* events = UiEvents::Of(engine);
    if (!events) events = &UiEvents::Install(engine);
    engine.scenes().LoadSceneNow("Gameplay");
    World& world = engine.world();
    auto giver = std::make_unique<Object>("Hint");
    HelpText_& hint = giver->AddComponent<HelpText_>();
    hint.sentences = "Tap the screw under the ring";
    world.AddRoot(*world.Find("HUD")->scene(), std::move(giver));
    for (int i = 0; i < 10; ++i) engine.Frame(1.0f / 60);
    hint.HelpText();
    for (int i = 0; i < 60; ++i) engine.Frame(1.0f / 60);  // the panel has slid in

    const struct {
        const char* pressed;
        const char* takenBy;  // nullptr: no widget takes it, the level gets it
    } cases[] = {
        {"HUD/Help", nullptr},
        {"HUD/Help/Text", nullptr},
        {"HUD/Pause", "HUD/Pause"},
        {"HUD/Skip", "HUD/Skip"},
    };
    for (const auto& c : cases) {
        const Object* widget = world.Find(c.pressed);
        ASSERT_TRUE(widget && widget->activeInHierarchy()) << c.pressed;
        const auto at = UiEvents::ScreenPositionOf(*widget);
        ASSERT_TRUE(at) << c.pressed << " is on screen";
        const Object* hit = events->HitTest(*at);
        EXPECT_EQ(hit ? hit->Path() : std::string("the level"), c.takenBy ? c.takenBy : "the level") << c.pressed;
    }
    Orv::GameManager::_Instance() = nullptr;
}

}  // namespace
