/*
 * Plays the sound of the nearest enabled ButtonSound, looking from the button itself up through
 * its parents.
 */
#include "platform/ui/button_sound.h"

#include "platform/audio/audio_source.h"
#include "platform/core/object.h"
#include "platform/core/transform.h"

namespace engine {

void ButtonSound::PlayFor(const Object& button) {
    for (const Transform* t = &button.transform(); t; t = t->parent()) {
        const ButtonSound* sound = t->gameObject().GetComponent<ButtonSound>();
        if (!sound || !sound->isActiveAndEnabled()) continue;
        AudioSource* speaker = sound->source ? sound->source.get() : t->gameObject().GetComponent<AudioSource>();
        if (speaker) speaker->PlayOneShot(sound->clip, sound->volume);
        // The search ends at the first enabled sound even when it has no speaker, so an ancestor's
        // sound does not play in its place.
        return;
    }
}

void ButtonSound::Bind(TypeBuilder<ButtonSound>& t) {
    t.field("clip", &ButtonSound::clip).field("source", &ButtonSound::source).field("volume", &ButtonSound::volume);
}

}  // namespace engine
