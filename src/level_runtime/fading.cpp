/*
 * Moves the overlay's opacity towards the mode's number in a coroutine, after an initial wait, and
 * fires OnFadeEnd on arrival. Fades are started through DoFading, which keeps a single one
 * running.
 */
#include "level_runtime/fading.h"

#include "level_runtime/game_manager.h"
#include "level_runtime/singleton_slot.h"
#include "platform/core/object.h"
#include "platform/core/time.h"
#include "platform/math/mathf.h"
#include "platform/ui/canvas.h"

namespace Orv {

using namespace engine;

Handle<Fading>& Fading::_Instance() {
    static Handle<Fading> slot;
    return slot;
}

Handle<Fading> Fading::Instance() { return SlotOrLookUp(_Instance()); }

void Fading::Awake() {
    ClaimSlot(_Instance(), *this);
    if (InitFromGameManager) AddInit(*this);
}

void Fading::Start() {
    if (!InitFromGameManager) Init();
}

void Fading::Init() {
    if (FadeOutOnLoad) DoFading(FadingMode::FadeOut, 1, 1);
}

void Fading::DoFadingDo() { DoFading(FadingMode::FadeOut, 1, 1); }

void Fading::DoFading(FadingMode Mode, float Speed, float wait) {
    // A fade stopped here never reaches its last lines, so its OnFadeEnd does not fire.
    StopAllCoroutines();
    StartCoroutine(FadeRoutine(Mode, Speed, wait));
}

Routine Fading::FadeRoutine(FadingMode Mode, float Speed, float wait) {
    Fader->SetBlocksRaycasts(true);
    Fader->SetAlpha(Mode == FadingMode::FadeOut ? 1.0f : 0.0f);
    Fader->gameObject().SetActive(true);
    co_await WaitForSeconds(wait);
    const auto target = static_cast<float>(Mode);
    while (!Approximately(Fader->alpha, target)) {
        // Speed 0.5 with a 0.02 second frame moves 0.01, so a full fade takes about 2 seconds.
        // Speed has to be above 0 for the loop to end.
        Fader->SetAlpha(MoveTowards(Fader->alpha, target, Time::deltaTime() * Speed));
        co_await NextFrame();
    }
    Fader->SetAlpha(target);
    // Released before the listeners run: one that starts another fade would otherwise have its
    // touch blocking undone here.
    Fader->SetBlocksRaycasts(false);
    OnFadeEnd.Invoke();
}

void Fading::Bind(TypeBuilder<Fading>& t) {
    t.field("InitFromGameManager", &Fading::InitFromGameManager)
        .field("Fader", &Fading::Fader)
        .field("FadeOutOnLoad", &Fading::FadeOutOnLoad)
        .field("OnFadeEnd", &Fading::OnFadeEnd)
        .op("Init", &Fading::Init)
        .op("DoFadingDo", &Fading::DoFadingDo);
}

}  // namespace Orv
