/*
 * Plays the game without a window for a bounded number of simulated frames and can write what
 * happened to a JSON file. Run calls Start, which checks the options, reads the input script,
 * builds the engine and loads the first scene; then each frame feeds the script before the engine
 * advances, and Finish writes the dump. Callers may instead use Start, Step and Finish themselves.
 * Exit codes are 2 for bad options or a bad script, 1 for a scene that will not load or a dump
 * that cannot be written, and 0 otherwise.
 */
#include "platform/app/headless_runner.h"

#include <algorithm>
#include <fstream>
#include <iostream>

#include <nlohmann/json.hpp>

#include "platform/ads/ad_overlay.h"
#include "platform/ads/request_log.h"
#include "platform/ads/service_settings.h"
#include "platform/animation/animator.h"
#include "platform/app/asset_loaders.h"
#include "platform/app/input_script.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/core/scene_builder.h"
#include "platform/core/scene_service.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/input/input_state.h"
#include "platform/math/mathf.h"
#include "platform/net/web_requests.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/storage/key_value_store.h"
#include "platform/ui/ui_events.h"

namespace engine {

using nlohmann::json;

namespace {
// With a script and no length given, the run lasts until the script is done and then a little longer,
// so that what the last input caused can show.
constexpr double kAfterScriptSeconds = 2.0;
// The length of a run with neither a script nor a given length.
constexpr double kDefaultSeconds = 5.0;
constexpr std::int64_t kScriptFrameLimit = 60 * 60 * 10;  // ten simulated minutes at 60 fps

// Filled by DumpObject over the whole walk. Texts and sounds are keyed by object path, while
// `active` is a plain list in the order of the walk.
struct DumpLists {
    json active = json::array();
    json texts = json::object();
    json sounds = json::object();
};

// Walks depth first and builds paths such as "Canvas/Button" from the names. An inactive object
// ends its branch, so active children below it are not listed either.
void DumpObject(const Object& o, const std::string& prefix, DumpLists& lists) {
    if (!o.activeSelf()) return;
    const std::string path = prefix.empty() ? o.name() : prefix + "/" + o.name();
    lists.active.push_back(path);
    for (const auto& c : o.components()) {
        const TypeInfo* t = c->type();
        // Only component types that register a way to read their text have one, and a disabled
        // component is left out because its text would not show.
        if (t && t->textOf() && c->enabled()) lists.texts[path] = t->textOf()(*c);
    }
    for (const AudioSource* source : o.GetComponents<AudioSource>()) {
        // Only sources that have played something are listed. `playing` tells whether the source
        // is still sounding, `played` what it has started so far.
        if (source->played().empty()) continue;
        json played = json::array();
        for (const auto& clip : source->played()) played.push_back(clip ? clip->name : "");
        lists.sounds[path] = {{"playing", source->isPlaying()}, {"played", played}};
    }
    for (std::size_t i = 0; i < o.transform().childCount(); ++i)
        DumpObject(o.transform().GetChild(i).gameObject(), path, lists);
}
}  // namespace

// Returns the first problem as a message, or an empty string when the options will do. The numbers
// are checked before the disk is touched.
std::string CheckRunnerOptions(const RunnerOptions& o) {
    // JSON formatting gives short numbers, 0.5 where std::to_string would give 0.500000.
    auto number = [](double v) { return json(v).dump(); };
    if (o.frames && (*o.frames < 0 || *o.frames > kMaxRunFrames))
        return "--frames must be 0 to " + std::to_string(kMaxRunFrames) + ", got " + std::to_string(*o.frames);
    if (o.seconds && !(*o.seconds >= 0 && *o.seconds <= kMaxRunSeconds))  // NaN fails too
        return "--seconds must be 0 to " + number(kMaxRunSeconds) + ", got " + number(*o.seconds);
    if (!(o.frameTime >= kMinFrameTime && o.frameTime <= kMaxFrameTime))
        return "--frame-time must be " + number(kMinFrameTime) + " to " + number(kMaxFrameTime) + " seconds, got " +
               number(o.frameTime);
    // Divides only after the frame time has passed its own range check. 100 seconds at 0.01 would
    // be 10000 frames.
    if (o.seconds && *o.seconds / o.frameTime > static_cast<double>(kMaxRunFrames))
        return "--seconds " + number(*o.seconds) + " at --frame-time " + number(o.frameTime) + " is more than " +
               std::to_string(kMaxRunFrames) + " frames";
    // With an error code these calls return false on a failing path instead of throwing, so it
    // ends in a message.
    std::error_code ec;
    if (!std::filesystem::is_directory(o.contentRoot, ec))
        return "--content: no content folder '" + o.contentRoot.string() + "'";
    if (!std::filesystem::is_regular_file(o.contentRoot / "build.json", ec))
        return "--content: '" + o.contentRoot.string() + "' has no build.json (is it the content folder?)";
    if (o.script) {
        if (o.script->empty()) return "--script needs a file";
        if (std::filesystem::is_directory(*o.script, ec))
            return "--script: '" + o.script->string() + "' is a folder, not an input script";
        if (!std::filesystem::is_regular_file(*o.script, ec))
            return "--script: no input script '" + o.script->string() + "'";
    }
    return {};
}

// Keeps every line with the play time it was written at, so a dump shows when things happened.
class TimedCaptureSink final : public LogSink {
public:
    struct Entry {
        LogLine line;
        double time = 0;
    };
    // Lines written before a clock is watched, such as those logged while the engine is being
    // built, get time 0.
    void Write(const LogLine& line) override { entries_.push_back({line, time_ ? time_->unscaledTime : 0.0}); }
    // The clock belongs to the engine and is not owned here, so it has to be cleared before the
    // engine is destroyed.
    void Watch(const TimeState* time) { time_ = time; }
    const std::vector<Entry>& Entries() const { return entries_; }

private:
    const TimeState* time_ = nullptr;
    std::vector<Entry> entries_;
};

struct HeadlessRunner::Capture {
    std::shared_ptr<TimedCaptureSink> sink = std::make_shared<TimedCaptureSink>();
};

HeadlessRunner::HeadlessRunner(RunnerOptions options)
    : options_(std::move(options)), capture_(std::make_shared<Capture>()) {}

// The engine may still log while it goes: its clock goes first.
HeadlessRunner::~HeadlessRunner() { capture_->sink->Watch(nullptr); }

// Asks the locators in the order they were added and takes the first answer. Nothing comes back
// when the object does not exist or no locator can place it.
std::optional<Vector2> HeadlessRunner::Locate(std::string_view path) const {
    const Object* o = engine_->world().Find(path);
    if (!o) return std::nullopt;
    for (const auto& locate : locators_)
        if (auto p = locate(*o)) return p;
    return std::nullopt;
}

// A frame count wins over seconds, and seconds over the defaults. The -1 marks a script with no
// length given, which gets the frame limit as a ceiling. Adding 0.5 rounds to the nearest frame: 1
// second at 0.0166667 is 59.9999 frames, which would be cut to 59 but becomes 60.
std::int64_t HeadlessRunner::FrameBudget(bool hasScript) const {
    if (options_.frames) return *options_.frames;
    const double seconds = options_.seconds ? *options_.seconds : hasScript ? -1 : kDefaultSeconds;
    if (seconds < 0) return kScriptFrameLimit;
    return static_cast<std::int64_t>(seconds / options_.frameTime + 0.5);
}

// The order matters: options and script are checked before an engine exists, services are
// installed before the setup hook runs, and stored values are in place before the scene loads and
// its objects can read them.
int HeadlessRunner::Start() {
    if (const std::string problem = CheckRunnerOptions(options_); !problem.empty()) {
        std::cerr << problem << "\n";
        return 2;
    }
    if (options_.script) {
        InputScriptParse parsed = LoadInputScript(*options_.script);
        if (!parsed.ok()) {
            for (const auto& e : parsed.errors) std::cerr << e << "\n";
            return 2;
        }
        player_ = std::make_unique<InputScriptPlayer>(std::move(parsed.script));
    }

    engine_ = std::make_unique<Engine>(EngineConfig{options_.contentRoot, options_.dataDir, options_.seed,
                                                    {std::make_shared<TerminalSink>(), capture_->sink}});
    capture_->sink->Watch(&engine_->time());
    // A long simulated frame is meant as it is: the cap must not shorten it.
    engine_->time().maximumDeltaTime = std::max(engine_->time().maximumDeltaTime, static_cast<float>(options_.frameTime));
    UiEvents::Install(*engine_);
    PhysicsWorld::Install(*engine_);  // presses on colliders, after the widgets' own
    // Locate asks in this order, so an object that the widgets can place never reaches the camera.
    AddScreenLocator(&UiEvents::ScreenPositionOf);
    AddScreenLocator(&Camera::ScreenPositionOf);
    InstallAssetLoaders(engine_->scenes().assets());
    // Simulated frames take about their real length while a download runs (the window undoes this).
    AdOverlay::Install(*engine_);  // what the ad networks and dialogs show, as widgets
    // The frame time in whole milliseconds, 16 for a frame of 1/60 s, and at least 1 so that very
    // short frames do not round to 0.
    WebRequests::Of(*engine_).SetPaceWhileBusyMs(std::max(1, static_cast<int>(options_.frameTime * 1000)));
    if (options_.setup) options_.setup(*engine_);
    for (const auto& option : options_.adOptions) {
        std::string error;
        if (!ServiceSettings::Of(*engine_).ApplyAdOption(option, error)) {
            std::cerr << error << "\n";
            return 2;
        }
    }

    KeyValueStore& store = engine_->store();
    // Values from the options overwrite stored ones of the same key, and they are saved, so they
    // go into the store's data like the game's own.
    for (const auto& [key, value] : options_.setInts) store.SetInt(key, value);
    for (const auto& [key, value] : options_.setStrings) store.SetString(key, value);
    store.Save();

    SceneService& scenes = engine_->scenes();
    std::string start = options_.scene;
    // With no scene named, the run starts at the first entry of the build list.
    if (start.empty()) {
        if (scenes.buildList().empty()) {
            engine_->log().Error((options_.contentRoot / "build.json").string() + ": the build list is empty");
            return 1;
        }
        start = scenes.buildList().front();
    }
    try {
        scenes.LoadSceneNow(start);
    } catch (const SceneLoadError& e) {
        // A failed scene load carries a list of errors, logged one per line; other engine errors
        // have a single message.
        for (const auto& line : e.errors()) engine_->log().Error(line);
        return 1;
    } catch (const EngineError& e) {
        engine_->log().Error(e.what());
        return 1;
    }
    return 0;
}

void HeadlessRunner::FeedScript(float frameSeconds) {
    if (!player_) return;
    const TimeState& t = engine_->time();
    // The script is told about the frame that is about to run, because the engine has not advanced
    // yet. With frameCount 10, unscaledTime 0.2 and a step of 0.02 it gets frame 11 and time 0.22.
    player_->BeforeFrame(
        t.frameCount + 1, t.unscaledTime + frameSeconds, engine_->input(),
        [this](std::string_view path) { return Locate(path); },
        [this](const std::string& message) { engine_->log().Error(message); });
}

// One frame for callers that drive the loop themselves, in the same order as Run: input first,
// then the engine, so a press takes effect in its own frame.
void HeadlessRunner::Step(float frameSeconds) {
    FeedScript(frameSeconds);
    engine_->Frame(frameSeconds);
}

bool HeadlessRunner::HasScript() const { return player_ != nullptr; }
// A run without a script counts as finished.
bool HeadlessRunner::ScriptFinished() const { return !player_ || player_->Finished(); }

int HeadlessRunner::Finish() {
    if (!options_.dump) return 0;
    std::ofstream out(*options_.dump);
    out << Dump().dump(2) << "\n";
    // One test after writing is enough for a failed open too, since the stream then stays in its
    // failed state and ignores the output.
    if (!out) {
        std::cerr << "cannot write the dump to " << options_.dump->string() << "\n";
        return 1;
    }
    return 0;
}

int HeadlessRunner::Run() {
    if (const int started = Start(); started != 0) return started;
    const auto budget = FrameBudget(HasScript());
    const auto frameTime = static_cast<float>(options_.frameTime);
    // -1 means the script is still running; from then on it counts the frames left.
    std::int64_t afterScript = -1;
    for (std::int64_t i = 0; i < budget; ++i) {
        FeedScript(frameTime);
        // Only a run with no given length stops early. At a frame time of 0.02 the count starts at
        // 100 when the script is first seen finished, so 100 more frames run, the current one
        // included, before it reaches 0 and the loop ends.
        if (player_ && !options_.frames && !options_.seconds && player_->Finished()) {
            if (afterScript < 0) afterScript = static_cast<std::int64_t>(kAfterScriptSeconds / options_.frameTime);
            if (afterScript-- == 0) break;
        }
        engine_->Frame(frameTime);
        // Checked after the frame, so the frame that asked to quit is complete, and the dump is
        // still written.
        if (engine_->quitRequested()) break;
    }
    return Finish();
}

// Needs an engine, so Start must have built one. The lists are written even when they are empty;
// "player" and "camera" appear only when there is one.
json HeadlessRunner::Dump() const {
    json dump = json::object();
    World& world = engine_->world();
    json scenes = json::array();
    // The active scene is named first, and the loop below skips it so that it is not listed twice.
    if (Scene* active = world.activeScene()) scenes.push_back(active->name());
    for (Scene* s : world.scenes())
        if (s != world.activeScene()) scenes.push_back(s->name());
    dump["scenes"] = scenes;
    dump["time"] = engine_->time().unscaledTime;

    DumpLists lists;
    std::vector<Scene*> all = world.scenes();
    // Objects in the kept scene are dumped as well, after those of the other scenes.
    all.push_back(&world.keptScene());
    for (Scene* s : all)
        for (Object* root : s->GetRootGameObjects()) DumpObject(*root, "", lists);
    dump["active_objects"] = lists.active;
    dump["texts"] = lists.texts;
    dump["sounds"] = lists.sounds;

    json store = json::object();
    for (const StoreEntry& e : engine_->store().Entries()) {
        // Any entry that is not an integer is written from its string value.
        if (e.kind == StoreValueKind::Int) store[e.key] = e.intValue;
        else store[e.key] = e.stringValue;
    }
    dump["store"] = store;

    json log = json::array();
    for (const auto& [line, time] : capture_->sink->Entries())
        log.push_back({{"level", std::string(ToString(line.level))}, {"text", line.text}, {"time", time}});
    dump["log"] = log;

    json requests = json::array();
    // The service may be absent, in which case the list of requests stays empty.
    if (const auto* recorded = engine_->FindService<RequestLog>())
        for (const ServiceRequest& r : recorded->requests())
            requests.push_back({{"service", r.service}, {"name", r.name}, {"detail", r.detail}});
    dump["requests"] = requests;

    // The player character: where it stands, how it moves, what its animator plays.
    if (const Object* player = world.FindWithTag("Player")) {
        const Transform& t = player->transform();
        const Vector3 p = t.position();
        const Vector3 e = EulerAngles(t.rotation());
        // A braced list of pairs that start with a string becomes a JSON object, and the three
        // plain numbers become an array.
        json entry = {{"object", player->name()}, {"position", {p.x, p.y, p.z}}, {"rotation", {e.x, e.y, e.z}}};
        // Velocity and animator state are added only when the player object itself has the
        // component; its children are not searched.
        if (const Rigidbody* body = player->GetComponent<Rigidbody>())
            entry["velocity"] = {body->velocity.x, body->velocity.y, body->velocity.z};
        if (const Animator* animator = player->GetComponent<Animator>())
            entry["animatorState"] = animator->GetCurrentAnimatorStateInfo(0).name;
        dump["player"] = entry;
    }

    if (const Camera* camera = Camera::main()) {
        const Transform& t = camera->transform();
        const Vector3 p = t.position();
        const Vector3 e = EulerAngles(t.rotation());
        dump["camera"] = {{"object", camera->gameObject().name()},
                          {"position", {p.x, p.y, p.z}},
                          {"rotation", {e.x, e.y, e.z}},
                          {"fieldOfView", camera->fieldOfView}};
    }
    return dump;
}

}  // namespace engine
