/*
 * Drives objects and components through waking, enabling, per-frame calls and destruction.
 * Activate and Deactivate walk an object tree and pass each component to WakeAndEnable or Disable,
 * which keep the live registers and the hook lists in step. The Run functions then go through
 * those lists, and RunList skips components whose Start has not run, so RunStarts has to come
 * before the updates. Callbacks may change the tree or destroy objects at almost any point, which
 * is why walks hold handles, repeat their checks and set state flags before calling out. Destroy
 * only queues, and FlushDestroys does the freeing.
 */
#include "platform/core/world.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/routine.h"

namespace engine {

namespace {
// Indexed by Hook and tested against wants_: a value of 0b101 asks for Update and LateUpdate. The
// entry for kStart is 0 because Start is listed according to started_ instead.
constexpr unsigned char kHookBit[] = {0b001, 0b010, 0b100, 0};

// Takes a snapshot, so callbacks can add, move or destroy children while the caller loops; a
// handle to a freed child yields null.
std::vector<Handle<Object>> ChildHandles(const Object& o) {
    std::vector<Handle<Object>> children;
    const Transform& t = o.transform();
    children.reserve(t.childCount());
    for (std::size_t i = 0; i < t.childCount(); ++i) children.emplace_back(&t.GetChild(i).gameObject());
    return children;
}

// A root has no parent to hold it back and counts as having an active one.
bool ParentActive(const Object& o) {
    const Transform* p = o.transform().parent();
    return p ? p->gameObject().activeInHierarchy() : true;
}
}  // namespace

World::World(Log& log) : log_(log) {}

// Clearing here lets the last callbacks run while the lists and registers still exist.
World::~World() { Clear(); }

// UnloadScene removes the scene from the list, which is what ends the loop. Kept objects go last,
// after the objects of ordinary scenes.
void World::Clear() {
    while (!scenes_.empty()) UnloadScene(*scenes_.back());
    if (kept_) {
        for (Object* root : kept_->GetRootGameObjects()) DestroyNow(*root);
        kept_.reset();
    }
}

Scene& World::CreateScene(std::string name) {
    scenes_.push_back(std::make_unique<Scene>(std::move(name)));
    if (!active_) active_ = scenes_.back().get();
    return *scenes_.back();
}

void World::UnloadScene(Scene& scene) {
    // Every root goes through its lifecycle first; then the scene lets go of all of them at once,
    // so unloading stays linear in the number of roots.
    std::vector<Handle<Object>> roots;
    for (Object* root : scene.GetRootGameObjects()) roots.emplace_back(root);
    for (const auto& h : roots)
        if (Object* o = h.get()) EndLifecycle(*o);
    // The roots are moved out before they are freed, so destructors that look at the scene find an
    // empty root list.
    auto dying = std::move(scene.roots_);
    scene.roots_.clear();
    dying.clear();
    scene.loaded_ = false;
    auto it = std::find_if(scenes_.begin(), scenes_.end(), [&](const auto& s) { return s.get() == &scene; });
    if (it == scenes_.end()) return;
    // Holds the scene until the function returns, since the caller's reference is still needed to
    // see whether it was the active one. If it was, the first remaining scene takes over, or none.
    auto owned = std::move(*it);
    scenes_.erase(it);
    if (active_ == &scene) active_ = scenes_.empty() ? nullptr : scenes_.front().get();
}

Scene* World::FindScene(std::string_view name) const {
    for (const auto& s : scenes_)
        if (s->name() == name) return s.get();
    return nullptr;
}

std::vector<Scene*> World::scenes() const {
    std::vector<Scene*> out;
    for (const auto& s : scenes_) out.push_back(s.get());
    return out;
}

Scene& World::keptScene() {
    if (!kept_) kept_ = std::make_unique<Scene>("DontDestroyOnLoad");
    return *kept_;
}

// The scene and the in-world flag are set before Activate, which does nothing for an object
// outside the world.
Object& World::AddRoot(Scene& scene, std::unique_ptr<Object> root) {
    Object& ref = *root;
    root->rootScene_ = &scene;
    scene.roots_.push_back(std::move(root));
    SetInWorld(ref, true);
    if (ref.activeSelf_) Activate(ref);
    return ref;
}

void World::AddRoots(Scene& scene, std::vector<std::unique_ptr<Object>> roots) {
    std::vector<Handle<Object>> added;
    added.reserve(roots.size());
    // Grown once for a whole scene load, still geometrically for many small additions.
    const std::size_t needed = scene.roots_.size() + roots.size();
    // With 100 roots in a capacity of 100, adding one needs 101 and reserves 200, while adding 500
    // reserves 600 at once.
    if (needed > scene.roots_.capacity()) scene.roots_.reserve(std::max(needed, 2 * scene.roots_.capacity()));
    for (auto& root : roots) {
        added.emplace_back(root.get());
        root->rootScene_ = &scene;
        SetInWorld(*root, true);
        scene.roots_.push_back(std::move(root));
    }
    // Callbacks of earlier roots may have destroyed, switched off or re-parented this one, so
    // everything is checked again before it is activated.
    for (const auto& h : added)
        if (Object* o = h.get(); o && o->activeSelf_ && o->transform().parent() == nullptr) Activate(*o);
}

// Moves the whole tree that the object belongs to, by its root. A root in no scene or already kept
// is left alone. No lifecycle callbacks run, as the tree never leaves the world.
void World::DontDestroyOnLoad(Object& object) {
    Object& root = object.transform().root().gameObject();
    Scene* from = root.rootScene_;
    Scene& kept = keptScene();
    if (!from || from == &kept) return;
    auto& roots = from->roots_;
    auto it = std::find_if(roots.begin(), roots.end(), [&](const auto& o) { return o.get() == &root; });
    if (it == roots.end()) return;
    // The scene is part of the sort key, so cached hierarchy orders are now out of date.
    NoteHierarchyChanged();
    auto owned = std::move(*it);
    roots.erase(it);
    owned->rootScene_ = &kept;
    kept.roots_.push_back(std::move(owned));
}

void World::SetInWorld(Object& object, bool inWorld) {
    object.inWorld_ = inWorld;
    for (std::size_t i = 0; i < object.transform().childCount(); ++i)
        SetInWorld(object.transform().GetChild(i).gameObject(), inWorld);
}

// ---- lifecycle ----

void World::Activate(Object& o) {
    if (o.lifecycleActive_ || !o.inWorld_) return;
    // Set before any component wakes, because WakeAndEnable enables a component only on an object
    // with this flag; it also stops a nested Activate from starting over.
    o.lifecycleActive_ = true;
    const Handle<Object> self(&o);  // a component may destroy its own object while created
    // The size is read on each turn to include components added by a callback. Those were already
    // woken by OnComponentAdded, and waking them again has no effect.
    for (std::size_t i = 0; self && i < o.components_.size(); ++i) {
        if (!o.lifecycleActive_) return;  // a component switched its own object off while created
        WakeAndEnable(*o.components_[i]);
    }
    if (!self) return;
    for (const Handle<Object>& child : ChildHandles(o)) {
        if (!o.lifecycleActive_) return;
        Object* c = child.get();
        // A child may have been destroyed, switched off or moved elsewhere since the snapshot was
        // taken.
        if (c && c->activeSelf_ && c->transform().parent() == &o.transform()) Activate(*c);
    }
}

void World::Deactivate(Object& o, bool stopRoutines) {
    if (!o.lifecycleActive_) return;
    // Cleared first, so changes to enabled_ made inside OnDisable are ignored by OnEnabledChanged
    // and a nested call returns at once.
    o.lifecycleActive_ = false;
    Scheduler& scheduler = Engine::Current().scheduler();
    for (std::size_t i = 0; i < o.components_.size(); ++i) {
        Component& c = *o.components_[i];
        Disable(c);
        if (stopRoutines) scheduler.StopAll(c);
    }
    for (const Handle<Object>& child : ChildHandles(o))
        if (Object* c = child.get()) Deactivate(*c, stopRoutines);
}

// Awake runs once, even for a component that is not enabled; OnEnable waits until it is.
void World::WakeAndEnable(Component& c) {
    if (c.destroyed_) return;
    const Handle<Component> alive(&c);
    if (!c.awoken_) {
        // Set before the call, so an Awake that throws or triggers another activation is not run
        // twice.
        c.awoken_ = true;
        Guarded(c, "Awake", [&] { c.Awake(); });
        if (!alive) return;
    }
    // Awake may have disabled the component, switched off its object or asked for destruction, so
    // the state is read again.
    if (c.enabled_ && c.object_->lifecycleActive_ && !c.destroyed_) Enable(c);
}

void World::Enable(Component& c) {
    if (c.live_) return;
    c.live_ = true;
    // Joining the registers comes before OnEnable, so the callback already finds its own component
    // among the live ones.
    registers_.Add(c);
    const Handle<Component> alive(&c);
    Guarded(c, "OnEnable", [&] { c.OnEnable(); });
    if (!alive || !c.live_) return;  // destroyed or disabled itself
    for (int hook = kUpdate; hook <= kLateUpdate; ++hook)
        if (c.wants_ & kHookBit[hook]) Listen(c, static_cast<Hook>(hook));
    // A component disabled before its Start is listed again on the next enable; once started_ is
    // set, it is not.
    if (!c.started_) Listen(c, kStart);
}

// The component leaves the registers and hook lists before OnDisable runs, so the callback sees
// itself as gone. A Start still waiting is dropped too.
void World::Disable(Component& c) {
    if (!c.live_) return;
    c.live_ = false;
    registers_.Remove(c);
    for (int hook = 0; hook < kHookCount; ++hook) Unlisten(c, static_cast<Hook>(hook));
    Guarded(c, "OnDisable", [&] { c.OnDisable(); });
}

// listIndex_ holds the component's slot in the list, or a negative number when it is not listed.
// That prevents double entries and lets Unlisten work without a search.
void World::Listen(Component& c, Hook hook) {
    if (c.listIndex_[hook] >= 0) return;
    c.listIndex_[hook] = static_cast<int>(lists_[hook].size());
    lists_[hook].push_back(&c);
}

void World::Unlisten(Component& c, Hook hook) {
    const int index = c.listIndex_[hook];
    if (index < 0) return;
    // The slot is emptied rather than erased, so a pass in progress keeps its position and the
    // stored indices of the others stay right.
    lists_[hook][static_cast<std::size_t>(index)] = nullptr;
    c.listIndex_[hook] = -1;
    listDirty_[hook] = true;
}

void World::Compact(Hook hook) {
    if (!listDirty_[hook]) return;
    auto& list = lists_[hook];
    list.erase(std::remove(list.begin(), list.end(), nullptr), list.end());
    // Closing the gaps shifts entries: in [A, null, B], B moves from slot 2 to slot 1, and its
    // stored index must follow.
    for (std::size_t i = 0; i < list.size(); ++i) list[i]->listIndex_[hook] = static_cast<int>(i);
    listDirty_[hook] = false;
}

// An object switched on under an inactive parent stays inactive; it is started later, when the
// parent's Activate reaches it.
void World::OnActiveChanged(Object& o) {
    if (o.activeSelf_ && ParentActive(o)) Activate(o);
    else Deactivate(o, true);
}

// On an inactive object nothing happens now; Activate reads enabled_ when its turn comes.
void World::OnEnabledChanged(Component& c) {
    if (!c.object_->lifecycleActive_) return;
    if (c.enabled_) WakeAndEnable(c);
    else Disable(c);
}

void World::OnReparented(Object& o) {
    NoteHierarchyChanged();
    NoteMoved(o.transform());
    const Transform* p = o.transform().parent();
    // An object without a parent is in the world if a scene holds it as a root.
    const bool parentInWorld = p ? p->gameObject().inWorld_ : o.rootScene_ != nullptr;
    if (parentInWorld != o.inWorld_) {
        // When leaving, callbacks run while the subtree still counts as in the world; when
        // entering, the flag has to be set first or Activate below would refuse.
        if (!parentInWorld) Deactivate(o, true);
        SetInWorld(o, parentInWorld);
    }
    if (o.inWorld_ && o.activeSelf_ && ParentActive(o)) Activate(o);
    else Deactivate(o, true);
}

// On an inactive object the component waits for the object's own activation.
void World::OnComponentAdded(Component& c) {
    if (c.object_->lifecycleActive_) WakeAndEnable(c);
}

// ---- per-frame dispatch ----

void World::RunStarts() {
    // Components enabled by a Start get their own Start in this same pass.
    auto& list = lists_[kStart];
    for (std::size_t i = 0; i < list.size(); ++i) {
        Component* c = list[i];
        if (!c) continue;
        // Taken off the list and marked as started before the call, so a Start that throws is not
        // repeated and one that disables and re-enables its component does not queue it again.
        Unlisten(*c, kStart);
        c->started_ = true;
        Guarded(*c, "Start", [&] { c->Start(); });
    }
    // Each slot has been emptied by now, so the list can be dropped without fixing indices.
    list.clear();
    listDirty_[kStart] = false;
}

void World::RunList(Hook hook, void (*call)(Component&), unsigned char bit) {
    // Names exist for the three update hooks only, so this must not be called with kStart.
    static const char* const kNames[] = {"Update", "FixedUpdate", "LateUpdate"};
    auto& list = lists_[hook];
    const std::size_t count = list.size();  // components listed during the pass wait for the next one
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = list[i];
        // Skips slots emptied during the pass, and components enabled since the last RunStarts,
        // whose first update has to wait for their Start.
        if (!c || !c->started_) continue;
        Guarded(*c, kNames[hook], [&] { call(*c); });
        if (!(c->wants_ & bit) && list[i] == c) Unlisten(*c, hook);
    }
    // Gaps are closed after the loop, as doing so earlier would shift entries under the running
    // index.
    Compact(hook);
}

