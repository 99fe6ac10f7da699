/*
 * Runs the main menu: it decides between the login panel and the menu, keeps the player's name and
 * the login and language flags in the preferences, switches sound, and opens the next scene. Start
 * reads the login flag that Login sets, so a player who has logged in once goes straight to the
 * menu on later starts. The login step applies only where `pcSimulator` is set. Panels, texts and
 * the input field are dereferenced directly on the paths that use them and must be assigned there.
 */
#include "front_end/main_menu_manager.h"

#include "ads_analytics/adds_calling.h"
#include "ads_analytics/google_analytics.h"
#include "platform/audio/audio_source.h"
#include "platform/core/errors.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/net/browser.h"
#include "platform/storage/key_value_store.h"
#include "platform/tween/tween_animation.h"
#include "platform/ui/widgets.h"
#include "progress/progress_keys.h"

using namespace engine;

namespace {

// Element `index` of an authored list; a short list is named in the error.
template <class T>
const T& Element(const std::vector<T>& list, std::size_t index, const char* field) {
    // For a list of two, index 1 is returned and index 2 throws. Only the length is checked; an
    // entry that is an empty handle is still returned.
    if (index >= list.size())
        throw EngineError(std::string("MainMenu_Manager.") + field + " has no element " + std::to_string(index));
    return list[index];
}

}  // namespace

void MainMenu_Manager::Start() {
    // The authored start event runs in every case, ahead of the early returns below.
    start_Event.Invoke();
    // Reports are fire-and-forget: without the analytics object the menu goes on.
    if (auto analytics = GoogleAnalytics::instance()) analytics->LogScreen("In Main Menu");
    if (!pcSimulator) return;
    // A flag that was never stored also reads as 0, so a first start asks for a name.
    if (PlayerPrefs::GetInt(progress::kLogin) == 0) {
        TweenAnimation::Restart(*loginPanel, "loginIn");
        return;
    }
    TweenAnimation::Restart(*menuPanel, "menu");
    TweenAnimation::Restart(*loginPanel, "loginOut");
    ShowLoginName();
}

void MainMenu_Manager::Login() {
    const std::string typed = inputField->text;
    // Only a wholly empty field is refused; a single space counts as a name. On refusal nothing is
    // stored and the login panel stays.
    if (typed.empty()) {
        loginWarningText->gameObject().SetActive(true);
        return;
    }
    // Must precede ShowLoginName, which reads the name back from the store; otherwise an older
    // stored name would be shown.
    PlayerPrefs::SetString(progress::kName, typed);
    TweenAnimation::Restart(*loginPanel, "loginOut");
    TweenAnimation::Restart(*menuPanel, "menu");
    loginWarningText->gameObject().SetActive(false);
    ShowLoginName();
    PlayerPrefs::SetInt(progress::kLogin, 1);
}

void MainMenu_Manager::ShowLoginName() {
    loginName->text = "";
    // The typed text is only the fallback for a missing name. On a later start the field may be
    // blank, and the stored name is shown.
    loginName->text = PlayerPrefs::GetString(progress::kName, inputField->text);
}

void MainMenu_Manager::Check_Language() {
    // Zero means no language has been confirmed yet; any other value skips the tutorial and leaves
    // the in-house ads as they are.
    if (PlayerPrefs::GetInt(progress::kLanguage) != 0) return;
    language_Tutorial->SetActive(true);
    Show_Inhouse_Ads(false);
}

void MainMenu_Manager::Applied() {
    // With 1 stored, the call below returns at its first test, so it does not open the tutorial
    // again.
    PlayerPrefs::SetInt(progress::kLanguage, 1);
    Check_Language();
}

void MainMenu_Manager::Show_Inhouse_Ads(bool isActive) {
    // The ads object is optional; a menu without one ignores the request.
    if (Object* ads = Inhouse.get()) ads->SetActive(isActive);
}

void MainMenu_Manager::Play() {
    StartCoroutine(LoadNewScene(sceneName));
    AddsCalling::Show_Ads();
}

void MainMenu_Manager::RateUs() {
    AddsCalling::Show_Rating();
    Debug::Log("Rate us");
}

