#pragma once
// The click every button under this object makes when it is pressed: put one
// on a canvas and all its buttons click. The nearest ButtonSound above a
// button is the one heard; the engine's sound switch (the global pause)
// silences it like every other sound.

#include <memory>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/registry.h"

namespace engine {

class AudioClip;
class AudioSource;

class ButtonSound : public Component {
public:
    std::shared_ptr<AudioClip> clip;
    Handle<AudioSource> source;  // empty: the AudioSource on this object
    float volume = 1.0f;

    // Plays the click of the nearest live ButtonSound at or above `button`.
    static void PlayFor(const Object& button);
    static void Bind(TypeBuilder<ButtonSound>& t);
};

}  // namespace engine