void World::RunUpdates() {
    RunList(kUpdate, [](Component& c) { c.Update(); }, kHookBit[kUpdate]);
}
void World::RunFixedUpdates() {
    RunList(kFixedUpdate, [](Component& c) { c.FixedUpdate(); }, kHookBit[kFixedUpdate]);
}
void World::RunLateUpdates() {
    RunList(kLateUpdate, [](Component& c) { c.LateUpdate(); }, kHookBit[kLateUpdate]);
}

// ---- destroying ----

void World::Destroy(Object& object) {
    // The flag is set at once though the object lives until the flush, so a second request is not
    // queued.
    if (object.destroyed_) return;
    object.destroyed_ = true;
    pendingObjectDestroys_.emplace_back(&object);
}

void World::Destroy(Component& component) {
    if (component.destroyed_) return;
    // Walks, look-ups and sort keys here all go through an object's transform, so it can go only
    // together with the object.
    if (&component == &component.gameObject().transform())
        throw EngineError("a transform cannot be destroyed; destroy its object instead");
    component.destroyed_ = true;
    pendingComponentDestroys_.emplace_back(&component);
}

void World::DestroyImmediate(Object& object) { DestroyNow(object); }

void World::DestroyImmediate(Component& component) {
    if (&component == &component.gameObject().transform())
        throw EngineError("a transform cannot be destroyed; destroy its object instead");
    DestroyComponentNow(component);
}

