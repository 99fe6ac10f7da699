// The progress bar: both bar modes, auto progress, staged tasks and colours.
// Step numbers in the tables come from single-precision arithmetic (a bar of
// 0.01 steps reads 0.099999994 after ten steps, so its 0.1 stage fires on the
// eleventh).

#include <functional>
#include <string>
#include <vector>

#include "interaction_fixture.h"
#include "interactions/progress_slider.h"
#include "platform/core/time.h"

namespace interaction_testing {
namespace {

// Builds a progress bar with its widgets, steps it directly or through timed chains, and checks
// the recorded events, the bar's value and its flags. Build makes a new object tree for one mode,
// hooks the events into the shared `fired` list and runs a frame so that Start has happened. Tests
// then call Step for an immediate step, or StartSlider followed by frames of kWait for delayed
// ones. Value, Step and Armed pick the widget, method and flag of the current mode, so one test
// body can serve both. The fixture's pointers follow the newest bar, so tests that build several
// clear `fired` and mostly deactivate the old bar first.
enum class Mode { Slider, Filler };

std::string Name(Mode mode) { return mode == Mode::Slider ? "slider" : "image filler"; }

// One table row for a SpecificTask: the bar value it waits for and the name its event leaves in
// `fired`.
struct Stage {
    float value;
    std::string name;
};

class SliderTest : public InteractionTest {
protected:
    // A bar in `mode` on the object "Progress", with its start, end and stage events recorded.
    Slider_& Build(Mode mode, float increase, const std::vector<Stage>& stages = {},
                   const std::function<void(Slider_&)>& configure = {}) {
        mode_ = mode;
        auto root = Detached("Progress");
        Object& barObject = Object::Create("Bar", root->transform());
        barObject.AddComponent<RectTransform>();
        bar = &barObject.AddComponent<Slider>();
        Object& fill = Object::Create("Fill", barObject.transform());
        bar->fillRect = &fill.AddComponent<RectTransform>();
        fillImage = &fill.AddComponent<Image>();
        Object& fillerObject = Object::Create("Filler", root->transform());
        fillerObject.AddComponent<RectTransform>();
        filler = &fillerObject.AddComponent<Image>();
        // An empty sprite is enough, but there must be one: without it a filler step only logs a
        // message and the fill stays put.
        filler->sprite = std::make_shared<Sprite>();

        progress = &root->AddComponent<Slider_>();
        progress->increaseInValue = increase;
        progress->useSlider = mode == Mode::Slider;
        progress->useImageFiller = mode == Mode::Filler;
        progress->slider = bar;
        progress->fillerImage = filler;
        progress->specificTask = !stages.empty();
        Hook(progress->sliderStartEvent, "start");
        Hook(progress->sliderEndEvent, "end");
        for (const Stage& s : stages) {
            SpecificTask task;
            task.specificValue = s.value;
            // Hooked before the task is moved into the list; the list keeps the table's order,
            // which decides the order of stages that fire on the same step.
            Hook(task.specificEvent, s.name);
            progress->specificTasks.push_back(std::move(task));
        }
        // Runs before the object joins the world, so Start and enabling see the changed fields.
        // Setting sliderMinValue after Build would come too late for the bar's opening value.
        if (configure) configure(*progress);
        Add(std::move(root));
        Frames(1);  // Start
        return *progress;
    }
    float Value() const { return mode_ == Mode::Slider ? bar->value() : filler->fillAmount(); }
    void Step() {
        if (mode_ == Mode::Slider) progress->_Slider();
        else progress->_ImageFiller();
    }
    // Reads the component's own flag rather than mode_, since completing the bar clears the flag
    // while mode_ stays the same.
    bool Armed() const { return mode_ == Mode::Slider ? progress->useSlider : progress->useImageFiller; }

