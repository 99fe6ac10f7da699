#pragma once
// Adds the level's environment scene (its room, furniture and lights) to the
// gameplay scene behind the HUD's loading screen, makes it the active scene,
// and only then lets the player character fall under physics, so it never
// drops before the floor under it exists.

#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/registry.h"
#include "platform/core/routine.h"

namespace engine {
class AsyncOperation;
class Rigidbody;
class Slider;
class Text;
}  // namespace engine

namespace Orv {

class UIManager;

class EnvironmentSceneLoadManager : public engine::Component {
public:
    static engine::Handle<EnvironmentSceneLoadManager>& _Instance();
    // The slot, or (when it is empty) the manager of the loaded scenes.
    static engine::Handle<EnvironmentSceneLoadManager> Instance();

    bool InitFromGameManager = true;
    std::vector<std::string> sceneName;  // picked by the stored "EnironmentIndex"

    void Init();
    void LoadScene(const std::string& str);

    static void Bind(engine::TypeBuilder<EnvironmentSceneLoadManager>& t);

protected:
    void Awake() override;
    void Start() override;

private:
    engine::Routine LoadingRoutine(std::string name);
    void ShowProgress(float progress);

    engine::Handle<UIManager> m_UIManager;
    std::shared_ptr<engine::AsyncOperation> operation;
    engine::Handle<engine::Rigidbody> m_Rigidbody;
    engine::Handle<engine::Object> Loading;
    engine::Handle<engine::Slider> LoadingSlider;
    engine::Handle<engine::Text> LoadingText;
};

}  // namespace Orv
