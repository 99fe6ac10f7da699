#pragma once
// The button-grid selection screen: level buttons with a lock picture and
// stars each, a selection effect on the chosen level, and the load-scene
// routine to the level or back to the menu.

#include <string>
#include <vector>

#include "front_end/scene_loading.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/registry.h"
#include "platform/core/routine.h"

namespace engine {
class Button;
}

class LevelSelectionManager : public engine::Component, public SceneLoadingDisplay {
public:
    std::vector<engine::Handle<engine::Object>> clickedEffectImage;  // selection effect per level
    std::vector<engine::Handle<engine::Object>> unlockedStars;       // shown while a level is unlocked
    std::vector<engine::Handle<engine::Object>> lockedStars;         // shown while it is locked
    std::vector<engine::Handle<engine::Object>> lockImage;           // lock picture per level
    std::vector<engine::Handle<engine::Button>> levelBtns;

    // The slot only: it is set when the first screen is created.
    static engine::Handle<LevelSelectionManager> Instance();

    void ClickedEffectImageChange(int level);
    void Unlock_Levels();
    void Select();
    void Back();
    void RateUs() {}
    engine::Routine LoadNewScene(const std::string& scene);

    static void Bind(engine::TypeBuilder<LevelSelectionManager>& t);

protected:
    void Awake() override;
    void Start() override;

private:
    static engine::Handle<LevelSelectionManager>& Slot();
    void ShowLevel(int level, bool unlockedLevel);
};
