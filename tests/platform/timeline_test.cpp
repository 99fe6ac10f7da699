// Timeline assets, their tracks and the director that plays them.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine_fixture.h"
#include "platform/animation/animator.h"
#include "platform/app/asset_loaders.h"
#include "platform/camera_rig/virtual_camera.h"
#include "platform/core/asset.h"
#include "platform/core/transform.h"
#include "platform/core/type_builder.h"
#include "platform/math/mathf.h"
#include "platform/timeline/builtin_tracks.h"
#include "platform/timeline/playable_director.h"

namespace engine::testing {
namespace {

// Listens for what signals and clip events send. Each call leaves a string, so one vector shows
// which operation ran, with what argument and in what order.
class Cue : public Component {
public:
    std::vector<std::string> heard;
    void Ping() { heard.push_back("Ping"); }
    void Say(const std::string& s) { heard.push_back(s); }
    void Count(int n) { heard.push_back("int " + std::to_string(n)); }
    // The names given here are the ones the JSON uses under "operation" and "function". The three
    // signatures cover no argument, a string and an integer.
    static void Bind(TypeBuilder<Cue>& t) {
        t.op("Ping", &Cue::Ping).op<const std::string&>("Say", &Cue::Say).op<int>("Count", &Cue::Count);
    }
};

// A game-defined track kind: records the times its mixer is evaluated at.
std::vector<double> customTimes;
// Holds no data of its own, so the mixer has nothing to take from the track and reports through
// the global vector instead.
class ProbeTrack final : public TimelineTrack {
public:
    std::unique_ptr<TrackMixer> CreateMixer() const override {
        struct Mixer final : TrackMixer {
            void Evaluate(const TrackFrame& frame) override {
                // An unbound output gives a null binding. Skipping it lets a test tell frames
                // before the binding from those after it.
                if (frame.binding) customTimes.push_back(frame.time);
            }
        };
        return std::make_unique<Mixer>();
    }
};

class TimelineTest : public EngineTest {
protected:
    // The process id in the folder name keeps test processes that run at the same time from
    // overwriting each other's files.
    TimelineTest() : root_(std::filesystem::temp_directory_path() / ("gm-timeline-" + std::to_string(::getpid()))), store_(root_) {
        Registry::Global().Add<Cue>("Test::Cue");
        // The factory has to return the base pointer type, so the ProbeTrack pointer is converted
        // inside the lambda. Both JSON arguments are ignored because the track has no settings.
        TrackTypes::Register("Probe", [](const nlohmann::json&, const TrackReader&) {
            return std::unique_ptr<TimelineTrack>(std::make_unique<ProbeTrack>());
        });
        // The vector is a global and outlives each fixture, so times from an earlier test must be
        // cleared here.
        customTimes.clear();
        std::filesystem::create_directories(root_);
        InstallAssetLoaders(store_);
        // One second that moves Arm along x from 0 to 2, with an event half way. It must be on
        // disk before a timeline that names it is read.
        Write("wave.clip.json", R"({"length": 1, "loop": false,
            "tracks": {"Arm": {"position": [[0, 0, 0, 0], [1, 2, 0, 0]]}},
            "events": [{"time": 0.5, "function": "Say", "argument": "half"}]})");
    }
    ~TimelineTest() override { std::filesystem::remove_all(root_); }

    // The temporary stream closes at the end of the statement, so the text is flushed before the
    // next line can read the file.
    void Write(const std::string& name, const std::string& text) { std::ofstream(root_ / name) << text; }
    // Writes the text to a fixed file name and loads it from there, so each call replaces the file
    // of the one before. Passing errorOut means a failure is expected: the caller gets the message
    // and must check the null asset itself. Without it a failed load fails the test and shows the
    // message.
    std::shared_ptr<TimelineAsset> Timeline(const std::string& text, std::string* errorOut = nullptr) {
        Write("t.timeline.json", text);
        std::string error;
        auto asset = ReadTimelineAsset(root_ / "t.timeline.json", store_, error);
        if (errorOut) *errorOut = error;
        else EXPECT_TRUE(asset) << error;
        return asset;
    }
    // Builds the director on an object outside the scene and adds it last, so playOnAwake is
    // already off when the object enters the world. Playback then waits for the test's Play, after
    // the bindings are set. The reference stays good because moving the unique_ptr does not move
    // the object.
    PlayableDirector& Director(std::shared_ptr<TimelineAsset> asset, DirectorWrapMode wrap = DirectorWrapMode::None) {
        auto o = std::make_unique<Object>("Cutscene");
        auto& d = o->AddComponent<PlayableDirector>();
        d.playOnAwake = false;
        d.playableAsset = std::move(asset);
        d.extrapolationMode = wrap;
        world().AddRoot(*scene_, std::move(o));
        return d;
    }

