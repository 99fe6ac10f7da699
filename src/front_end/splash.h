#pragma once
// The splash screen: starts the background music (kept across scenes), fills a
// timed progress display while the next scene loads in the background with its
// activation held, then hands over to it (or fades to the main menu).

#include <memory>
#include <string>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/registry.h"
#include "platform/core/routine.h"

namespace engine {
class AsyncOperation;
class Slider;
class Text;
}  // namespace engine

class Splash : public engine::Component {
public:
    std::string sceneName = "SceneToLoad";  // loaded in the background
    float Delay = 0;                        // seconds the progress display takes
    bool UseFade = false;                   // end by fading and loading "Main_Menu" directly
    bool UseSlider = false;
    bool UseText = false;
    engine::Handle<engine::Slider> Loading_Slider;  // its maximum becomes Delay
    engine::Handle<engine::Text> loading_text;
    engine::Handle<engine::Object> Fadeimg;
    std::string BGM;  // template of the music object (content/templates/BGM.json)

    static void Bind(engine::TypeBuilder<Splash>& t);

protected:
    void Start() override;
    void FixedUpdate() override;  // the progress step

private:
    void CreateMusic();
    engine::Routine LoadInBackground();
    engine::Routine FadeToMainMenu();

    float loading_value = 0;
    bool Load = true;
    std::shared_ptr<engine::AsyncOperation> asyncOperation;
};
