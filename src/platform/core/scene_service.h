#pragma once
// Scene management: the build list, synchronous and background loads in single
// or additive mode, the active scene, and objects kept across loads.
//
// content/build.json: {"scenes": [names...], "aliases": {"Other Name": "Scene"}}.
// An alias is a second name for a scene of the list: loading it loads that
// scene, which keeps its own name once loaded.

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/asset.h"
#include "platform/core/scene.h"

namespace engine {

class Engine;
class SceneBuilder;
class TemplateCache;
class World;

enum class LoadSceneMode { Single, Additive };

// A background load. Progress climbs to 0.9 while the scene is built inactive,
// holds at 0.9 while activation is not allowed, then the scene activates and
// the operation is done (progress 1).
class AsyncOperation {
public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool allowSceneActivation = true;
    const std::string& sceneName() const { return sceneName_; }
    bool failed() const { return failed_; }

private:
    friend class SceneService;
    std::string sceneName_;
    float progress_ = 0;
    bool done_ = false;
    bool failed_ = false;
};

class SceneService {
public:
    SceneService(Engine& engine, World& world);
    ~SceneService();
    SceneService(const SceneService&) = delete;
    SceneService& operator=(const SceneService&) = delete;

    // The scenes the game knows, in order. Read from content/build.json when present.
    void SetBuildList(std::vector<std::string> names) { buildList_ = std::move(names); }
    const std::vector<std::string>& buildList() const { return buildList_; }
    // A scene name or an alias of one.
    bool InBuild(std::string_view name) const;
    const std::map<std::string, std::string, std::less<>>& aliases() const { return aliases_; }

    // Loads at the end of this frame. A name outside the build is refused with an error.
    void LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    // Builds over the next frames; nullptr (and an error on the log) for a name outside the build.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    // Loads right away, outside the frame (start-up, tools, tests). Throws SceneLoadError on a bad file.
    Scene& LoadSceneNow(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    void UnloadScene(Scene& scene);

    // The progress (0 to 1) of the background load in flight, the one started
    // first when there are several; nothing while none is.
    std::optional<float> BackgroundProgress() const;

    Scene* GetActiveScene() const;
    void SetActiveScene(Scene& scene);

    AssetStore& assets() { return assets_; }
    TemplateCache& templates() { return *templates_; }
    std::filesystem::path ScenePath(std::string_view name) const;

    // Frame steps, called by the engine.
    void AdvanceBackgroundLoads();  // each frame: build a slice of every background load
    void EndOfFrame();              // pending loads and activations

private:
    struct Pending;
    void Activate(const std::string& name, std::vector<std::unique_ptr<Object>> roots, LoadSceneMode mode);
    bool RefuseOutsideBuild(const std::string& name) const;
    // The scene an alias stands for; any other name as it is.
    const std::string& SceneFor(const std::string& name) const;

    Engine& engine_;
    World& world_;
    AssetStore assets_;
    std::unique_ptr<TemplateCache> templates_;
    std::vector<std::string> buildList_;
    std::map<std::string, std::string, std::less<>> aliases_;
    std::vector<std::unique_ptr<Pending>> pending_;
};

// Static facade for game code.
struct SceneManager {
    static void LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name,
                                                          LoadSceneMode mode = LoadSceneMode::Single);
    static Scene* GetActiveScene();
    static void SetActiveScene(Scene& scene);
};

}  // namespace engine
