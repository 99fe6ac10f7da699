#pragma once
// On a character: hands its animation and its model over to a timeline and
// takes them back. While a timeline plays the character's root follows the
// model the timeline moves; afterwards the model sits at the root again.

#include <memory>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/registry.h"

namespace engine {
class Animator;
class AnimatorController;
class GroundContactSolver;
}  // namespace engine

namespace Orv {
class TimelineManager;
}

class TimelineHandler : public engine::Component {
public:
    engine::Handle<engine::Animator> m_Character;  // the model's animation component

    void Init();
    void IsTimeLine(bool timeline);

    static void Bind(engine::TypeBuilder<TimelineHandler>& t);

protected:
    void Start() override;
    void LateUpdate() override;

private:
    std::shared_ptr<engine::AnimatorController> AnimatorController;
    engine::Handle<engine::Animator> m_Animator;
    engine::Handle<engine::GroundContactSolver> m_Grounder;
    engine::Handle<Orv::TimelineManager> m_TimelineManager;
    bool isInit = false;
};