void World::FlushDestroys() {
    // Destroys requested by OnDestroy handlers run in the same flush.
    while (!pendingObjectDestroys_.empty() || !pendingComponentDestroys_.empty()) {
        // The queue is moved out before the loop, because handlers may add to it; the outer loop
        // picks up what they add. Components go before objects, and one freed twice over is caught
        // by its empty handle.
        auto components = std::move(pendingComponentDestroys_);
        pendingComponentDestroys_.clear();
        for (auto& h : components)
            if (Component* c = h.get()) DestroyComponentNow(*c);
        auto objects = std::move(pendingObjectDestroys_);
        pendingObjectDestroys_.clear();
        for (auto& h : objects)
            if (Object* o = h.get()) DestroyNow(*o);
    }
}

// Flags the whole subtree before the first OnDestroy, so handlers that call Destroy on any part of
// it have no effect.
void World::MarkDestroyed(Object& o) {
    o.destroyed_ = true;
    for (auto& c : o.components_) c->destroyed_ = true;
    for (std::size_t i = 0; i < o.transform().childCount(); ++i) MarkDestroyed(o.transform().GetChild(i).gameObject());
}

void World::CallOnDestroy(Object& o) {
    Scheduler& scheduler = Engine::Current().scheduler();
    for (std::size_t i = 0; i < o.components_.size(); ++i) {
        Component& c = *o.components_[i];
        scheduler.StopAll(c);
        // A component that never woke gets no OnDestroy, but its routines are stopped all the
        // same.
        if (c.awoken_) Guarded(c, "OnDestroy", [&] { c.OnDestroy(); });
    }
    for (const Handle<Object>& child : ChildHandles(o))
        if (Object* c = child.get()) CallOnDestroy(*c);
}

