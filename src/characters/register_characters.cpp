/*
 * Three kinds of type go to three places: components to the global registry, animator state
 * behaviours through their own registration function, and the timeline track to the track types.
 * Each is entered under a string that matches its C++ name, and renaming the class does not change
 * that string.
 */
#include "characters/register_characters.h"

#include "characters/ai_controller.h"
#include "characters/animator_bool_behaviours.h"
#include "characters/nav_mesh_agent_control.h"
#include "characters/player_position_and_rotation.h"
#include "characters/poses.h"
#include "characters/rag_doll.h"
#include "characters/skin_mesh_to_mesh.h"
#include "characters/step_trigger.h"
#include "characters/steps_manager.h"
#include "platform/animation/state_machine_behaviour.h"
#include "platform/core/registry.h"
#include "platform/timeline/timeline_asset.h"

void RegisterCharactersTypes() {
    engine::Registry& r = engine::Registry::Global();
    r.Add<Orv::AIController>("Orv::AIController");
    r.Add<StepsManager>("StepsManager");
    r.Add<StepTrigger>("StepTrigger");
    r.Add<poses>("poses");
    r.Add<RagDoll>("RagDoll");
    r.Add<PlayerPositionAndRotation>("PlayerPositionAndRotation");
    r.Add<SkinMeshToMesh>("SkinMeshToMesh");
    engine::RegisterStateMachineBehaviour<m_AnimatorSetBool>("m_AnimatorSetBool");
    engine::RegisterStateMachineBehaviour<m_AnimatorExitBool>("m_AnimatorExitBool");
    // The name is what a timeline file gives as "type"; Read is the function that builds such a
    // track from its JSON.
    engine::TrackTypes::Register("NavMeshAgentControlTrack", NavMeshAgentControlTrack::Read);
}
