#pragma once
// The level's full-screen fader: animates an overlay's opacity to clear or to
// covered, taking every touch while it moves.

#include "platform/core/component.h"
#include "platform/core/event_list.h"
#include "platform/core/handle.h"
#include "platform/core/registry.h"
#include "platform/core/routine.h"

namespace engine {
class CanvasGroup;
}

namespace Orv {

// The target opacity of a fade is the mode's number.
enum class FadingMode {
    FadeOut = 0,  // covered to clear: the picture comes into view
    FadeIn = 1,   // clear to covered: the picture goes dark
};

}  // namespace Orv

template <>
struct engine::EnumValues<Orv::FadingMode> : engine::EnumUpTo<Orv::FadingMode::FadeIn> {};

namespace Orv {

class Fading : public engine::Component {
public:
    static engine::Handle<Fading>& _Instance();
    // The slot, or (when it is empty) the Fading of the loaded scenes.
    static engine::Handle<Fading> Instance();

    bool InitFromGameManager = true;
    engine::Handle<engine::CanvasGroup> Fader;
    bool FadeOutOnLoad = false;
    engine::EventList OnFadeEnd;

    void Init();
    // Ends a fade in progress where it is and starts this one from its own starting side.
    void DoFading(FadingMode Mode, float Speed, float wait);
    void DoFadingDo();

    static void Bind(engine::TypeBuilder<Fading>& t);

protected:
    void Awake() override;
    void Start() override;

private:
    engine::Routine FadeRoutine(FadingMode Mode, float Speed, float wait);
};

}  // namespace Orv