void World::EndLifecycle(Object& o) {
    // OnDisable comes first, while the objects are not yet flagged by this call.
    if (o.inWorld_ && o.lifecycleActive_) Deactivate(o, true);
    MarkDestroyed(o);
    CallOnDestroy(o);
}

void World::DestroyNow(Object& o) {
    const Handle<Object> alive(&o);
    EndLifecycle(o);
    if (!alive) return;  // an OnDestroy handler destroyed it already
    std::unique_ptr<Object> owned;
    if (Transform* p = o.transform().parent()) {
        // The object is taken out of its parent or scene before it is freed, so its destructor
        // runs when neither lists it any more. With no parent and no scene entry, nothing is freed
        // here.
        owned = p->DetachChild(o);
    } else if (Scene* s = o.rootScene_) {
        auto& roots = s->roots_;
        auto it = std::find_if(roots.begin(), roots.end(), [&](const auto& r) { return r.get() == &o; });
        if (it != roots.end()) {
            owned = std::move(*it);
            roots.erase(it);
        }
    }
    owned.reset();
}

void World::DestroyComponentNow(Component& c) {
    Disable(c);
    Engine::Current().scheduler().StopAll(c);
    c.destroyed_ = true;
    if (c.awoken_) Guarded(c, "OnDestroy", [&] { c.OnDestroy(); });
    auto& list = c.object_->components_;
    // Looked up after the callbacks, since they may have changed the component list. Erasing frees
    // the component, so nothing may use it afterwards.
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &c; });
    if (it != list.end()) list.erase(it);
}

