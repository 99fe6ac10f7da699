#pragma once
// The built-in track kinds of timelines:
//   Animation  - animation clips sampled onto the bones of the bound animator
//                (or of the bound object's children), their events sent to it;
//   Activation - the bound object is active while the play head is in a clip;
//   Transform  - position and rotation curves on the bound object;
//   Signal     - markers that call an operation on the bound object, like an
//                event-list entry;
//   Camera     - clips naming a virtual camera (a path under the director's
//                object) that is shown while the clip plays; bound to the brain.

#include <functional>
#include <string>

#include "platform/timeline/timeline_asset.h"

namespace engine {

void RegisterBuiltinTracks(const std::function<void(const std::string&, TrackFactory)>& add);

// The priority a camera track gives the camera of its current clip.
inline constexpr int kTimelineCameraPriority = 1000000;

}  // namespace engine