void MainMenu_Manager::MoreGames() {
    AddsCalling::More_Games();
    Debug::Log(" More Games");
}

void MainMenu_Manager::Privacy_policy() {
    Browser::OpenURL(privacyPolicyURL);
    Debug::Log("Privacy Policy");
}

void MainMenu_Manager::Sound_On() {
    // The pause flag is static, so it belongs to the audio system as a whole and not to one source
    // owned by this menu.
    AudioSource::SetPause(false);
    ColourSoundLabels(1, 0);
}

void MainMenu_Manager::Sound_OFF() {
    AudioSource::SetPause(true);
    ColourSoundLabels(0, 1);
}

void MainMenu_Manager::ColourSoundLabels(std::size_t active, std::size_t inactive) {
    // Colour 0 marks the label in force and colour 1 the other. Sound_On passes (1, 0), so label 1
    // gets colour 0 and label 0 gets colour 1; Sound_OFF swaps them.
    Element(Sound_btns, active, "Sound_btns")->color = Element(Selected_color, 0, "Selected_color");
    Element(Sound_btns, inactive, "Sound_btns")->color = Element(Selected_color, 1, "Selected_color");
}

void MainMenu_Manager::Sound_On_OFF() {
    // Read before the flag is flipped, because the picture below is chosen from the old state: if
    // sound was paused it now plays and picture 0 is shown, otherwise picture 1. The labels
    // coloured by Sound_On and Sound_OFF are not updated here.
    const bool wasPaused = AudioSource::pause();
    AudioSource::SetPause(!wasPaused);
    Sound_btn->sprite = Element(Selected_img, wasPaused ? 0 : 1, "Selected_img");
}

Routine MainMenu_Manager::LoadNewScene(const std::string& scene) { return RunLoadNewScene(*this, scene); }

void MainMenu_Manager::Bind(TypeBuilder<MainMenu_Manager>& t) {
    // The strings are the names under which the registry knows these members, so renaming one
    // affects whatever refers to it by name, even though the code still compiles.
    t.field("sceneName", &MainMenu_Manager::sceneName)
        .field("ButtonSound", &MainMenu_Manager::ButtonSound)
        .field("Inhouse", &MainMenu_Manager::Inhouse)
        .field("Language_Panel", &MainMenu_Manager::Language_Panel)
        .field("language_Tutorial", &MainMenu_Manager::language_Tutorial)
        .field("Sound_btns", &MainMenu_Manager::Sound_btns)
        .field("Selected_color", &MainMenu_Manager::Selected_color);
    BindSceneLoadingDisplay(t);
    t.field("Sound_btn", &MainMenu_Manager::Sound_btn)
        .field("Selected_img", &MainMenu_Manager::Selected_img)
        .field("start_Event", &MainMenu_Manager::start_Event)
        .field("inputField", &MainMenu_Manager::inputField)
        .field("loginWarningText", &MainMenu_Manager::loginWarningText)
        .field("loginName", &MainMenu_Manager::loginName)
        .field("loginPanel", &MainMenu_Manager::loginPanel)
        .field("menuPanel", &MainMenu_Manager::menuPanel)
        .field("pcSimulator", &MainMenu_Manager::pcSimulator)
        .field("privacyPolicyURL", &MainMenu_Manager::privacyPolicyURL)
        .op("Login", &MainMenu_Manager::Login)
        .op("Check_Language", &MainMenu_Manager::Check_Language)
        .op("Applied", &MainMenu_Manager::Applied)
        .op<bool>("Show_Inhouse_Ads", &MainMenu_Manager::Show_Inhouse_Ads)
        .op("Play", &MainMenu_Manager::Play)
        .op("RateUs", &MainMenu_Manager::RateUs)
        .op("MoreGames", &MainMenu_Manager::MoreGames)
        .op("Privacy_policy", &MainMenu_Manager::Privacy_policy)
        .op("Sound_On", &MainMenu_Manager::Sound_On)
        .op("Sound_OFF", &MainMenu_Manager::Sound_OFF)
        .op("Sound_On_OFF", &MainMenu_Manager::Sound_On_OFF);
}
