#pragma once
// The level's player camera: holds the rig's brain and the orbit camera around
// the player, feeds the orbit camera with the player's drag input while the
// player has control, and offers small camera operations to event lists.

#include "level_runtime/update_optimizer.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/registry.h"

namespace engine {
class Camera;
class CameraBlendDefinition;
class CameraBrain;
class ImpulseSource;
class OrbitCamera;
}  // namespace engine

namespace Orv {

class ControllerInputManager;
class GameManager;

class CameraManager : public engine::Component, public IUpdateOptimizer {
public:
    // The singleton slot; outlives the scene.
    static engine::Handle<CameraManager>& _Instance();
    // The slot, or (when it is empty) the CameraManager of the loaded scenes.
    static engine::Handle<CameraManager> Instance();

    bool InitFromGameManager = true;
    engine::Handle<engine::CameraBrain> CameraBrain;
    engine::Handle<engine::OrbitCamera> MainCamera;
    engine::Handle<engine::ImpulseSource> DefaultCameraShaker;

    void Init();
    void Shake();
    void ChangeCameraUpdateMode(int m_UpdateMethod);
    void CameraRotateTo(float X);
    void BlendModeChange(const engine::CameraBlendDefinition& Blend);

    void AddUpdate() override;
    void RemoveUpdate() override;
    void TickUpdate() override;

    static void Bind(engine::TypeBuilder<CameraManager>& t);

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

private:
    engine::Handle<engine::Camera> camera;
    engine::Handle<GameManager> gameManager;
    engine::Handle<ControllerInputManager> Controller;
};

}  // namespace Orv
