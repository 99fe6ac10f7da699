#pragma once
// The mode and level selection screen: makes the unlocked level buttons of the
// three modes usable, stores the chosen mode and level for the gameplay scene,
// previews the chosen level, shows whether the mode is complete, and starts
// the level (or goes back) through the load-scene routine.

#include <string>
#include <vector>

#include "front_end/scene_loading.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/registry.h"
#include "platform/core/routine.h"

namespace engine {
class Text;
}

class LevelSelectionMerge_ : public engine::Component, public SceneLoadingDisplay {
public:
    // The slot, or (when it is empty) the screen found among the loaded scenes.
    static engine::Handle<LevelSelectionMerge_> Instance();

    // Level buttons by level index; each has a Button and, as child 1, its lock overlay.
    std::vector<engine::Handle<engine::Object>> pcLevels;
    std::vector<engine::Handle<engine::Object>> laptopLevels;
    std::vector<engine::Handle<engine::Object>> mobileLevels;
    // Previews by level index; each has a tween "render".
    std::vector<engine::Handle<engine::Object>> pcLevelImages;
    std::vector<engine::Handle<engine::Object>> laptopLevelImages;
    std::vector<engine::Handle<engine::Object>> mobileLevelImages;
    engine::Handle<engine::Text> levelText;
    std::vector<engine::Handle<engine::Object>> highlight;
    engine::Handle<engine::Object> locked;    // start control, locked; tween "btn"
    engine::Handle<engine::Object> unlocked;  // start control, usable; tween "btn", an Animator child with "lock"
    engine::Handle<engine::Object> modeLocked;
    engine::Handle<engine::Object> modeUnlocked;  // tween "repair"

    void ModeSelection(int index);
    void ModeUnlockingCheck(int index);
    void Sel(int index);
    void Mobile_Repairing_level_Images(int index);
    void Select_Level(int index);
    void StartGame();
    void Back();
    void RateUs();
    engine::Routine LoadNewScene(const std::string& scene);

    static void Bind(engine::TypeBuilder<LevelSelectionMerge_>& t);

protected:
    void Start() override;

private:
    static engine::Handle<LevelSelectionMerge_>& Slot();
    void Unlocker();
    void UnlockButtons(const std::vector<engine::Handle<engine::Object>>& buttons, const char* field, int mode);
    void ShowStartUsable();
    void ShowStartLocked();
};