    // Must stay declared before store_: members are initialised in this order, and store_ is built
    // from root_.
    std::filesystem::path root_;
    AssetStore store_;
};

TEST_F(TimelineTest, FileFaultsNameTheFileAndTheEntry) {
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {R"({"outputs": []})", "duration: missing"},
        {R"({"duration": 1, "tracks": [{"type": "Dance"}]})", "tracks[0]: unknown track type \"Dance\""},
        {R"({"duration": 1, "outputs": ["A"], "tracks": [{"type": "Activation", "output": "B"}]})",
         "tracks[0]: output \"B\" is not among the outputs"},
        {R"({"duration": 1, "outputs": ["A"], "tracks": [{"type": "Activation", "output": "A", "clips": [{"start": -1}]}]})",
         "tracks[0].clips[0]: expected start >= 0"},
        {R"({"duration": 1, "outputs": ["A"], "tracks": [{"type": "Signal", "output": "A", "markers": [{"time": 0.5, "component": "Nope", "operation": "X"}]}]})",
         "tracks[0].markers[0]: component: \"Nope\" is not a registered component type"},
        {R"({"duration": 1, "outputs": ["A"], "tracks": [{"type": "Animation", "output": "A", "clips": [{"clip": "missing.clip.json"}]}]})",
         "missing.clip.json"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(Timeline(c.text, &error)) << c.text;
        // Looks for parts of the message only, so its other wording may change as long as the file
        // and the faulty entry are named.
        EXPECT_NE(error.find("t.timeline.json"), std::string::npos) << error;
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

TEST_F(TimelineTest, TracksDriveTheirBoundObjectsAndTheEndStopsPlayback) {
    // The signal markers are listed at 1, 0 and 2 seconds on purpose: they must be sent by time
    // and not by their place in the file.
    PlayableDirector& d = Director(Timeline(R"({"duration": 2, "outputs": ["Door", "Crate"], "tracks": [
        {"type": "Activation", "output": "Door", "clips": [{"start": 0.5, "duration": 1}], "postPlayback": "Inactive"},
        {"type": "Transform", "output": "Crate", "clips": [{"start": 0, "duration": 2,
            "position": [[0, 0, 0, 0], [2, 4, 0, 0]], "rotation": [[0, 0, 0, 0], [2, 0, 90, 0]]}]},
        {"type": "Signal", "output": "Crate", "markers": [
            {"time": 1, "component": "Test::Cue", "operation": "Say", "argument": "one"},
            {"time": 0, "component": "Test::Cue", "operation": "Ping"},
            {"time": 2, "component": "Test::Cue", "operation": "Count", "argument": 2}]}]})"));
    Object& door = Make("Door");
    Object& crate = Make("Crate");
    Cue& cue = crate.AddComponent<Cue>();
    d.SetGenericBinding("Door", &door);
    d.SetGenericBinding("Crate", &crate);
    int stops = 0;
    d.stopped.AddListener([&] { ++stops; });
    d.Play();
    Frames(1, 0.25f);  // the first frame evaluates the start itself
    // The door starts out active, but its clip begins at 0.5, so evaluating time 0 already
    // switches it off.
    EXPECT_FALSE(door.activeSelf());
    EXPECT_EQ(cue.heard, std::vector<std::string>{"Ping"});
    Frames(1, 0.25f);
    EXPECT_NEAR(d.time(), 0.25, 1e-6);
    Frames(3, 0.25f);  // 1.0
    EXPECT_TRUE(door.activeSelf());
    // Half way through the two-second clip: x is half of 4 and the turn half of 90 degrees.
    EXPECT_NEAR(crate.transform().localPosition().x, 2, 1e-4f);
    EXPECT_NEAR(EulerAngles(crate.transform().localRotation()).y, 45, 1e-2f);
    EXPECT_EQ(cue.heard.back(), "one");
    Frames(4, 0.25f);  // 2.0: the end
    // The marker at exactly the duration still fires, before playback ends. Its JSON number
    // reaches the operation as an int.
    EXPECT_EQ(cue.heard, (std::vector<std::string>{"Ping", "one", "int 2"}));
    EXPECT_EQ(d.state(), PlayState::Stopped);
    EXPECT_EQ(stops, 1);
    EXPECT_FALSE(door.activeSelf()) << "the activation track's post-playback state";
    EXPECT_NEAR(crate.transform().localPosition().x, 4, 1e-4f);
    Frames(2, 0.25f);
    // More frames after the stop send nothing again.
    EXPECT_EQ(cue.heard.size(), 3u);
}

TEST_F(TimelineTest, SettingTheTimeSkipsWhatLiesBetweenAndPlaysTheRest) {
    PlayableDirector& d = Director(Timeline(R"({"duration": 12, "outputs": ["Cue"], "tracks": [
        {"type": "Signal", "output": "Cue", "markers": [
            {"time": 6, "component": "Test::Cue", "operation": "Say", "argument": "middle"},
            {"time": 11.95, "component": "Test::Cue", "operation": "Say", "argument": "last"}]}]})"));
    Object& o = Make("Cue");
    Cue& cue = o.AddComponent<Cue>();
    d.SetGenericBinding("Cue", &o);
    d.Play();
    Frames(2, 0.25f);
    // From 0.25 the time jumps to 11.9, over the marker at 6. The next frame runs to 12.15, past
    // both the marker at 11.95 and the end at 12, so "last" is heard and playback stops in the
    // same frame.
    d.SetTime(d.duration() - 0.1);
    EXPECT_NEAR(d.time(), 11.9, 1e-9);
    Frames(1, 0.25f);
    EXPECT_EQ(cue.heard, std::vector<std::string>{"last"});
    EXPECT_EQ(d.state(), PlayState::Stopped);
}

TEST_F(TimelineTest, WrapModesHoldOrLoopAtTheEnd) {
    const std::string text = R"({"duration": 1, "outputs": ["Cue"], "tracks": [
        {"type": "Signal", "output": "Cue", "markers": [{"time": 0, "component": "Test::Cue", "operation": "Ping"}]}]})";
    Object& o = Make("Cue");
    Cue& cue = o.AddComponent<Cue>();
    // Both directors signal the same Cue, so the counts below add up across them. They play one
    // after the other to keep the sums clear.
    PlayableDirector& hold = Director(Timeline(text), DirectorWrapMode::Hold);
    PlayableDirector& loop = Director(Timeline(text), DirectorWrapMode::Loop);
    hold.SetGenericBinding("Cue", &o);
    hold.Play();
    // The first frame is at 0, so seven reach 1.5 without a limit. Hold keeps the time at 1.0 and
    // goes on playing, and the marker at 0 is not sent again.
    Frames(7, 0.25f);
    EXPECT_TRUE(hold.isPlaying());
    EXPECT_DOUBLE_EQ(hold.time(), 1.0);
    EXPECT_EQ(cue.heard.size(), 1u);
    // Without this the held director would still be playing while the looping one is measured.
    hold.Stop();
    loop.SetGenericBinding("Cue", &o);
    loop.Play();
    Frames(10, 0.25f);  // 2.25 s of play: the start is crossed three times
    EXPECT_TRUE(loop.isPlaying());
    EXPECT_NEAR(loop.time(), 0.25, 1e-6);
    // One Ping from the held run and three from the loop, at 0, 1 and 2 seconds of play.
    EXPECT_EQ(cue.heard.size(), 4u);
}

