#pragma once
// The main menu: an optional one-time login, the one-time language tutorial,
// sound on and off (the engine's global audio pause), rate, more games, the
// privacy page, and play, which loads the next scene through the load-scene
// routine.

#include <memory>
#include <string>
#include <vector>

#include "front_end/scene_loading.h"
#include "platform/core/component.h"
#include "platform/core/event_list.h"
#include "platform/core/handle.h"
#include "platform/core/registry.h"
#include "platform/core/routine.h"
#include "platform/math/types.h"

namespace engine {
class AudioSource;
class Image;
class InputField;
class Sprite;
class Text;
}  // namespace engine

class MainMenu_Manager : public engine::Component, public SceneLoadingDisplay {
public:
    std::string sceneName = "SceneToLoad";  // what Play loads
    engine::Handle<engine::AudioSource> ButtonSound;
    engine::Handle<engine::Object> Inhouse;  // the in-house ad object (may be absent)
    engine::Handle<engine::Object> Language_Panel;
    engine::Handle<engine::Object> language_Tutorial;
    std::vector<engine::Handle<engine::Text>> Sound_btns;  // 0: the "off" label, 1: the "on" label
    std::vector<engine::Color> Selected_color;             // 0: active label, 1: inactive label
    engine::Handle<engine::Image> Sound_btn;               // the single toggle picture
    std::vector<std::shared_ptr<engine::Sprite>> Selected_img;  // 0: sound on, 1: sound off
    engine::EventList start_Event;
    engine::Handle<engine::InputField> inputField;
    engine::Handle<engine::Text> loginWarningText;
    engine::Handle<engine::Text> loginName;
    engine::Handle<engine::Object> loginPanel;  // tweens "loginIn", "loginOut"
    engine::Handle<engine::Object> menuPanel;   // tween "menu"
    std::string privacyPolicyURL;               // the page Privacy_policy opens

    void Login();
    void Check_Language();
    void Applied();
    void Show_Inhouse_Ads(bool isActive);
    void Play();
    void RateUs();
    void MoreGames();
    void Privacy_policy();
    void Sound_On();
    void Sound_OFF();
    void Sound_On_OFF();
    engine::Routine LoadNewScene(const std::string& scene);

    static void Bind(engine::TypeBuilder<MainMenu_Manager>& t);

protected:
    void Start() override;

private:
    void ShowLoginName();
    void ColourSoundLabels(std::size_t active, std::size_t inactive);

    bool Load = true;          // kept from the authored layout; nothing uses it
    bool pcSimulator = false;  // a scene setting: run the login flow at start
};
