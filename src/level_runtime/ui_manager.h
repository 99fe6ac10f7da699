#pragma once
// The level's HUD: mission panels, the HUD focus that fades the touch controls
// and takes the player's controls, and the flow buttons that leave or repeat
// the level through one loading routine.

#include <memory>
#include <string>
#include <vector>

#include "level_runtime/update_optimizer.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/registry.h"
#include "platform/core/routine.h"

namespace engine {
class AsyncOperation;
class Button;
class CanvasGroup;
class Slider;
class Text;
}  // namespace engine

namespace Orv {

class GameManager;

class UIManager : public engine::Component, public IUpdateOptimizer {
public:
    static engine::Handle<UIManager>& _Instance();
    // The slot, or (when it is empty) the UIManager of the loaded scenes.
    static engine::Handle<UIManager> Instance();

    bool InitFromGameManager = true;
    engine::Handle<engine::Button> ActionButton;
    engine::Handle<engine::CanvasGroup> ControlsGroup;
    engine::Handle<engine::CanvasGroup> HUDIndicatorGroup;
    engine::Handle<engine::Text> RewardCoinsTxt;
    engine::Handle<engine::Text> MissionRewardTxt;
    engine::Handle<engine::Object> MissionCompletePanel;
    engine::Handle<engine::Object> MissionFailedPanel;
    engine::Handle<engine::Object> MissionPausedPanel;
    engine::Handle<engine::Object> Loading;
    engine::Handle<engine::Slider> LoadingSlider;
    engine::Handle<engine::Text> LoadingText;
    engine::Handle<engine::Text> helpText;
    engine::Handle<engine::Object> helpPanel;
    // The HUD's own buttons (pause, skip the level): a cut-scene's skip takes their place while it plays.
    std::vector<engine::Handle<engine::Object>> FlowButtons;

    void Init();
    void MissionComplete(int Coins);
    void MissionFailed();
    void Focus(bool focus);
    void Pause();
    void Resume();
    void Restart();
    void MainMenu();
    void Next();
    void SkipLevel();
    void RateUs();
    void LoadScene(const std::string& str);
    void ShowFlowButtons(bool show);
    // Takes the touch controls off the screen at once and keeps them off, whatever the focus does,
    // until released (a conversation's box sits where the stick is); released, they fade back in.
    void HideControls(bool hidden);

    void AddUpdate() override;
    void RemoveUpdate() override;
    void TickUpdate() override;

    bool isFocused() const { return isFocus; }
    bool controlsHidden() const { return controlsHidden_; }
    static void Bind(engine::TypeBuilder<UIManager>& t);

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

private:
    engine::Routine LoadingRoutine(std::string sceneName);
    void ShowLoadProgress(float progress);
    static float BoolFloat(bool Value, float PositiveValue, float NegativeValue);
    static bool FloatBool(float value, float PositiveValue, float NegativeValue);

    std::shared_ptr<engine::AsyncOperation> operation;
    engine::Handle<GameManager> gameManager;
    bool isFocus = false;
    int DoubleCoins = 0;  // kept from the authored layout; nothing uses it
    bool controlsHidden_ = false;
};

}  // namespace Orv
