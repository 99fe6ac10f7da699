/*
 * Turns requests for scenes by name into objects in the world. LoadScene and LoadSceneAsync check
 * the name against the build list, swap an alias for its scene and queue a Pending entry. A
 * background entry carries its own builder, which AdvanceBackgroundLoads feeds slice by slice,
 * while a plain entry is built whole in EndOfFrame. Both kinds reach the world through Activate,
 * called from EndOfFrame, and LoadSceneNow does the same work at once without the queue.
 * SceneManager forwards to the service of the current engine.
 */
#include "platform/core/scene_service.h"

#include <fstream>
#include <map>

#include <nlohmann/json.hpp>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/scene_builder.h"
#include "platform/core/world.h"

namespace engine {

namespace {
// Objects built per frame by a background load; a scene of a few hundred
// objects takes several frames, which is what loading screens expect.
constexpr std::size_t kObjectsPerFrame = 64;
// Share of the progress given to building: a half-built scene reads 0.45, and the step from 0.9 to
// 1 comes only with activation.
constexpr float kBuiltProgress = 0.9f;

// Scene names become file names: only plain names are accepted.
bool IsPlainSceneName(const std::string& name) {
    // The set holds no '.', '/' or '\', so a name such as "../menu" is refused and a listed name
    // stays a single file name in ScenePath.
    return !name.empty() && name.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_- ") ==
                                std::string::npos;
}

struct BuildList {
    std::vector<std::string> scenes;
    std::map<std::string, std::string, std::less<>> aliases;
};

// An alias must be a plain name, not a scene of its own, and stand for a scene of the list.
void ReadAliases(const nlohmann::json& aliases, const std::filesystem::path& file, BuildList& list, Log& log) {
    if (!aliases.is_object()) {
        log.Error(file.string() + ": \"aliases\" must be {\"Alias\": \"Scene\", ...}");
        return;
    }
    // A refused alias is logged and skipped; the ones after it are still read.
    for (const auto& [alias, target] : aliases.items()) {
        const auto refuse = [&, &alias = alias](const std::string& why) {
            log.Error(file.string() + ": alias '" + alias + "' " + why);
        };
        // The type is tested first because get<std::string>() further down throws on a value that
        // is not a string.
        if (!target.is_string()) refuse("must name a scene as a string");
        else if (!IsPlainSceneName(alias)) refuse("is not a plain name (letters, digits, '_', '-', ' ')");
        else if (std::find(list.scenes.begin(), list.scenes.end(), alias) != list.scenes.end())
            refuse("is already the name of a scene");
        else if (std::find(list.scenes.begin(), list.scenes.end(), target.get<std::string>()) == list.scenes.end())
            refuse("stands for '" + target.get<std::string>() + "', which is not a scene of the list");
        else list.aliases.emplace(alias, target.get<std::string>());
    }
}

// A file that cannot be opened gives an empty list without an error; one that is malformed gives
// an empty list and a log entry.
BuildList ReadBuildList(const std::filesystem::path& file, Log& log) {
    std::ifstream in(file);
    if (!in) return {};
    BuildList list;
    nlohmann::json json;
    // Bad JSON, a missing "scenes" key and an entry that is not a string all throw and end in the
    // same handler, so one entry of the wrong type drops the whole list.
    try {
        json = nlohmann::json::parse(in);
        list.scenes = json.at("scenes").get<std::vector<std::string>>();
    } catch (const std::exception& e) {
        log.Error(file.string() + ": the build list must be {\"scenes\": [names...]}: " + e.what());
        return {};
    }
    // Names of the right type but with other characters are dropped one by one. This runs before
    // the aliases are read, so an alias for a dropped scene is refused too.
    std::erase_if(list.scenes, [&](const std::string& name) {
        if (IsPlainSceneName(name)) return false;
        log.Error(file.string() + ": scene name '" + name + "' is not a plain name (letters, digits, '_', '-', ' ')");
        return true;
    });
    if (json.contains("aliases")) ReadAliases(json["aliases"], file, list, log);
    return list;
}
}  // namespace

struct SceneService::Pending {
    std::string name;
    LoadSceneMode mode = LoadSceneMode::Single;
    std::unique_ptr<SceneBuilder> builder;
    std::shared_ptr<AsyncOperation> operation;  // nullptr for a load at the end of the frame
};

std::optional<float> SceneService::BackgroundProgress() const {
    for (const auto& pending : pending_)
        if (pending->operation && !pending->operation->isDone()) return pending->operation->progress();
    return std::nullopt;
}

SceneService::SceneService(Engine& engine, World& world)
    : engine_(engine),
      world_(world),
      assets_(engine.config().contentRoot),
      templates_(std::make_unique<TemplateCache>(engine.config().contentRoot / "templates")) {
    if (engine.config().contentRoot.empty()) return;
    BuildList list = ReadBuildList(engine.config().contentRoot / "build.json", engine.log());
    buildList_ = std::move(list.scenes);
    aliases_ = std::move(list.aliases);
}

// Defaulted here rather than in the header, because destroying pending_ needs the full definition
// of Pending.
SceneService::~SceneService() = default;

bool SceneService::InBuild(std::string_view name) const {
    return std::find(buildList_.begin(), buildList_.end(), name) != buildList_.end() || aliases_.contains(name);
}

// The result refers either to the argument or to the stored alias target, so the argument must
// outlive it. One lookup is enough: ReadAliases accepts only scenes of the list as targets, not
// other aliases.
const std::string& SceneService::SceneFor(const std::string& name) const {
    const auto alias = aliases_.find(name);
    return alias == aliases_.end() ? name : alias->second;
}

bool SceneService::RefuseOutsideBuild(const std::string& name) const {
    if (InBuild(name)) return false;
    engine_.log().Error("Scene '" + name +
                        "' couldn't be loaded because it has not been added to the build list or the content "
                        "folder has no such scene");
    return true;
}

std::filesystem::path SceneService::ScenePath(std::string_view name) const {
    return engine_.config().contentRoot / "scenes" / (std::string(name) + ".json");
}

// Only queues the request. The scene file is built in EndOfFrame, so errors in its content appear
// on the log then, not here.
void SceneService::LoadScene(const std::string& name, LoadSceneMode mode) {
    if (RefuseOutsideBuild(name)) return;
    auto p = std::make_unique<Pending>();
    p->name = SceneFor(name);
    p->mode = mode;
    pending_.push_back(std::move(p));
}

std::shared_ptr<AsyncOperation> SceneService::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
    if (RefuseOutsideBuild(name)) return nullptr;
    auto p = std::make_unique<Pending>();
    p->name = SceneFor(name);
    p->mode = mode;
    p->builder = std::make_unique<SceneBuilder>(ScenePath(p->name), assets_, *templates_);
    p->operation = std::make_shared<AsyncOperation>();
    p->operation->sceneName_ = p->name;
    // Copied before p moves into the queue; the caller and the queue then share one operation.
    auto operation = p->operation;
    pending_.push_back(std::move(p));
    return operation;
}