// ---- registers ----

void World::NoteMoved(Transform& t) {
    // The flag keeps a transform that moves three times between two TakeMoved calls down to one
    // entry.
    if (!trackMoves_ || t.movedNoted_) return;
    t.movedNoted_ = true;
    moved_.emplace_back(&t);
}

std::vector<Handle<Transform>> World::TakeMoved() {
    std::vector<Handle<Transform>> taken = std::move(moved_);
    moved_.clear();
    // Resetting the flags lets the next move be noted again. Handles of freed transforms stay in
    // the result, so callers must check for null.
    for (const Handle<Transform>& h : taken)
        if (Transform* t = h.get()) t->movedNoted_ = false;
    return taken;
}

LiveRegisters::Register& World::RegisterOf(std::size_t typeClass) {
    if (registers_.Has(typeClass)) return registers_.Get(typeClass);
    // First asked for: everything already live joins once; from now on enable and disable keep it.
    LiveRegisters::Register& r = registers_.Create(typeClass);
    // Walking active objects is enough, because a live component sits on an object that is active
    // in the hierarchy.
    ForEachObject(
        [&](Object& o) {
            for (const auto& c : o.components_)
                if (c->live_ && TypeClasses::Matches(typeClass, *c)) registers_.AddTo(typeClass, *c);
        },
        true);
    return r;
}

