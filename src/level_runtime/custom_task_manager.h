#pragma once
// One place for a level's authored event lists to reach the level runtime
// (props, player placement and freezing, fades, sound, the help panel, the
// touch controls) and the level-specific repair steps: a screw counter that
// swaps the damaged fan on the fourth screw, and a dust bar that cleans the
// motherboard once it is full. One per level; no per-frame work.

#include <memory>
#include <string>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/registry.h"
#include "platform/core/routine.h"

namespace engine {
class AudioClip;
class AudioSource;
class EffectRenderer;
class Image;
class Material;
class Object;
class Transform;
}  // namespace engine

class CustomTaskManager : public engine::Component {
public:
    // The first CustomTaskManager created while the slot was empty; never looked up in the scenes.
    static engine::Handle<CustomTaskManager> Instance();

    engine::Handle<engine::AudioSource> audioSource;
    engine::Handle<engine::Object> damageFan;
    engine::Handle<engine::Object> replacedFan;
    engine::Handle<engine::Object> fanTrigger;
    engine::Handle<engine::Object> airBlower;
    engine::Handle<engine::Object> particles;
    engine::Handle<engine::Image> dusFillImage;
    engine::Handle<engine::Object> dustLoadingPanel;
    engine::Handle<engine::Object> delayAfterRemovedDust;  // carries a DelayTriggerEvent
    engine::Handle<engine::EffectRenderer> motherboardRenderer;
    std::shared_ptr<engine::Material> mat;                // the clean motherboard
    engine::Handle<engine::Object> showDialogue;           // carries a DelayTriggerEvent

    void ActivateProps(int index);
    void DeactivateProps(int index);
    void PlayerPositionAndRotation(engine::Transform* t);
    // Makes the player's body kinematic and switches off its input and foot placement, for good.
    void ControlPlayerGrounder();
    void LerpThePlayerPosition();
    void Fade();
    void SoundHandler(std::shared_ptr<engine::AudioClip> audioClip);
    // Shows `info` in the HUD's help panel and sends the panel away 3 seconds later.
    void LevelInfo(const std::string& info);
    void LevelInfoPanelAppear();
    void LevelInfoDisappear() {}
    void ControlCF2Input(bool status);
    void ScrewCounter();
    void ChangeMotherBoardMaterial();
    // Adds a tenth to the dust bar; a full bar ends the cleaning (again on every further call).
    void RemoveDustLoadingbar();
    void BlendShapeAnimations(const std::string&) {}
    void StopBgSound() {}
    void PlayBgSound() {}

    int screwsRemoved() const { return screwCounter; }

    static void Bind(engine::TypeBuilder<CustomTaskManager>& t);

protected:
    void Awake() override;

private:
    static engine::Handle<CustomTaskManager>& _Instance();
    engine::Routine HelpPanelBack();
    void StartDelayedEvents(const engine::Handle<engine::Object>& carrier, const char* field);

    int screwCounter = 0;
};