TEST_F(TimelineTest, OutputsBindByStreamNameAndUnboundTracksDoNothing) {
    PlayableDirector& d = Director(Timeline(R"({"duration": 5, "outputs": ["Player", "Probe"], "tracks": [
        {"type": "Probe", "output": "Probe"},
        {"type": "Activation", "output": "Player", "clips": [{"start": 0, "duration": 5}]}]})"));
    EXPECT_EQ(d.outputs(), (std::vector<std::string>{"Player", "Probe"}));
    d.Play();
    // These frames evaluate 0 and 0.25 with no binding. Time still advances, which is why the
    // first time recorded below is 0.5.
    Frames(2, 0.25f);
    EXPECT_TRUE(customTimes.empty()) << "nothing bound to the custom track yet";
    Object& probe = Make("Probe");
    // Made inactive, so that finding it active later shows the track at work from the middle of
    // its clip.
    Object& player = Make("Player", false);
    d.SetGenericBinding("Probe", &probe);
    d.SetGenericBinding("Player", &player);
    EXPECT_EQ(d.GetGenericBinding("Player"), &player);
    Frames(2, 0.25f);
    EXPECT_EQ(customTimes, (std::vector<double>{0.5, 0.75})) << "a custom mixer, once a frame";
    EXPECT_TRUE(player.activeSelf());
}

