/*
 * Changes how objects look while the game runs: material slots, main texture, tint, texture offset
 * and scale. ChangeMaterial acts only when called, and TextureSwitcher acts on a countdown that
 * each switch refills with a random wait. Panner and LocalScalePulse compute their value afresh
 * from total game time on each Update, so they add up no error from frame to frame.
 */
#include "scene_utils/effects.h"

#include <string>

#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/effects/material.h"
#include "platform/math/mathf.h"

using namespace engine;

void ChangeMaterial::Change_Material(std::shared_ptr<Material> mat) {
    // A missing renderer goes to the empty-handle error, whereas a bad index below is logged and
    // leaves the materials as they were.
    EffectRenderer* renderer = gameObject().GetComponent<EffectRenderer>();
    if (!renderer) ThrowEmptyHandle("EffectRenderer");
    std::vector<std::shared_ptr<Material>> materials = renderer->sharedMaterials();
    // The sign is tested before the cast because -1 as a size_t would be a huge number. With 2
    // slots, the indices 0 and 1 pass.
    if (materialIndex < 0 || static_cast<std::size_t>(materialIndex) >= materials.size()) {
        Debug::LogError("ChangeMaterial on '" + gameObject().Path() + "': materialIndex " + std::to_string(materialIndex) +
                        " is outside the renderer's " + std::to_string(materials.size()) + " material slots");
        return;
    }
    materials[static_cast<std::size_t>(materialIndex)] = std::move(mat);
    renderer->SetSharedMaterials(std::move(materials));
}

void ChangeMaterial::Bind(TypeBuilder<ChangeMaterial>& t) {
    t.field("materialIndex", &ChangeMaterial::materialIndex)
        .op<std::shared_ptr<Material>>("Change_Material", &ChangeMaterial::Change_Material);
}

void TextureSwitcher::Update() {
    // FinTime holds the seconds left. With 0.01 left, a frame of 0.02 gives -0.01 and switches;
    // the overshoot is not carried into the next wait.
    FinTime -= Time::deltaTime();
    if (FinTime < 0) Switch();
}

// The colour and the texture are drawn independently; an empty list leaves its property as it is.
void TextureSwitcher::Switch() {
    Material& material = TargetRendererMesh->material();
    // Testing for an empty list comes before the draw, so no index is taken into an empty list.
    // With both lists empty, the call only draws a new wait.
    if (!TexturesColors.empty())
        FinColor = TexturesColors[static_cast<std::size_t>(Random::Range(0, static_cast<int>(TexturesColors.size())))];
    if (!Textures.empty())
        material.SetTexture("_MainTex",
                            Textures[static_cast<std::size_t>(Random::Range(0, static_cast<int>(Textures.size())))]);
    if (!TexturesColors.empty()) material.SetColor("_TintColor", FinColor);
    FinTime = Random::Range(MinTime, MaxTime);
}

void TextureSwitcher::Bind(TypeBuilder<TextureSwitcher>& t) {
    t.field("Textures", &TextureSwitcher::Textures)
        .field("TargetRendererMesh", &TextureSwitcher::TargetRendererMesh)
        .field("TexturesColors", &TextureSwitcher::TexturesColors)
        .field("MaxTime", &TextureSwitcher::MaxTime)
        .field("MinTime", &TextureSwitcher::MinTime);
}

void Panner::Update() {
    // The offset is speed times total time, so a Uspeed of 0.5 gives 1.5 at 3 seconds. Changing
    // the speed in play therefore makes the texture jump.
    const auto time = static_cast<float>(Time::time());
    uP = Uspeed * time;
    vP = Vspeed * time;
    PanMat->material().SetTextureOffset("_MainTex", Vector2(uP, vP));
}

void Panner::Bind(TypeBuilder<Panner>& t) {
    t.field("PanMat", &Panner::PanMat).field("Uspeed", &Panner::Uspeed).field("Vspeed", &Panner::Vspeed);
}

void LocalScalePulse::Update() {
    // PingPong runs from 0 to MaxScale and back, so a full swing takes 2 * MaxScale / pulseSpeed
    // seconds. With both at 1, the scale is 1.5 at 0.5 seconds, 2 at 1 second and 1 again at 2
    // seconds.
    scaleL = PingPong(static_cast<float>(Time::time()) * pulseSpeed, MaxScale) + 1.0f;
    transform().SetLocalScale(Vector3(scaleL, scaleL, scaleL));
}

void LocalScalePulse::Bind(TypeBuilder<LocalScalePulse>& t) {
    t.field("pulseSpeed", &LocalScalePulse::pulseSpeed).field("MaxScale", &LocalScalePulse::MaxScale);
}
