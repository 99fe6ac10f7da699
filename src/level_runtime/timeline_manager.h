#pragma once
// Plays the level's cut-scenes: starts a director, offers the skip button,
// and switches the level into and out of timeline mode (HUD focused and its
// own buttons away, the player's look-at aiming off, the player handed to the
// timeline, the camera brain on smart update). Nested cut-scenes enter the mode once and leave it
// once, when the outermost one ends.

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/registry.h"

namespace engine {
class Button;
class PlayableDirector;
}  // namespace engine

class TimelineHandler;

namespace Orv {

// The registered type name of the look-at solver that aims the player's head.
inline constexpr const char* kLookAtSolverType = "LookAtIK";

class TimelineManager : public engine::Component {
public:
    // The singleton slot; `Instance` returns it without looking the scene up.
    static engine::Handle<TimelineManager>& _Instance();
    static engine::Handle<TimelineManager> Instance() { return _Instance(); }

    bool InitFromGameManager = true;
    engine::Handle<engine::Button> SkipButton;

    engine::PlayableDirector* playableDirector() const;
    bool IsTimelinePlaying() const { return IsTimelinePlaying_; }

    void Init();
    void SkipButtonHandler(bool skiable);
    void PlayFromTimelines(engine::PlayableDirector* m_Director);
    void isTimeLine(bool status);
    void SkipCutscene();

    static void Bind(engine::TypeBuilder<TimelineManager>& t);

protected:
    void Awake() override;
    void Start() override;

private:
    void SetTimelineMode(bool status);

    engine::Handle<engine::PlayableDirector> playableDirector_;
    bool IsTimelinePlaying_ = false;
    engine::Handle<TimelineHandler> Player;
    engine::Handle<engine::Component> LIK;
    int openCutscenes_ = 0;  // timeline-mode requests not yet ended
};

// The player's look-at solver among `root` and its children, or nullptr.
engine::Component* FindLookAtSolver(const engine::Object& root);

}  // namespace Orv