    Mode mode_ = Mode::Slider;
    Slider* bar = nullptr;
    Image* fillImage = nullptr;
    Image* filler = nullptr;
    Slider_* progress = nullptr;
};

constexpr float kWait = 0.1f;  // frames of exactly the default wait: one step per frame

TEST_F(SliderTest, AutoProgressCompletesOnTheHundredAndFirstStep) {
    for (Mode mode : {Mode::Slider, Mode::Filler}) {
        SCOPED_TRACE(Name(mode));
        fired.clear();
        Build(mode, 0.01f).autoProressStatus = true;
        progress->StartSlider();
        // Two half waits show the delay: nothing has moved at 0.05 s, and the first step lands at
        // 0.1 s.
        Frames(1, kWait / 2);
        EXPECT_EQ(Value(), 0.0f) << "the first step waits sliderWait";
        Frames(1, kWait / 2);
        EXPECT_EQ(Value(), 0.01f);
        // These make one hundred steps in all. Rounding errors add up and leave the sum slightly
        // short of 1, so one more step is needed to complete.
        Frames(99, kWait);
        EXPECT_LT(Value(), 1.0f) << "one hundred additions of 0.01 end just below 1";
        EXPECT_GT(Value(), 0.999f);
        EXPECT_EQ(Count("end"), 0);
        Frames(1, kWait);
        EXPECT_EQ(Value(), 1.0f);
        EXPECT_EQ(fired, (std::vector<std::string>{"start", "end"}));
        EXPECT_FALSE(progress->autoProressStatus);
        EXPECT_FALSE(Armed()) << "completion disarms the mode that completed";
        Frames(20, kWait);
        EXPECT_EQ(fired.size(), 2u) << "the chain ended with the completing step";
        EXPECT_TRUE(Logged().empty());
        progress->gameObject().SetActive(false);
    }
}

TEST_F(SliderTest, StagesFireAtTheirTenthInListOrderAfterTheStepsOwnEvents) {
    // Recorded as "name@step".
    const std::vector<Stage> stages = {{1.0f, "full"}, {0.0f, "zero"}, {0.1f, "tenth"}, {0.1f, "tenth again"},
                                       {0.25f, "quarter"}, {0.3f, "three"}, {0.2f, "two"}};
    for (Mode mode : {Mode::Slider, Mode::Filler}) {
        SCOPED_TRACE(Name(mode));
        fired.clear();
        Build(mode, 0.01f, stages);
        std::vector<std::string> timeline;
        for (int step = 1; step <= 101; ++step) {
            Step();
            // `fired` is drained after each step, which ties every name to its step and keeps the
            // order of events within that step.
            for (const std::string& name : fired) timeline.push_back(name + "@" + std::to_string(step));
            fired.clear();
        }
        // Step 1 leaves 0.01, which truncates to 0, so the stage at 0 fires at once. "full" comes
        // after "end" although it is first in the list, because stages follow the step's own
        // events.
        EXPECT_EQ(timeline, (std::vector<std::string>{"start@1", "zero@1", "tenth@11", "tenth again@11", "two@20",
                                                      "three@31", "end@101", "full@101"}));
        // eachTaskStatus is true while a stage is still pending. Only "quarter" remains so, as a
        // value cut to one decimal can never equal 0.25.
        for (std::size_t i = 0; i < stages.size(); ++i)
            EXPECT_EQ(progress->specificTasks[i].eachTaskStatus, stages[i].name == "quarter") << stages[i].name;
        progress->gameObject().SetActive(false);
    }
}

TEST_F(SliderTest, StageTestTruncatesInSinglePrecision) {
    const struct {
        float increase;
        float stage;
        int firesOnStep;  // 0: never
    } cases[] = {
        {0.1f, 0.3f, 3},
        {0.1f, 0.7f, 7},
        {0.2f, 0.4f, 2},
        {0.2f, 0.3f, 0},    // stepped over: 0.2, 0.4, ...
        {0.2f, 0.1f, 0},
        {0.1f, 0.25f, 0},   // more than one decimal never matches
        {0.07f, 0.7f, 10},  // 0.69999999 times 10 rounds to 7 in single precision
        {0.03f, 0.3f, 11},  // 0.29999998 after ten steps
        {0.01f, 0.5f, 51},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("increase " + std::to_string(c.increase) + ", stage " + std::to_string(c.stage));
        fired.clear();
        Build(Mode::Slider, c.increase, {{c.stage, "stage"}});
        int firedOn = 0;
        // Completion disarms slider mode and so ends the loop. A row that skips its stage, such as
        // 0.2, 0.4, 0.6 for a stage at 0.3, is therefore followed right to the end of the bar.
        for (int step = 1; progress->useSlider; ++step) {
            Step();
            if (!firedOn && Count("stage") == 1) firedOn = step;
        }
        EXPECT_EQ(firedOn, c.firesOnStep);
        // Several steps can share a tenth: with 0.07 both 0.7 and 0.77 truncate to 0.7, yet the
        // stage may fire only once.
        EXPECT_LE(Count("stage"), 1);
        progress->gameObject().SetActive(false);
    }
    EXPECT_EQ(TruncateToTenth(0.69999999f), 0.7f);
    // Ten times this value is still just under 1, so the cut gives 0, while the product in the
    // check above rounds up to 7 before it is cut.
    EXPECT_EQ(TruncateToTenth(0.099999994f), 0.0f);
}

TEST_F(SliderTest, StagesRecolourTheBarOnlyWhenBothColourFlagsAreOn) {
    const Color red{1, 0, 0, 1};
    const Color white{1, 1, 1, 1};
    const struct {
        bool barColour;
        bool stageColour;
    } cases[] = {{true, true}, {true, false}, {false, true}, {false, false}};
    for (Mode mode : {Mode::Slider, Mode::Filler})
        for (const auto& c : cases) {
            SCOPED_TRACE(Name(mode) + " " + std::to_string(c.barColour) + std::to_string(c.stageColour));
            fired.clear();
            Build(mode, 0.5f, {{0.5f, "stage"}});
            // The flags and colour are set after Build, which works because they are read when the
            // stage fires. The first step reaches 0.5 and fires it.
            progress->useColor = c.barColour;
            progress->specificTasks[0].useColor = c.stageColour;
            progress->specificTasks[0].sliderColor = red;
            Step();
            // Slider mode tints the image on the widget's fill rect; filler mode tints the filler
            // image itself.
            const Image* drawn = mode == Mode::Slider ? fillImage : filler;
            EXPECT_EQ(Count("stage"), 1) << "the event fires whatever the colour flags";
            EXPECT_EQ(drawn->color, c.barColour && c.stageColour ? red : white);
            progress->gameObject().SetActive(false);
        }
}

TEST_F(SliderTest, StartEventNeedsAStepThatBeginsAtTheBottom) {
    Build(Mode::Slider, 0.5f, {{0.5f, "half"}}, [](Slider_& p) { p.sliderMinValue = 0.5f; });
    EXPECT_EQ(bar->value(), 0.5f);
    // The bar begins at its minimum of 0.5, so the start fires. Stages are tested against the
    // value after the step, here 1, so the one at 0.5 is passed over.
    Step();
    EXPECT_EQ(fired, (std::vector<std::string>{"start", "end"})) << "0.5 + 0.5 fills the bar";
    EXPECT_EQ(Count("half"), 0) << "the stage's tenth was never reached";

    // Re-enabled after completion the bar starts from its minimum, but slider
    // mode stays disarmed; a direct step still runs and fires the start again.
    fired.clear();
    progress->gameObject().SetActive(false);
    progress->gameObject().SetActive(true);
    EXPECT_EQ(bar->value(), 0.5f);
    progress->StartSlider();
    Frames(10, kWait);
    EXPECT_TRUE(fired.empty()) << "StartSlider does nothing with both modes disarmed";
    Step();
    EXPECT_EQ(fired, (std::vector<std::string>{"start", "end"}));

    // Image-filler mode: the start fires only at fill amount 0 exactly.
    fired.clear();
    Build(Mode::Filler, 0.25f);
    // From 0.1 the step goes to 0.35 without a start event; setting the fill back to 0 makes the
    // next step count as a beginning again.
    filler->SetFillAmount(0.1f);
    Step();
    EXPECT_TRUE(fired.empty());
    filler->SetFillAmount(0);
    Step();
    EXPECT_EQ(fired, std::vector<std::string>{"start"});
}

TEST_F(SliderTest, EnablingResetsTheBarButNotTheStages) {
    Build(Mode::Filler, 0.3f, {{0.3f, "stage"}});
    Step();
    EXPECT_EQ(Count("stage"), 1);
    progress->gameObject().SetActive(false);
    progress->gameObject().SetActive(true);
    EXPECT_EQ(filler->fillAmount(), 0.0f);
    EXPECT_FALSE(progress->specificTasks[0].eachTaskStatus);
    // The fill goes from 0 to 0.3 a second time, so the start event repeats, but the stage was
    // marked done by the first pass and enabling does not undo that.
    Step();
    EXPECT_EQ(Count("stage"), 1) << "a done stage stays done";
    EXPECT_EQ(Count("start"), 2);
}

TEST_F(SliderTest, StartSetsTheWidgetRangeAndTheFieldDecidesCompletion) {
    Build(Mode::Slider, 0.25f);
    EXPECT_EQ(bar->minValue(), 0.0f);
    EXPECT_EQ(bar->maxValue(), 1.0f);

    fired.clear();
    auto root = Detached("Ranged");
    Object& barObject = Object::Create("Bar", root->transform());
    barObject.AddComponent<RectTransform>();
    Slider& ranged = barObject.AddComponent<Slider>();
    // Built by hand because the test needs its own range set before Start. The fixture's
    // `progress` and `bar` still refer to the first bar, so only `p` and `ranged` are used from
    // here.
    Slider_& p = root->AddComponent<Slider_>();
    p.slider = &ranged;
    p.sliderMinValue = 0.2f;
    p.sliderMaxValue = 0.8f;
    p.increaseInValue = 0.3f;
    Hook(p.sliderEndEvent, "end");
    Add(std::move(root));
    Frames(1);
    EXPECT_EQ(ranged.minValue(), 0.2f);
    EXPECT_EQ(ranged.maxValue(), 0.8f);
    EXPECT_EQ(ranged.value(), 0.2f);
    p.sliderMaxValue = 0.5f;  // the completion threshold is the field, not the widget's maximum
    // The step takes 0.2 to 0.5 and meets the lowered field, so the bar completes and jumps to
    // 0.8, the maximum that Start gave the widget.
    p._Slider();
    EXPECT_EQ(Count("end"), 1);
    EXPECT_EQ(ranged.value(), 0.8f) << "a completed bar shows the widget's maximum";
}

TEST_F(SliderTest, ChainsAreIndependent) {
    // Two StartSlider calls step twice per wait; the chain that wakes after
    // the other completed the bar finds no mode armed.
    Build(Mode::Slider, 0.25f).autoProressStatus = true;
    progress->StartSlider();
    progress->StartSlider();
    Frames(1, kWait);
    EXPECT_EQ(bar->value(), 0.5f);
    // One chain takes the bar to 0.75 and the other to 1.0 within the same wait, so the end event
    // fires once.
    Frames(1, kWait);
    EXPECT_EQ(bar->value(), 1.0f);
    EXPECT_EQ(Count("end"), 1);
    // The chain that made the 0.75 step wakes once more, logs the message and stops; further
    // frames add no second line.
    Frames(3, kWait);
    EXPECT_EQ(Logged(), std::vector<std::string>{"All Sliders are bool==false, Please Check anyone of these slider "
                                                 "bool==true then slider will work"});

    // Once slider mode completed, StartSlider runs image-filler steps if that mode is armed.
    progress->useImageFiller = true;
    progress->StartSlider();
    Frames(1, kWait);
    EXPECT_EQ(filler->fillAmount(), 0.25f);
    EXPECT_EQ(bar->value(), 1.0f);
}

TEST_F(SliderTest, ResetToDefaultAndCallArmsTheFillerButSliderModeComesFirst) {
    Build(Mode::Filler, 0.5f);
    filler->SetFillAmount(1);
    // A full fill with its mode disarmed is how a completed filler bar looks. The reset empties it
    // at once, arms the mode and turns on auto progress, so two steps of 0.5 fill it again.
    progress->useImageFiller = false;
    progress->ResetToDefaultAndCall();
    EXPECT_EQ(filler->fillAmount(), 0.0f);
    Frames(2, kWait);
    EXPECT_EQ(filler->fillAmount(), 1.0f);
    EXPECT_EQ(Count("end"), 1);
    EXPECT_FALSE(progress->autoProressStatus);

    fired.clear();
    Build(Mode::Slider, 0.5f);
    filler->SetFillAmount(0.7f);
    progress->ResetToDefaultAndCall();
    EXPECT_EQ(filler->fillAmount(), 0.0f);
    Frames(2, kWait);
    EXPECT_EQ(bar->value(), 1.0f) << "slider steps, with auto progress";
    EXPECT_EQ(filler->fillAmount(), 0.0f);
    // The reset armed filler mode here too, but slider steps take precedence while both are armed,
    // so the filler was never stepped and its flag was never cleared.
    EXPECT_TRUE(progress->useImageFiller);
}

TEST_F(SliderTest, FillerWithoutSpriteLogsAndTheChainGoesOn) {
    Build(Mode::Filler, 0.5f).autoProressStatus = true;
    filler->sprite = nullptr;
    progress->StartSlider();
    Frames(3, kWait);
    // Each of the three waits logs once and tries again. The failed step fires no start event
    // although the fill is at 0.
    EXPECT_EQ(Logged(), std::vector<std::string>(3, "Fill Image is missing. Please Assign fill Image"));
    EXPECT_EQ(filler->fillAmount(), 0.0f);
    EXPECT_TRUE(fired.empty());
}

TEST_F(SliderTest, TimeScaleZeroHoldsTheBarAndDeactivationEndsTheChain) {
    Build(Mode::Slider, 0.1f).autoProressStatus = true;
    progress->StartSlider();
    Frames(2, kWait);
    EXPECT_FLOAT_EQ(bar->value(), 0.2f);
    Time::SetTimeScale(0);
    Frames(10, kWait);
    EXPECT_FLOAT_EQ(bar->value(), 0.2f);
    Time::SetTimeScale(1);
    // A single frame is enough for the next step, so the chain was only paused by the zero time
    // scale and carries on from where it was.
    Frames(1, kWait);
    EXPECT_FLOAT_EQ(bar->value(), 0.3f);
    // Deactivating ends the chain for good: enabling resets the value but does not start a new
    // one, so the bar would need another StartSlider to move.
    progress->gameObject().SetActive(false);
    progress->gameObject().SetActive(true);
    Frames(10, kWait);
    EXPECT_EQ(bar->value(), 0.0f) << "re-enabled at the minimum, with no chain running";
}

TEST_F(SliderTest, ColourStageWithoutFillImageIsReportedAndStillDone) {
    Build(Mode::Slider, 0.5f, {{0.5f, "stage"}});
    // With no fill rect there is no image to tint. The failure is reported once under the object's
    // name, and the stage still counts as done, so the second step does not repeat it.
    bar->fillRect = nullptr;
    progress->useColor = true;
    progress->specificTasks[0].useColor = true;
    Step();
    Step();
    EXPECT_EQ(Count("stage"), 1);
    EXPECT_FALSE(progress->specificTasks[0].eachTaskStatus);
    ASSERT_EQ(Problems().size(), 1u);
    EXPECT_NE(Problems()[0].find("Progress"), std::string::npos) << Problems()[0];
}

TEST_F(SliderTest, StageEventThatStepsTheBarAgainFiresOnce) {
    Build(Mode::Slider, 0.01f, {{0.0f, "zero"}});
    // The listener steps the bar from inside the stage's event. The nested step reaches 0.02,
    // which still truncates to 0, so the stage has to be marked done before its event is raised,
    // or it would fire again from within itself.
    progress->specificTasks[0].specificEvent.AddListener([this] { progress->_Slider(); });
    Step();
    EXPECT_EQ(Count("zero"), 1);
    // Both steps count: the outer one made 0.01 and the nested one 0.02, and the outer step does
    // not write its older value back afterwards.
    EXPECT_EQ(bar->value(), 0.02f);
}

}  // namespace
}  // namespace interaction_testing
