#pragma once
// The loaded scenes and everything alive in them: the lifecycle of objects and
// components, the per-frame dispatch lists, destroys and look-ups.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/scene.h"

namespace engine {

class Log;

class World {
public:
    explicit World(Log& log);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // Destroys every scene, the kept objects included (engine shutdown).
    void Clear();

    // Scenes. The active scene receives objects created at run time.
    Scene& CreateScene(std::string name);
    void UnloadScene(Scene& scene);
    Scene* activeScene() const { return active_; }
    void SetActiveScene(Scene& scene) { active_ = &scene; }
    Scene* FindScene(std::string_view name) const;
    // Loaded scenes in load order, without the scene of objects kept across loads.
    std::vector<Scene*> scenes() const;
    // Holds the objects kept across scene loads; created on first use.
    Scene& keptScene();

    // Puts a detached root object into a scene; its lifecycle starts if it is active.
    Object& AddRoot(Scene& scene, std::unique_ptr<Object> root);
    // Puts all roots in first, then starts their lifecycles, so look-ups made
    // while the first objects wake already see the whole scene.
    void AddRoots(Scene& scene, std::vector<std::unique_ptr<Object>> roots);
    void DontDestroyOnLoad(Object& object);

    // Deferred to the end of the frame.
    void Destroy(Object& object);
    void Destroy(Component& component);
    void DestroyImmediate(Object& object);
    void DestroyImmediate(Component& component);

    // Look-ups over loaded scenes.
    Object* Find(std::string_view name) const;  // active objects only
    Object* FindWithTag(std::string_view tag) const;
    std::vector<Object*> FindGameObjectsWithTag(std::string_view tag) const;
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        T* found = nullptr;
        ForEachObject(
            [&](Object& o) {
                if (!found) found = o.GetComponent<T>();
            },
            !includeInactive);
        return found;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> found;
        ForEachObject(
            [&](Object& o) {
                for (T* t : o.GetComponents<T>()) found.push_back(t);
            },
            !includeInactive);
        return found;
    }
    // Every object of every loaded scene (kept scene included), depth first;
    // with activeOnly, inactive objects and everything under them are skipped.
    void ForEachObject(const std::function<void(Object&)>& visit, bool activeOnly = false) const;

    // Frame steps, called by the engine.
    void RunStarts();
    void RunUpdates();
    void RunFixedUpdates();
    void RunLateUpdates();
    void FlushDestroys();

    // Runs one engine callback of `component`; an error ends only this callback
    // and is logged naming the object and the component.
    template <class F>
    void Guarded(Component& component, const char* callback, F&& call) {
        try {
            call();
        } catch (const std::exception& e) {
            ReportCallbackError(component, callback, e.what());
        }
    }
    void ReportCallbackError(const Component& component, const char* callback, const char* what);

    // Lifecycle entry points used by objects and components.
    void OnActiveChanged(Object& object);
    void OnEnabledChanged(Component& component);
    void OnReparented(Object& object);
    void OnComponentAdded(Component& component);

private:
    enum Hook { kUpdate, kFixedUpdate, kLateUpdate, kStart, kHookCount };

    void Activate(Object& object);
    void Deactivate(Object& object, bool stopRoutines);
    void WakeAndEnable(Component& component);
    void Enable(Component& component);
    void Disable(Component& component);
    void Listen(Component& component, Hook hook);
    void Unlisten(Component& component, Hook hook);
    void RunList(Hook hook, void (*call)(Component&), unsigned char bit);
    void Compact(Hook hook);
    void MarkDestroyed(Object& object);
    void DestroyNow(Object& object);
    void EndLifecycle(Object& object);  // OnDisable and OnDestroy of the subtree, nothing freed
    void DestroyComponentNow(Component& component);
    void CallOnDestroy(Object& object);
    void SetInWorld(Object& object, bool inWorld);

    Log& log_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    std::unique_ptr<Scene> kept_;
    Scene* active_ = nullptr;
    std::vector<Component*> lists_[kHookCount];
    bool listDirty_[kHookCount] = {};
    std::vector<Handle<Object>> pendingObjectDestroys_;
    std::vector<Handle<Component>> pendingComponentDestroys_;
};

}  // namespace engine
