#include "platform/core/scene_service.h"

#include <fstream>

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
constexpr float kBuiltProgress = 0.9f;

// Scene names become file names: only plain names are accepted.
bool IsPlainSceneName(const std::string& name) {
    return !name.empty() && name.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_- ") ==
                                std::string::npos;
}

std::vector<std::string> ReadBuildList(const std::filesystem::path& file, Log& log) {
    std::ifstream in(file);
    if (!in) return {};
    std::vector<std::string> names;
    try {
        names = nlohmann::json::parse(in).at("scenes").get<std::vector<std::string>>();
    } catch (const std::exception& e) {
        log.Error(file.string() + ": the build list must be {\"scenes\": [names...]}: " + e.what());
        return {};
    }
    std::erase_if(names, [&](const std::string& name) {
        if (IsPlainSceneName(name)) return false;
        log.Error(file.string() + ": scene name '" + name + "' is not a plain name (letters, digits, '_', '-', ' ')");
        return true;
    });
    return names;
}
}  // namespace

struct SceneService::Pending {
    std::string name;
    LoadSceneMode mode = LoadSceneMode::Single;
    std::unique_ptr<SceneBuilder> builder;
    std::shared_ptr<AsyncOperation> operation;  // nullptr for a load at the end of the frame
};

SceneService::SceneService(Engine& engine, World& world)
    : engine_(engine),
      world_(world),
      assets_(engine.config().contentRoot),
      templates_(std::make_unique<TemplateCache>(engine.config().contentRoot / "templates")) {
    if (!engine.config().contentRoot.empty())
        buildList_ = ReadBuildList(engine.config().contentRoot / "build.json", engine.log());
}

SceneService::~SceneService() = default;

bool SceneService::InBuild(std::string_view name) const {
    return std::find(buildList_.begin(), buildList_.end(), name) != buildList_.end();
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

void SceneService::LoadScene(const std::string& name, LoadSceneMode mode) {
    if (RefuseOutsideBuild(name)) return;
    auto p = std::make_unique<Pending>();
    p->name = name;
    p->mode = mode;
    pending_.push_back(std::move(p));
}

std::shared_ptr<AsyncOperation> SceneService::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
    if (RefuseOutsideBuild(name)) return nullptr;
    auto p = std::make_unique<Pending>();
    p->name = name;
    p->mode = mode;
    p->builder = std::make_unique<SceneBuilder>(ScenePath(name), assets_, *templates_);
    p->operation = std::make_shared<AsyncOperation>();
    p->operation->sceneName_ = name;
    auto operation = p->operation;
    pending_.push_back(std::move(p));
    return operation;
}

Scene& SceneService::LoadSceneNow(const std::string& name, LoadSceneMode mode) {
    if (!InBuild(name)) throw EngineError("scene '" + name + "' is not in the build list");
    SceneBuilder builder(ScenePath(name), assets_, *templates_);
    builder.Step(0);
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
        if (p->builder->Finished()) p->operation->progress_ = kBuiltProgress;
    }
}

void SceneService::EndOfFrame() {
    // Loads requested while activating (a scene whose objects load another) wait for the next frame.
    auto pending = std::move(pending_);
    pending_.clear();
    for (auto& p : pending) {
        if (!p->operation) {
            SceneBuilder builder(ScenePath(p->name), assets_, *templates_);
            builder.Step(0);
            if (builder.Failed()) {
                for (const auto& e : builder.errors()) engine_.log().Error(e);
                continue;
            }
            Activate(p->name, builder.TakeRoots(), p->mode);
            continue;
        }
        AsyncOperation& op = *p->operation;
        if (p->builder->Finished() && p->builder->Failed()) {
            for (const auto& e : p->builder->errors()) engine_.log().Error(e);
            op.failed_ = true;
            op.done_ = true;
            continue;
        }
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