TEST_F(TimelineTest, AnimationClipsMoveTheBoundAnimatorsBonesAndSendTheirEvents) {
    PlayableDirector& d = Director(Timeline(R"({"duration": 2, "outputs": ["Player"], "tracks": [
        {"type": "Animation", "output": "Player", "clips": [{"start": 0, "duration": 2, "clip": "wave.clip.json"}]}]})"));
    Object& model = Make("Model");
    Object& arm = Make("Arm");
    // The clip names its target "Arm", and the bone is looked up under the bound model, so it has
    // to be a child of it.
    arm.transform().SetParent(&model.transform());
    model.AddComponent<Animator>();  // no controller: the timeline drives it
    Cue& cue = model.AddComponent<Cue>();
    d.SetGenericBinding("Player", &model);
    d.Play();
    // Three frames evaluate 0, 0.25 and 0.5. The arm is half way to 2, and the event at 0.5 goes
    // to the Cue on the animator's own object.
    Frames(3, 0.25f);  // 0.5
    EXPECT_NEAR(arm.transform().localPosition().x, 1, 1e-4f);
    EXPECT_EQ(cue.heard, std::vector<std::string>{"half"});
    // Time is now 1.5. The clip on the track lasts 2 seconds but its animation only 1 and does not
    // loop, so the last pose stays and the event is not sent twice.
    Frames(4, 0.25f);  // past the clip's end: held
    EXPECT_NEAR(arm.transform().localPosition().x, 2, 1e-4f);
    EXPECT_EQ(cue.heard.size(), 1u);
}

TEST_F(TimelineTest, CameraClipsShowTheirCameraAndGiveItBackAtTheEnd) {
    PlayableDirector& d = Director(Timeline(R"({"duration": 2, "outputs": ["Camera"], "tracks": [
        {"type": "Camera", "output": "Camera", "clips": [{"start": 0, "duration": 1, "camera": "Shots/Wide"},
                                                      {"start": 1, "duration": 1, "camera": "Shots/Close"}]}]})"));
    Object& shots = Make("Shots");
    // The paths in the clips, such as "Shots/Wide", are resolved below the director's own object,
    // so the cameras must hang under it.
    shots.transform().SetParent(&d.transform());
    Object& wide = Make("Wide");
    Object& close = Make("Close");
    wide.transform().SetParent(&shots.transform());
    close.transform().SetParent(&shots.transform());
    auto& wideCam = wide.AddComponent<VirtualCamera>();
    auto& closeCam = close.AddComponent<VirtualCamera>();
    d.SetGenericBinding("Camera", &Make("Brain"));
    d.Play();
    Frames(2, 0.25f);
    EXPECT_EQ(wideCam.priority, kTimelineCameraPriority);
    // 10 is the priority a camera has when no clip shows it, and the value it must get back
    // afterwards.
    EXPECT_EQ(closeCam.priority, 10);
    // Reaches exactly 1.0, where one clip ends and the next starts: the later clip has the camera
    // from that moment.
    Frames(3, 0.25f);
    EXPECT_EQ(wideCam.priority, 10);
    EXPECT_EQ(closeCam.priority, kTimelineCameraPriority);
    Frames(4, 0.25f);
    EXPECT_EQ(d.state(), PlayState::Stopped);
    EXPECT_EQ(closeCam.priority, 10);
}

TEST_F(TimelineTest, ATimelineThatDeactivatesItsOwnDirectorStopsCleanly) {
    PlayableDirector& d = Director(Timeline(R"({"duration": 3, "outputs": ["Self"], "tracks": [
        {"type": "Activation", "output": "Self", "clips": [{"start": 0, "duration": 1}]}]})"));
    // The director sits on the very object its track switches, so it is deactivated in the middle
    // of its own evaluation when the clip ends at 1.0.
    d.SetGenericBinding("Self", &d.gameObject());
    int stops = 0;
    d.stopped.AddListener([&] { ++stops; });
    d.Play();
    // Six frames reach only 1.25 of 3 seconds, so the single stop comes from the deactivation and
    // not from the end of the timeline.
    Frames(6, 0.25f);
    EXPECT_FALSE(d.gameObject().activeSelf());
    EXPECT_EQ(d.state(), PlayState::Stopped);
    EXPECT_EQ(stops, 1);
    EXPECT_TRUE(Errors().empty());
}

}  // namespace
}  // namespace engine::testing
