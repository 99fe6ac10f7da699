/*
 * Drives a main menu built in code through its first frame and its button handlers, and checks
 * what comes out: stored keys, playing tweens, label colours and the list of outgoing requests.
 * BuildMenu wires a menu but runs no frame, so a test can still change keys or fields before
 * Frames(1) lets the menu start. After that the tests call the handlers directly, as the scene's
 * buttons would. Stored keys, requests and the audio pause outlive a single call, so the order of
 * calls inside a test matters.
 */
#include <gtest/gtest.h>

#include "ads_analytics/google_analytics.h"
#include "front_end/main_menu_manager.h"
#include "front_end_fixture.h"
#include "platform/core/scene_service.h"
#include "platform/tween/tween_animation.h"
#include "platform/ui/widgets.h"

namespace front_end_testing {
namespace {

const Color kActive{1, 0.6f, 0, 1};
const Color kInactive{0.5f, 0.5f, 0.5f, 1};

class MainMenuTest : public FrontEndTest {
protected:
    // The menu as the scene lays it out; the first frame has not run yet.
    MainMenu_Manager& BuildMenu(bool pcSimulator = true) {
        // A test may build several menus in a loop, so the analytics object is made only while
        // there is none.
        if (!GoogleAnalytics::instance()) MakeWith<GoogleAnalytics>("Analytics");
        menu = &MakeWith<MainMenu_Manager>("Main Menu");
        Author(*menu, "pcSimulator", pcSimulator);
        menu->sceneName = "Gameplay";
        menu->Inhouse = &Make("Inhouse");
        menu->language_Tutorial = &Make("Language", nullptr, false);
        const std::size_t requestsBefore = Requests().size();
        // The count is captured by value before the menu starts. If the event fires after the
        // first analytics request, the list has grown by then and the flag comes out false.
        menu->start_Event.AddListener([this, requestsBefore] { startEventFiredFirst = Requests().size() == requestsBefore; });
        loginPanel = &Make("Login");
        loginIn = &Tween(*loginPanel, "loginIn");
        loginOut = &Tween(*loginPanel, "loginOut");
        menuPanel = &Make("Menu");
        menuTween = &Tween(*menuPanel, "menu");
        menu->loginPanel = loginPanel;
        menu->menuPanel = menuPanel;
        field = &MakeWith<InputField>("NameField", loginPanel);
        menu->inputField = field;
        warning = &MakeWith<Text>("Warning", loginPanel, false);
        menu->loginWarningText = warning;
        loginName = &MakeWith<Text>("Name", menuPanel);
        loginName->text = "-";
        menu->loginName = loginName;
        // The order matters to the handlers: Sound_btns holds Off at 0 and On at 1, while
        // Selected_img below holds the pictures the other way round, on at 0 and off at 1.
        for (const char* name : {"Off", "On"}) menu->Sound_btns.emplace_back(&MakeWith<Text>(name, menuPanel));
        menu->Selected_color = {kActive, kInactive};
        soundButton = &MakeWith<Image>("Sound", menuPanel);
        menu->Sound_btn = soundButton;
        for (const char* picture : {"on", "off"}) {
            auto sprite = std::make_shared<Sprite>();
            sprite->name = picture;
            menu->Selected_img.push_back(sprite);
        }
        menu->privacyPolicyURL = "https://gearmonger.example/privacy";
        menu->Delay = 0;
        menu->Loading_Panel = &Make("Loading", nullptr, false);
        return *menu;
    }

