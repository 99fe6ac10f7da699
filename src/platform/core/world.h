#pragma once
// The loaded scenes and everything alive in them: the lifecycle of objects and
// components, the per-frame dispatch lists, destroys and look-ups.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/live_registers.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"

namespace engine {

class Log;

// The live components of one type class, as T (T derives from Component).
template <class T>
class LiveView {
public:
    explicit LiveView(const std::vector<Component*>& list) : list_(&list) {}
    class iterator {
    public:
        explicit iterator(std::vector<Component*>::const_iterator at) : at_(at) {}
        T* operator*() const { return static_cast<T*>(*at_); }
        iterator& operator++() {
            ++at_;
            return *this;
        }
        bool operator!=(const iterator& other) const { return at_ != other.at_; }

    private:
        std::vector<Component*>::const_iterator at_;
    };
    iterator begin() const { return iterator(list_->begin()); }
    iterator end() const { return iterator(list_->end()); }
    std::size_t size() const { return list_->size(); }
    bool empty() const { return list_->empty(); }
    T* operator[](std::size_t i) const { return static_cast<T*>((*list_)[i]); }

private:
    const std::vector<Component*>* list_;
};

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
    // Live components (enabled, on an object active in the hierarchy) of T and
    // its subclasses, in no order. The list is kept by enable and disable: it
    // changes under callbacks, so copy it to handles before calling game code.
    template <class T>
    LiveView<T> Live() {
        return LiveView<T>(RegisterOf(TypeClasses::Of<T>()).live);
    }
    // The same, in hierarchy order (depth first, a component's index on its
    // object last); rebuilt only when the list or the hierarchy changed.
    template <class T>
    LiveView<T> LiveInHierarchyOrder() {
        return LiveView<T>(Ordered(RegisterOf(TypeClasses::Of<T>())));
    }
    // Bumped by every change of the list of `T`.
    template <class T>
    std::uint64_t LiveVersion() {
        return RegisterOf(TypeClasses::Of<T>()).version;
    }
    // A type test by the registry's type id (the first test of a type pays a dynamic_cast).
    template <class T>
    static bool Is(const Component& c) {
        return TypeClasses::Matches(TypeClasses::Of<T>(), c);
    }
    template <class T>
    static T* As(Component& c) {
        return Is<T>(c) ? static_cast<T*>(&c) : nullptr;
    }
    template <class T>
    static const T* As(const Component& c) {
        return Is<T>(c) ? static_cast<const T*>(&c) : nullptr;
    }
    // Calls `listener` each time a T joins (true) or leaves (false) the live list.
    template <class T>
    void OnLiveChanged(std::function<void(T&, bool live)> listener) {
        RegisterOf(TypeClasses::Of<T>()).listeners.push_back(
            [l = std::move(listener)](Component& c, bool live) { l(static_cast<T&>(c), live); });
    }
    // Transforms whose pose changed since the last call (their children moved
    // with them), kept only while tracking is on (the physics broad phase).
    void TrackMoves(bool on) { trackMoves_ = on; }
    void NoteMoved(Transform& t);
    std::vector<Handle<Transform>> TakeMoved();

    // Bumped when objects change places in the hierarchy (re-parented, moved among their siblings,
    // kept across loads). Adding and destroying objects leave the order of the others as it was.
    std::uint64_t hierarchyVersion() const { return hierarchyVersion_; }
    void NoteHierarchyChanged() { ++hierarchyVersion_; }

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
    LiveRegisters::Register& RegisterOf(std::size_t typeClass);
    const std::vector<Component*>& Ordered(LiveRegisters::Register& r);
    // Depth-first position: scene, then sibling indices from the root, then the component's index.
    std::vector<std::size_t> HierarchyKey(const Component& c,
                                          std::unordered_map<const Object*, std::size_t>& rootIndex) const;

    Log& log_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    std::unique_ptr<Scene> kept_;
    Scene* active_ = nullptr;
    LiveRegisters registers_;
    std::uint64_t hierarchyVersion_ = 1;
    bool trackMoves_ = false;
    std::vector<Handle<Transform>> moved_;
    std::vector<Component*> lists_[kHookCount];
    bool listDirty_[kHookCount] = {};
    std::vector<Handle<Object>> pendingObjectDestroys_;
    std::vector<Handle<Component>> pendingComponentDestroys_;
};

}  // namespace engine
