#pragma once
// The single-list selection screens: level buttons against "UnlockedLevels",
// a preview per level, a start control that turns usable for a chosen level,
// and the load-scene routine to the level or back to the menu.
// LevelSelection_ also has highlight frames, an animated start control and a
// mode echo; LevelSelection_Lap (the laptop screen) plays a tween instead.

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

class LevelListScreen : public engine::Component, public SceneLoadingDisplay {
public:
    // Level buttons by index; each has a Button and, as child 1, a lock overlay.
    std::vector<engine::Handle<engine::Object>> Levels;
    std::vector<engine::Handle<engine::Object>> levelImages;  // previews; tween "render"
    engine::Handle<engine::Text> levelText;
    engine::Handle<engine::Object> locked;    // start control, locked; tween "btn"
    engine::Handle<engine::Object> unlocked;  // start control, usable; tween "btn"

    void Select_Level(int level);
    void Mobile_Repairing_level_Images(int level);
    void StartGame();
    void Back();
    void RateUs();
    engine::Routine LoadNewScene(const std::string& scene);

protected:
    void Unlocker();
    // LevelSelection_: highlight frames and the "lock" trigger on the start control.
    virtual std::vector<engine::Handle<engine::Object>>* Highlights() { return nullptr; }
    virtual bool AnimatesStart() const { return false; }
    virtual const char* ClassName() const = 0;

    template <class Screen>
    static void BindList(engine::TypeBuilder<Screen>& t);

private:
    void FireLockTrigger();
};

class LevelSelection_ : public LevelListScreen {
public:
    std::vector<engine::Handle<engine::Object>> highlight;

    static engine::Handle<LevelSelection_> Instance();
    void ModeSelection(int index);
    void LetsRepair() {}
    static void Bind(engine::TypeBuilder<LevelSelection_>& t);

protected:
    void Start() override;
    std::vector<engine::Handle<engine::Object>>* Highlights() override { return &highlight; }
    bool AnimatesStart() const override { return true; }
    const char* ClassName() const override { return "LevelSelection_"; }
};

class LevelSelection_Lap : public LevelListScreen {
public:
    static engine::Handle<LevelSelection_Lap> Instance();
    static void Bind(engine::TypeBuilder<LevelSelection_Lap>& t);

protected:
    void Start() override;
    const char* ClassName() const override { return "LevelSelection_Lap"; }
};
