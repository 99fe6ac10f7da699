/*
 * Runs cut-scenes along two separate paths. PlayFromTimelines remembers and plays a director and
 * wires the skip button, while isTimeLine counts mode requests and lets SetTimelineMode apply a
 * change to the player, the HUD and the cameras. Playing a director does not itself request the
 * mode. The remembered director links the two paths: SkipCutscene moves its time, and
 * SetTimelineMode activates or deactivates its object.
 */
#include "level_runtime/timeline_manager.h"

#include "level_runtime/camera_manager.h"
#include "level_runtime/game_manager.h"
#include "level_runtime/timeline_handler.h"
#include "level_runtime/ui_manager.h"
#include "platform/animation/animator.h"
#include "platform/core/object.h"
#include "platform/core/transform.h"
#include "platform/timeline/playable_director.h"
#include "platform/ui/widgets.h"

namespace Orv {

using namespace engine;

namespace {
constexpr double kSkipLeadSeconds = 0.1;  // the skip lands here before the end, so the end still plays
constexpr int kSmartUpdate = 2;
constexpr int kPhysicsStepUpdate = 0;
}  // namespace

// Searches depth first: an object's own components come before its children, and the first match
// ends the search.
Component* FindLookAtSolver(const Object& root) {
    for (const auto& c : root.components())
        if (c->TypeName() == kLookAtSolverType) return c.get();
    for (std::size_t i = 0; i < root.transform().childCount(); ++i)
        if (Component* found = FindLookAtSolver(root.transform().GetChild(i).gameObject())) return found;
    return nullptr;
}

Handle<TimelineManager>& TimelineManager::_Instance() {
    static Handle<TimelineManager> slot;
    return slot;
}

PlayableDirector* TimelineManager::playableDirector() const { return playableDirector_.get(); }

void TimelineManager::Awake() {
    if (!_Instance()) _Instance() = this;
    // Init is then left to the AddInit registration, and Start skips it so that it does not run
    // from both places.
    if (InitFromGameManager) AddInit(*this);
}

void TimelineManager::Start() {
    if (!InitFromGameManager) Init();
}

void TimelineManager::Init() {
    const Handle<GameManager> gm = GameManager::Instance();
    if (gm && gm->Player) {
        Object& player = gm->Player->gameObject();
        Player = player.GetComponent<TimelineHandler>();
        LIK = FindLookAtSolver(player);
    }
    SkipButtonHandler(false);
}

void TimelineManager::SkipButtonHandler(bool skiable) {
    if (SkipButton) SkipButton->gameObject().SetActive(skiable);
}

// A null director is ignored and leaves the remembered one in place. The new one is stored before
// it is activated, so an isTimeLine or SkipCutscene call set off by the activation already acts on
// it.
void TimelineManager::PlayFromTimelines(PlayableDirector* m_Director) {
    if (!m_Director) return;
    playableDirector_ = m_Director;
    m_Director->gameObject().SetActive(true);
    m_Director->Play();
    if (!SkipButton) return;
    // Without this, listeners would pile up with each cut-scene played; after three of them one
    // press would skip three times.
    SkipButton->onClick.RemoveAllListeners();
    // The button can outlive this component, so the listener holds a handle and tests it instead
    // of capturing this.
    const Handle<TimelineManager> self(this);
    SkipButton->onClick.AddListener([self] {
        if (self) self->SkipCutscene();
    });
}

// Jumps instead of stopping: a 30 second cut-scene continues from 29.9.
void TimelineManager::SkipCutscene() {
    if (PlayableDirector* d = playableDirector_.get()) d->SetTime(d->duration() - kSkipLeadSeconds);
}

void TimelineManager::isTimeLine(bool status) {
    // Only the first start and the last end switch the mode; an end with none open is ignored.
    if (status) {
        // The old count is tested, then raised. Two starts and two ends take the count through 1,
        // 2, 1, 0, and the mode switches at the first and the last of these calls.
        if (openCutscenes_++ > 0) return;
    } else {
        if (openCutscenes_ == 0 || --openCutscenes_ > 0) return;
    }
    SetTimelineMode(status);
}

void TimelineManager::SetTimelineMode(bool status) {
    // Set before anything is switched, so code that runs during the switch and asks
    // IsTimelinePlaying gets the new state.
    IsTimelinePlaying_ = status;
    if (PlayableDirector* d = playableDirector_.get()) d->gameObject().SetActive(status);
    if (Player) {
        // A solver on the model is not under the player while the model is detached: keep the one found before.
        if (Component* found = FindLookAtSolver(Player->gameObject())) LIK = found;
        if (Component* lookAt = LIK.get()) lookAt->SetEnabled(!status);
        // Comes after the search above, because entering the mode detaches the model and takes a
        // solver on it out of the player's hierarchy.
        Player->IsTimeLine(status);
    }
    if (const Handle<UIManager> hud = UIManager::Instance()) {
        hud->Focus(status);
        hud->ShowFlowButtons(!status);
    }
    if (const Handle<CameraManager> cameras = CameraManager::Instance())
        cameras->ChangeCameraUpdateMode(status ? kSmartUpdate : kPhysicsStepUpdate);
}

void TimelineManager::Bind(TypeBuilder<TimelineManager>& t) {
    t.field("InitFromGameManager", &TimelineManager::InitFromGameManager)
        .field("SkipButton", &TimelineManager::SkipButton)
        .op("Init", &TimelineManager::Init)
        .op<bool>("SkipButtonHandler", &TimelineManager::SkipButtonHandler)
        .op<PlayableDirector*>("PlayFromTimelines", &TimelineManager::PlayFromTimelines)
        .op<bool>("isTimeLine", &TimelineManager::isTimeLine)
        .op("SkipCutscene", &TimelineManager::SkipCutscene);
}

}  // namespace Orv