Scene& SceneService::LoadSceneNow(const std::string& requested, LoadSceneMode mode) {
    if (!InBuild(requested)) throw EngineError("scene '" + requested + "' is not in the build list");
    const std::string& name = SceneFor(requested);
    SceneBuilder builder(ScenePath(name), assets_, *templates_);
    builder.Step(0);
    // Checked before Activate, so a bad file throws while the scenes already loaded are still in
    // place.
    if (builder.Failed()) throw SceneLoadError(builder.errors());
    Activate(name, builder.TakeRoots(), mode);
    return *world_.FindScene(name);
}

void SceneService::UnloadScene(Scene& scene) { world_.UnloadScene(scene); }

Scene* SceneService::GetActiveScene() const { return world_.activeScene(); }
void SceneService::SetActiveScene(Scene& scene) { world_.SetActiveScene(scene); }

void SceneService::AdvanceBackgroundLoads() {
    for (auto& p : pending_) {
        if (!p->operation || p->builder->Finished()) continue;
        p->builder->Step(kObjectsPerFrame);
        p->operation->progress_ = kBuiltProgress * p->builder->Progress();
        // Pins the value once building ends, whatever the builder reports, so a load waiting for
        // activation reads exactly 0.9.
        if (p->builder->Finished()) p->operation->progress_ = kBuiltProgress;
    }
}

void SceneService::EndOfFrame() {
    // Loads requested while activating (a scene whose objects load another) wait for the next frame.
    auto pending = std::move(pending_);
    // A moved-from vector has no guaranteed content; clearing it makes sure that loads requested
    // from here on start from an empty queue.
    pending_.clear();
    for (auto& p : pending) {
        if (!p->operation) {
            SceneBuilder builder(ScenePath(p->name), assets_, *templates_);
            builder.Step(0);
            // A failed load ends before Activate, so even in Single mode the current scenes stay
            // loaded.
            if (builder.Failed()) {
                for (const auto& e : builder.errors()) engine_.log().Error(e);
                continue;
            }
            Activate(p->name, builder.TakeRoots(), p->mode);
            continue;
        }
        AsyncOperation& op = *p->operation;
        // A failed background load also counts as done, with its progress left below 1. Code that
        // waits on isDone() has to look at failed() to tell the two endings apart.
        if (p->builder->Finished() && p->builder->Failed()) {
            for (const auto& e : p->builder->errors()) engine_.log().Error(e);
            op.failed_ = true;
            op.done_ = true;
            continue;
        }
        // Still building or held back by the caller: the entry returns to the queue and is looked
        // at again next frame.
        if (!p->builder->Finished() || !op.allowSceneActivation) {
            pending_.push_back(std::move(p));
            continue;
        }
        Activate(p->name, p->builder->TakeRoots(), p->mode);
        op.progress_ = 1.0f;
        op.done_ = true;
    }
}

void SceneService::Activate(const std::string& name, std::vector<std::unique_ptr<Object>> roots,
                            LoadSceneMode mode) {
    if (mode == LoadSceneMode::Single)
        for (Scene* s : world_.scenes()) world_.UnloadScene(*s);
    Scene& scene = world_.CreateScene(name);
    // Made active before the roots are added, so whatever runs while they are added already finds
    // this scene active. An additive load leaves the active scene alone.
    if (mode == LoadSceneMode::Single) world_.SetActiveScene(scene);
    world_.AddRoots(scene, std::move(roots));
}

void SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) {
    Engine::Current().scenes().LoadScene(name, mode);
}
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
    return Engine::Current().scenes().LoadSceneAsync(name, mode);
}
Scene* SceneManager::GetActiveScene() { return Engine::Current().scenes().GetActiveScene(); }
void SceneManager::SetActiveScene(Scene& scene) { Engine::Current().scenes().SetActiveScene(scene); }

}  // namespace engine
