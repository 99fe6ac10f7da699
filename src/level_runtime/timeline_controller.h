#pragma once
// Binds a cut-scene's "Player" and "Camera" outputs to the player's model and
// the camera brain, and asks the TimelineManager to play it.

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/registry.h"

namespace engine {
class PlayableDirector;
}

namespace Orv {

class TimelineController : public engine::Component {
public:
    bool SetPlayer = true;
    engine::Handle<engine::PlayableDirector> playableDirector;

    void Play();
    void PlayerSet();

    static void Bind(engine::TypeBuilder<TimelineController>& t);
};

}  // namespace Orv
