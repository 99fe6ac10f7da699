#pragma once
// Per-object effects on a renderer's material or on the transform: material
// slots swapped from event lists, random texture and tint switching, texture
// scrolling and a scale pulse.

#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/registry.h"
#include "platform/math/types.h"

namespace engine {
class EffectRenderer;
class Material;
class Sprite;
}  // namespace engine

// Puts a material into one slot of the renderer on its own object.
class ChangeMaterial : public engine::Component {
public:
    int materialIndex = 0;

    void Change_Material(std::shared_ptr<engine::Material> mat);

    static void Bind(engine::TypeBuilder<ChangeMaterial>& t);
};

// Every MinTime..MaxTime seconds gives the renderer's own material a random
// main texture and a random "_TintColor".
class TextureSwitcher : public engine::Component {
public:
    std::vector<std::shared_ptr<engine::Sprite>> Textures;
    engine::Handle<engine::EffectRenderer> TargetRendererMesh;
    std::vector<engine::Color> TexturesColors;
    float MaxTime = 10;
    float MinTime = 5;

    float secondsToNextSwitch() const { return FinTime; }
    static void Bind(engine::TypeBuilder<TextureSwitcher>& t);

protected:
    void Start() override { Switch(); }
    void Update() override;

private:
    void Switch();
    float FinTime = 0;
    engine::Color FinColor{1, 1, 1, 1};
};

// Scrolls the main texture of the renderer's own material with game time.
class Panner : public engine::Component {
public:
    engine::Handle<engine::EffectRenderer> PanMat;
    float Uspeed = 0;
    float Vspeed = 0;

    static void Bind(engine::TypeBuilder<Panner>& t);

protected:
    void Update() override;

private:
    float uP = 0;
    float vP = 0;
};

// Swings the object's uniform scale between 1 and 1 + MaxScale with game time.
class LocalScalePulse : public engine::Component {
public:
    float pulseSpeed = 1;
    float MaxScale = 1;

    static void Bind(engine::TypeBuilder<LocalScalePulse>& t);

protected:
    void Update() override;

private:
    float scaleL = 0;
};