const std::vector<Component*>& World::Ordered(LiveRegisters::Register& r) {
    // The cached order holds while neither the register nor the hierarchy has changed version and
    // the sizes agree.
    if (r.orderedVersion == r.version && r.orderedHierarchy == hierarchyVersion_ && r.ordered.size() == r.live.size())
        return r.ordered;
    // Shared by all keys of this rebuild, so the sibling index of each root is worked out once.
    std::unordered_map<const Object*, std::size_t> rootIndex;
    std::vector<std::pair<std::vector<std::size_t>, Component*>> keyed;
    keyed.reserve(r.live.size());
    for (Component* c : r.live) keyed.emplace_back(HierarchyKey(*c, rootIndex), c);
    std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    r.ordered.clear();
    for (const auto& [key, c] : keyed) r.ordered.push_back(c);
    r.orderedVersion = r.version;
    r.orderedHierarchy = hierarchyVersion_;
    return r.ordered;
}

// Read backwards: scene, root, child indices (each plus one), 0, component index, so an
// object's components come before its children.
std::vector<std::size_t> World::HierarchyKey(const Component& c,
                                             std::unordered_map<const Object*, std::size_t>& rootIndex) const {
    // For the component at index 2 of the second child of the first root in scene 0, the key
    // becomes {0, 1, 2, 0, 2}. A component on that object's first child starts with {0, 1, 2, 1},
    // so it sorts later: the 0 is smaller than any child index plus one.
    std::vector<std::size_t> key;
    const Object& o = c.gameObject();
    const auto& components = o.components_;
    key.push_back(static_cast<std::size_t>(
        std::find_if(components.begin(), components.end(), [&](const auto& p) { return p.get() == &c; }) -
        components.begin()));
    key.push_back(0);
    const Transform* t = &o.transform();
    for (; t->parent(); t = t->parent()) key.push_back(t->GetSiblingIndex() + 1);
    const Object& root = t->gameObject();
    auto [at, isNew] = rootIndex.try_emplace(&root, 0);
    if (isNew) at->second = t->GetSiblingIndex() + 1;
    key.push_back(at->second);
    std::size_t scene = 0;
    while (scene < scenes_.size() && scenes_[scene].get() != root.rootScene_) ++scene;
    key.push_back(scene);  // the kept scene comes last, as ForEachObject walks it
    std::reverse(key.begin(), key.end());
    return key;
}

// ---- look-ups ----

void World::ForEachObject(const std::function<void(Object&)>& visit, bool activeOnly) const {
    std::function<void(Object&)> walk = [&](Object& o) {
        // Returning here skips the children as well, so testing activeSelf on the way down amounts
        // to testing activity in the hierarchy.
        if (activeOnly && !o.activeSelf()) return;
        visit(o);
        for (std::size_t i = 0; i < o.transform().childCount(); ++i) walk(o.transform().GetChild(i).gameObject());
    };
    for (const auto& s : scenes_)
        for (const auto& r : s->roots_) walk(*r);
    if (kept_)
        for (const auto& r : kept_->roots_) walk(*r);
}

Object* World::Find(std::string_view name) const {
    Object* found = nullptr;
    // A name with a slash is compared with the full path from the root, so "Canvas/Title" finds
    // that one object, while "Title" finds the first object of that name at any depth.
    const bool isPath = name.find('/') != std::string_view::npos;
    ForEachObject(
        [&](Object& o) {
            if (!found && (isPath ? o.Path() == name : o.name() == name)) found = &o;
        },
        true);
    return found;
}

// The first match in depth-first order wins, and inactive objects are not considered.
Object* World::FindWithTag(std::string_view tag) const {
    Object* found = nullptr;
    ForEachObject(
        [&](Object& o) {
            if (!found && o.tag_ == tag) found = &o;
        },
        true);
    return found;
}

std::vector<Object*> World::FindGameObjectsWithTag(std::string_view tag) const {
    std::vector<Object*> found;
    ForEachObject(
        [&](Object& o) {
            if (o.tag_ == tag) found.push_back(&o);
        },
        true);
    return found;
}

void World::ReportCallbackError(const Component& component, const char* callback, const char* what) {
    const Object& o = component.gameObject();
    const Scene* scene = o.scene();
    // Gives a line such as "bad index [in Door.Update on 'Level1:House/Door']"; the scene part is
    // left out when the object has no scene.
    log_.Error(std::string(what) + " [in " + component.TypeName() + "." + callback + " on '" +
               (scene ? scene->name() + ":" : std::string()) + o.Path() + "']");
}

}  // namespace engine
