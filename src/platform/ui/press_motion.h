#pragma once
// How far buttons have sunk under a finger: 0 at rest, 1 fully down. The
// button a held press is over goes down quickly; one let go (or slid off)
// comes back up a little slower. Only moving buttons are kept, so a frame
// costs nothing while no button moves.

#include <vector>

#include "platform/core/handle.h"

namespace engine {

class Object;

class PressMotion {
public:
    static constexpr float kDownSeconds = 0.05f;
    static constexpr float kUpSeconds = 0.12f;

    // Once a frame: `held` is the button object pressed and under the pointer, or nullptr.
    void Update(Object* held, float unscaledDeltaTime);
    float DepthOf(const Object& button) const;
    // The buttons that are not at rest, with their depth.
    struct Moving {
        Handle<Object> button;
        float depth = 0;
    };
    const std::vector<Moving>& moving() const { return moving_; }

private:
    std::vector<Moving> moving_;
};

}  // namespace engine
