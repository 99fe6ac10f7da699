/*
 * Lends a character's model to a timeline and takes it back. IsTimeLine makes the switch on
 * request, removing or restoring the animator controller that Init remembered, and LateUpdate does
 * the per-frame part, aligning the root with the model for as long as the TimelineManager reports
 * a timeline playing. Start and IsTimeLine both initialise on demand, so a request may come before
 * Start.
 */
#include "level_runtime/timeline_handler.h"

#include "level_runtime/orv_methods.h"
#include "level_runtime/timeline_manager.h"
#include "platform/animation/animator.h"
#include "platform/animation/ground_contact_solver.h"
#include "platform/core/object.h"
#include "platform/core/transform.h"

using namespace engine;

void TimelineHandler::Start() {
    if (!isInit) Init();
}

// Has to run while the animator still has its controller: what is read here is what
// IsTimeLine(false) puts back.
void TimelineHandler::Init() {
    m_Animator = gameObject().GetComponent<Animator>();
    AnimatorController = m_Animator ? m_Animator->runtimeAnimatorController : nullptr;
    m_Grounder = gameObject().GetComponentInChildren<GroundContactSolver>(true);
    m_TimelineManager = Orv::TimelineManager::Instance();
    isInit = true;
}

void TimelineHandler::IsTimeLine(bool timeline) {
    if (!isInit) Init();
    if (Animator* a = m_Animator.get()) a->runtimeAnimatorController = timeline ? nullptr : AnimatorController;
    m_Grounder = gameObject().GetComponentInChildren<GroundContactSolver>(true);
    if (GroundContactSolver* g = m_Grounder.get()) g->SetEnabled(!timeline);
    if (!m_Character) return;
    Transform& model = m_Character->transform();
    if (timeline && model.parent()) {
        model.SetParent(nullptr, true);
        return;
    }
    // Deactivated around the move, so the model's components see it re-enter the character.
    gameObject().SetActive(false);
    model.SetParent(&transform(), true);
    gameObject().SetActive(true);
}

void TimelineHandler::LateUpdate() {
    // The manager handle comes from Init, so before that there is nothing to ask whether a
    // timeline is playing.
    if (!isInit || !m_Character) return;
    // A missing manager counts as not playing.
    const bool playing = m_TimelineManager && m_TimelineManager->IsTimelinePlaying();
    Transform& model = m_Character->transform();
    if (playing) Orv::OrvMethods::Align(transform(), model);
    if (model.parent() != &transform() && !playing) {
        model.SetLocalPosition({0, 0, 0});
        Quaternion q = model.localRotation();
        q.y = 0;  // kept as it is, not re-normalised
        model.SetLocalRotation(q);
    }
}

void TimelineHandler::Bind(TypeBuilder<TimelineHandler>& t) {
    t.field("m_Character", &TimelineHandler::m_Character)
        .op("Init", &TimelineHandler::Init)
        .op<bool>("IsTimeLine", &TimelineHandler::IsTimeLine);
}
