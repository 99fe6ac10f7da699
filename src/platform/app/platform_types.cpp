/*
 * Fills the global registry with the platform's component types, on top of what
 * RegisterEngineTypes adds first. Types that belong to a module with its own Register function
 * come in through that function; the others are added here one at a time, each under the name
 * given as a string. The calls run in sequence into one shared registry, so a base type must be
 * added before the types that derive from it.
 */
#include "platform/app/platform_types.h"

#include "platform/animation/animator.h"
#include "platform/animation/ground_contact_solver.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/music_track.h"
#include "platform/camera_rig/camera_rig.h"
#include "platform/core/builtin_types.h"
#include "platform/core/registry.h"
#include "platform/effects/particle_system.h"
#include "platform/ik/biped_ik.h"
#include "platform/ik/hand_poser.h"
#include "platform/ik/look_at_ik.h"
#include "platform/navigation/nav_mesh.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/physics/motion_smoothing.h"
#include "platform/physics/physics.h"
#include "platform/render/mesh_renderer.h"
#include "platform/timeline/playable_director.h"
#include "platform/tween/tween_animation.h"
#include "platform/ui/touch_controls.h"
#include "platform/ui/ui_events.h"

namespace engine {

void RegisterPlatformTypes() {
    RegisterEngineTypes();
    Registry& r = Registry::Global();
    r.Add<Animator>("Animator");
    r.Add<GroundContactSolver>("GroundContactSolver");
    r.Add<IKEffector>("IKEffector");
    r.Add<BipedIK>("BipedIK");
    r.Add<HandPoser>("HandPoser");
    r.Add<LookAtIK>("LookAtIK");
    r.Add<AudioSource>("AudioSource");
    r.Add<MusicTrack>("MusicTrack");
    // A new type goes after the call that registers its base; the effect and render calls below
    // are such a pair.
    RegisterUiTypes();
    r.Add<TouchControlsRig>("TouchControlsRig");
    RegisterTweenTypes();
    RegisterEffectTypes();  // before the render types: a MeshRenderer is an EffectRenderer
    RegisterRenderTypes();
    RegisterPhysicsTypes();
    r.Add<MotionSmoothing>("MotionSmoothing");
    RegisterNavigationTypes();
    RegisterNavigationAgentTypes();
    RegisterCameraRigTypes();
    RegisterTimelineTypes();
}

}  // namespace engine
