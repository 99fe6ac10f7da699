#pragma once
// A scripted cut-away: on request switches a dedicated virtual camera on for
// a while, optionally focusing the HUD and taking the player's controls,
// fires its start and end events, and switches back. Each Focus starts a new
// routine; earlier ones keep running.

#include "platform/camera_rig/camera_blend.h"
#include "platform/core/component.h"
#include "platform/core/event_list.h"
#include "platform/core/handle.h"
#include "platform/core/registry.h"
#include "platform/core/routine.h"

namespace engine {
class VirtualCamera;
}

namespace Orv {

class CameraFocus : public engine::Component {
public:
    float FocusTimer = 5;
    int Priority = 11;
    engine::CameraBlendDefinition BlendModeStart{engine::BlendStyle::EaseInOut, 2};
    engine::CameraBlendDefinition BlendModeEnd{engine::BlendStyle::EaseInOut, 2};
    bool OffControls = true;
    bool OnControls = true;
    float StartDelay = 0;
    float StartEventDelay = 0;
    float EndEventDelay = 0;
    bool EndManually = false;
    engine::Handle<engine::VirtualCamera> VirtualCameraFocus;
    bool FollowPlayer = false;
    bool LookAtPlayer = false;
    bool DisableAtEnd = true;
    engine::EventList On_VirtualCameraFocus_Start;
    engine::EventList On_VirtualCameraFocus_End;

    void Focus();
    void FocusEnd();

    static void Bind(engine::TypeBuilder<CameraFocus>& t);

protected:
    void Start() override;

private:
    engine::Routine FocusRoutine();
    engine::Routine EndRoutine();
    void CameraOff();
    // The end events, then the HUD focus and the controls as OnControls says.
    engine::Routine EndEvents();
};

}  // namespace Orv