    MainMenu_Manager* menu = nullptr;
    Object* loginPanel = nullptr;
    Object* menuPanel = nullptr;
    TweenAnimation* loginIn = nullptr;
    TweenAnimation* loginOut = nullptr;
    TweenAnimation* menuTween = nullptr;
    InputField* field = nullptr;
    Text* warning = nullptr;
    Text* loginName = nullptr;
    Image* soundButton = nullptr;
    bool startEventFiredFirst = false;
};

TEST_F(MainMenuTest, StartShowsTheLoginOnceThenTheStoredName) {
    const struct {
        const char* what;
        bool pcSimulator;
        int login;
        const char* storedName;  // nullptr: absent
        bool loginInPlays, loginOutPlays, menuPlays;
        const char* shownName;
    } cases[] = {
        {"login flow off", false, 1, "Ada", false, false, false, "-"},
        {"fresh install", true, 0, nullptr, true, false, false, "-"},
        {"logged in", true, 1, "Ada", false, true, true, "Ada"},
        {"logged in, no stored name", true, 1, nullptr, false, true, true, "typed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        store().DeleteAll();
        store().SetInt("login", c.login);
        if (c.storedName) store().SetString("name", c.storedName);
        BuildMenu(c.pcSimulator);
        field->text = "typed";
        Frames(1);
        EXPECT_TRUE(startEventFiredFirst);
        EXPECT_EQ(Requests().back(), "analytics LogScreen In Main Menu");
        EXPECT_EQ(loginIn->IsPlaying(), c.loginInPlays);
        EXPECT_EQ(loginOut->IsPlaying(), c.loginOutPlays);
        EXPECT_EQ(menuTween->IsPlaying(), c.menuPlays);
        EXPECT_EQ(loginName->text, c.shownName);
        // Can only fail in the cases without a stored name: the fallback may be shown but must not
        // be written to the store.
        EXPECT_FALSE(store().HasKey("name") && !c.storedName) << "start stores nothing";
        NewScreen();
    }
}

TEST_F(MainMenuTest, LoginStoresANonEmptyNameOnly) {
    BuildMenu();
    store().SetString("name", "Old");
    Frames(1);
    // An empty name is refused: the warning appears, the old name and the login flag stay as they
    // were, and the login panel does not leave.
    field->text = "";
    menu->Login();
    EXPECT_TRUE(warning->gameObject().activeSelf());
    EXPECT_EQ(store().GetString("name"), "Old");
    EXPECT_EQ(store().GetInt("login"), 0);
    EXPECT_FALSE(loginOut->IsPlaying());

    field->text = "Ada Lovelace";
    menu->Login();
    EXPECT_FALSE(warning->gameObject().activeSelf());
    EXPECT_EQ(store().GetString("name"), "Ada Lovelace");
    EXPECT_EQ(store().GetInt("login"), 1);
    EXPECT_EQ(loginName->text, "Ada Lovelace");
    EXPECT_TRUE(loginOut->IsPlaying());
    EXPECT_TRUE(menuTween->IsPlaying());
}

TEST_F(MainMenuTest, LanguageTutorialShowsUntilConfirmed) {
    BuildMenu();
    Frames(1);
    menu->Check_Language();
    EXPECT_TRUE(menu->language_Tutorial->activeSelf());
    EXPECT_FALSE(menu->Inhouse->activeSelf()) << "the in-house ad makes way for the tutorial";

    menu->Applied();
    EXPECT_EQ(store().GetInt("Language"), 1);
    EXPECT_TRUE(menu->language_Tutorial->activeSelf()) << "the scene's confirm button hides it";

    // Puts both objects in the opposite state to what the first check produced, so a second check
    // that still acted would be noticed.
    menu->language_Tutorial->SetActive(false);
    menu->Inhouse->SetActive(true);
    menu->Check_Language();
    EXPECT_FALSE(menu->language_Tutorial->activeSelf());
    EXPECT_TRUE(menu->Inhouse->activeSelf());

    menu->Inhouse = nullptr;
    menu->Show_Inhouse_Ads(true);  // no in-house object: nothing happens
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

TEST_F(MainMenuTest, SoundSwitchesAreTheGlobalAudioPause) {
    BuildMenu();
    Frames(1);
    Text& off = *menu->Sound_btns[0];
    Text& on = *menu->Sound_btns[1];
    menu->Sound_OFF();
    EXPECT_TRUE(AudioSource::pause());
    EXPECT_EQ(off.color, kActive);
    EXPECT_EQ(on.color, kInactive);
    menu->Sound_On();
    EXPECT_FALSE(AudioSource::pause());
    EXPECT_EQ(on.color, kActive);
    EXPECT_EQ(off.color, kInactive);

    // Sound_On left the pause cleared, so the first toggle pauses and the second resumes. The
    // picture names the state reached, not the one a press would bring.
    menu->Sound_On_OFF();
    EXPECT_TRUE(AudioSource::pause());
    EXPECT_EQ(soundButton->sprite->name, "off");
    menu->Sound_On_OFF();
    EXPECT_FALSE(AudioSource::pause());
    EXPECT_EQ(soundButton->sprite->name, "on");
}

TEST_F(MainMenuTest, ShortSoundListsAreNamedInTheError) {
    BuildMenu();
    // Leaves only Off at index 0, so painting the On label at index 1 must fail.
    menu->Sound_btns.pop_back();
    Frames(1);
    try {
        menu->Sound_On();
        // Reached only if nothing was thrown; without it a silent Sound_On would pass the test.
        ADD_FAILURE() << "a missing label is a content fault";
    } catch (const EngineError& e) {
        EXPECT_STREQ(e.what(), "MainMenu_Manager.Sound_btns has no element 1");
    }
}

TEST_F(MainMenuTest, StorePagesPrivacyPageAndPlay) {
    BuildMenu();
    Frames(1);
    menu->RateUs();
    menu->MoreGames();
    menu->Privacy_policy();
    // Compares the whole list in order, beginning with the screen log of the first frame, so a
    // missing, extra or swapped request fails.
    EXPECT_EQ(Requests(), (std::vector<std::string>{
                              "analytics LogScreen In Main Menu", "ads Show_Rating",
                              "browser OpenURL https://play.google.com/store/apps/details?id=com.brightvale.gearmonger",
                              "analytics LogScreen RU", "ads More_Games",
                              "browser OpenURL https://play.google.com/store/apps/developer?id=Brightvale",
                              "browser OpenURL https://gearmonger.example/privacy"}));
    EXPECT_TRUE(Logged("Rate us"));
    EXPECT_TRUE(Logged(" More Games"));
    EXPECT_TRUE(Logged("Privacy Policy"));

    menu->privacyPolicyURL = "file:///etc/passwd";
    menu->Privacy_policy();
    // Seven entries were there before the call, so an unchanged count means no browser request was
    // made for the file address.
    EXPECT_EQ(Requests().size(), 7u) << "only web and store addresses are opened";
    EXPECT_TRUE(ErrorMentions("refused to open 'file:///etc/passwd'"));

    menu->Play();
    EXPECT_EQ(Requests().back(), "ads Show_Ads");
    EXPECT_TRUE(menu->Loading_Panel->activeSelf());
    EXPECT_TRUE(RunUntil("Gameplay loaded"));
}

}  // namespace
}  // namespace front_end_testing
