/*
 * EnterStep turns one foot contact into feedback: it takes the throttle, makes sure the effects
 * are live copies, then casts a ray from the foot along the character's own down direction. Ground
 * is tried first and gives a mark, dust and a sound; the water mask is tried only when the ground
 * ray misses, and gives a splash and a sound. The throttle flag lives in the manager, so feet that
 * share a manager also share one wait.
 */
#include "characters/steps_manager.h"

#include "characters/step_trigger.h"
#include "platform/core/instantiate.h"
#include "platform/core/object.h"
#include "platform/core/random.h"
#include "platform/core/transform.h"
#include "platform/core/type_builder.h"
#include "platform/math/mathf.h"
#include "platform/physics/layer_mask_field.h"
#include "platform/physics/physics.h"

using namespace engine;

namespace {
constexpr float kProbeLength = 1;
}  // namespace

Routine StepsManager::WaitForStep(float seconds) {
    waitrack = true;
    co_await WaitForSeconds(seconds);
    waitrack = false;
}

Handle<ParticleSystem> StepsManager::CopyUnderManager(ParticleSystem& system, bool scaled) {
    auto& copy = Instantiate(system, &transform());
    copy.gameObject().SetActive(true);
    if (scaled) copy.transform().SetLocalScale(Scale);
    return &copy;
}

void StepsManager::MakeCopies() {
    // Being inactive in the hierarchy is what marks a template. MakeCopies overwrites the handle
    // with the active copy, so while the manager is active the next step finds nothing left to
    // copy. An effect that is already active is used as it is.
    const auto isTemplate = [](const Handle<ParticleSystem>& s) { return s && !s->gameObject().activeInHierarchy(); };
    if (isTemplate(Tracks)) Tracks = CopyUnderManager(*Tracks, true);
    if (isTemplate(Dust)) Dust = CopyUnderManager(*Dust, true);
    if (isTemplate(WaterSplash)) WaterSplash = CopyUnderManager(*WaterSplash, false);
}

void StepsManager::EnterStep(StepTrigger& foot, float wait) {
    // A contact during the wait is dropped, not queued.
    if (waitrack) return;
    waitforNextStep = wait;
    // The wait starts before the checks below, so a foot that has a track, or a manager with steps
    // turned off, still uses up the throttle.
    StartCoroutine(WaitForStep(wait));
    MakeCopies();
    if (!active || foot.HasTrack()) return;

    const Transform& f = foot.transform();
    const Ray probe{f.position(), -transform().up()};
    if (auto ground = Physics::Raycast(probe, kProbeLength, GroundLayer, QueryTriggerInteraction::Ignore)) {
        // Height comes from the hit and the rest from the foot: ground at 2 with an offset of
        // 0.0085 puts the mark at 2.0085, just clear of the surface.
        const Vector3 at(f.position().x, ground->point.y + trackOffset, f.position().z);
        // The sole laid on the ground: the foot's back turned onto the ground's normal.
        const Quaternion onGround = FromToRotation(-f.forward(), ground->normal) * f.rotation();
        if (ParticleSystem* tracks = Tracks.get()) {
            EmitParams mark;
            mark.position = at;
            mark.rotation = onGround;
            tracks->Emit(mark, 1);
        }
        if (ParticleSystem* dust = Dust.get()) {
            // Multiplied on the right, the extra quarter turn is about the mark's own x axis, so
            // the dust follows the slope as the mark does.
            dust->transform().SetPositionAndRotation(at, onGround * AngleAxis(-90, Vector3(1, 0, 0)));
            dust->Emit(DustParticles);
        }
        PlaySound(foot, clips);
        return;
    }
    // Trigger colliders count as water here, while the ground ray ignores them.
    auto water = Physics::Raycast(probe, kProbeLength, WaterMask, QueryTriggerInteraction::Collide);
    if (!water) return;
    if (ParticleSystem* splash = WaterSplash.get()) {
        splash->transform().SetPosition(Vector3(f.position().x, water->point.y + trackOffset, f.position().z));
        splash->Emit(DustParticles);
    }
    PlaySound(foot, WaterClips);
}

void StepsManager::PlaySound(StepTrigger& foot, const std::vector<std::shared_ptr<AudioClip>>& list) {
    AudioSource* source = foot.StepAudio.get();
    // An empty list must stop here, as the pick below would index into nothing.
    if (!source || list.empty()) return;
    source->clip = list[static_cast<std::size_t>(Random::Range(0, static_cast<int>(list.size())))];
    source->Play();
}

void StepsManager::Bind(TypeBuilder<StepsManager>& t) {
    t.field("Tracks", &StepsManager::Tracks)
        .field("Dust", &StepsManager::Dust)
        .field("WaterSplash", &StepsManager::WaterSplash)
        .field("StepsVolume", &StepsManager::StepsVolume)
        .field("waitforNextStep", &StepsManager::waitforNextStep)
        .field("DustParticles", &StepsManager::DustParticles)
        .field("GroundLayer", &StepsManager::GroundLayer)
        .field("WaterMask", &StepsManager::WaterMask)
        .field("Scale", &StepsManager::Scale)
        .field("clips", &StepsManager::clips)
        .field("WaterClips", &StepsManager::WaterClips)
        .field("trackOffset", &StepsManager::trackOffset)
        .field("active", &StepsManager::active)
        .op("EnableSteps", &StepsManager::EnableSteps);
}
