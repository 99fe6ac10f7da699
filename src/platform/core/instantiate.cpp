/*
 * Clones an object tree while it is detached, then puts it into the running world. CloneDetached
 * walks the original with a work stack, makes objects and components, and records each original
 * and its counterpart in a CloneMap; a second pass copies the registered fields through that map.
 * The public Instantiate overloads settle the pose and hand the finished tree to Enter, which
 * places it before its components may wake. Template instances are built by the scene service
 * instead but go in through the same Enter.
 */
#include "platform/core/instantiate.h"

#include <algorithm>
#include <utility>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/read_context.h"
#include "platform/core/registry.h"
#include "platform/core/scene_builder.h"
#include "platform/core/scene_service.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"

namespace engine {

namespace {

// Remembers a component and its clone until the field pass, which can start only when the map
// covers the whole tree.
struct ComponentPair {
    const Component* original;
    Component* clone;
    const TypeInfo* type;
};

void CopyObjectState(const Object& original, Object& clone) {
    clone.SetTag(original.tag());
    clone.SetLayer(original.layer());
    clone.SetActive(original.activeSelf());  // detached: no lifecycle runs
    const Transform& from = original.transform();
    Transform& to = clone.transform();
    to.SetLocalPosition(from.localPosition());
    to.SetLocalRotation(from.localRotation());
    to.SetLocalScale(from.localScale());
}

// Makes the clone's components (fields are copied once every clone exists).
void CloneComponents(const Object& original, Object& clone, CloneMap& map, std::vector<ComponentPair>& pairs,
                     std::vector<std::string>& errors) {
    const auto& components = original.components();
    // Component 0 is the transform, which the new object already has, so it is mapped here and the
    // loop starts at 1. Its pose was copied by CopyObjectState.
    map.components[components[0].get()] = clone.components()[0].get();  // the transforms
    for (std::size_t i = 1; i < components.size(); ++i) {
        const Component& c = *components[i];
        const TypeInfo* type = c.type();
        std::unique_ptr<Component> made = type ? type->Create() : nullptr;
        // A failure is recorded and the loop goes on, so one attempt reports every component that
        // cannot be cloned. CloneDetached later drops the incomplete tree.
        if (!made) {
            errors.push_back("cannot clone '" + original.Path() + "': its component " + c.TypeName() +
                             (type ? " cannot be made (no default constructor)" : " is not registered"));
            continue;
        }
        made->SetEnabled(c.enabled());
        Component& added = clone.AddComponent(std::move(made));
        map.components[&c] = &added;
        pairs.push_back({&c, &added, type});
    }
}

struct Pose {
    Vector3 position;
    Quaternion rotation;
};

Scene& RuntimeScene(World& world) {
    Scene* scene = world.activeScene();
    return scene ? *scene : world.CreateScene("Untitled");
}

// Enters the world where the object belongs before anything wakes: under an
// inactive parent nothing of it may wake at all.
Object& Enter(std::unique_ptr<Object> clone, Transform* parent, bool worldPositionStays, const Pose* worldPose) {
    // A non-null worldPose replaces the clone's position and rotation but leaves its scale alone.
    World& world = Engine::Current().world();
    if (!parent) {
        if (worldPose) {
            clone->transform().SetLocalPosition(worldPose->position);
            clone->transform().SetLocalRotation(worldPose->rotation);
        }
        return world.AddRoot(RuntimeScene(world), std::move(clone));
    }
    // AddRoot makes the clone a root of the active scene for a moment, where an active object
    // could wake. It therefore goes in inactive, is parented and posed, and only then gets its own
    // flag back; an original that was inactive stays inactive.
    const bool active = clone->activeSelf();
    clone->SetActive(false);
    Object& object = world.AddRoot(RuntimeScene(world), std::move(clone));
    object.transform().SetParent(parent, worldPositionStays);
    if (worldPose) object.transform().SetPositionAndRotation(worldPose->position, worldPose->rotation);
    object.SetActive(active);
    return object;
}

// Turns the collected reasons into one EngineError, one reason per line, so callers past this
// point have a complete clone.
std::unique_ptr<Object> CloneOrThrow(const Object& original) {
    std::vector<std::string> errors;
    auto clone = CloneDetached(original, errors);
    if (!clone) {
        std::string message;
        for (const auto& e : errors) message += (message.empty() ? "" : "\n") + e;
        throw EngineError(message);
    }
    return clone;
}

// Finds the counterpart by position: the component at index 2 of the original gives index 2 of the
// clone. This relies on both lists having the same order, which holds because CloneComponents adds
// in order and a skipped component makes the whole clone fail.
Component& MatchingComponent(const Component& original, Object& clone) {
    const auto& from = original.gameObject().components();
    const auto at = std::find_if(from.begin(), from.end(), [&](const auto& c) { return c.get() == &original; });
    return *clone.components()[static_cast<std::size_t>(at - from.begin())];
}

}  // namespace

std::unique_ptr<Object> CloneDetached(const Object& original, std::vector<std::string>& errors) {
    // The caller's list may already hold errors; only ones added during this call make the clone
    // fail.
    const std::size_t errorsBefore = errors.size();
    auto root = std::make_unique<Object>(original.name() + "(Clone)");
    CloneMap map;
    std::vector<ComponentPair> pairs;
    // Parents first; the children of one object are made together so their order stays.
    std::vector<std::pair<const Object*, Object*>> work{{&original, root.get()}};
    while (!work.empty()) {
        const auto [from, to] = work.back();
        work.pop_back();
        map.objects[from] = to;
        CopyObjectState(*from, *to);
        CloneComponents(*from, *to, map, pairs, errors);
        const Transform& t = from->transform();
        const std::size_t first = work.size();
        for (std::size_t i = 0; i < t.childCount(); ++i) {
            const Object& child = t.GetChild(i).gameObject();
            work.emplace_back(&child, &Object::Create(child.name(), to->transform()));
        }
        // The stack is popped from the back, so the new entries are reversed. Children A, B, C are
        // pushed in that order, become C, B, A, and A is visited first, which keeps errors and
        // field copies in hierarchy order.
        std::reverse(work.begin() + static_cast<std::ptrdiff_t>(first), work.end());
    }
    if (errors.size() != errorsBefore) return nullptr;
    // A field may refer to an object or component cloned later than its owner, so copying waits
    // until the map is complete. Copying during the walk would miss those references.
    for (const ComponentPair& p : pairs)
        for (const FieldInfo& f : p.type->fields())
            f.copy(static_cast<const void*>(p.original), static_cast<void*>(p.clone), map);
    return root;
}

// With a parent and no worldPositionStays, the local pose copied by CopyObjectState is left as it
// is and becomes the pose under the new parent.
Object& Instantiate(const Object& original, Transform* parent, bool worldPositionStays) {
    auto clone = CloneOrThrow(original);
    if (!parent || worldPositionStays) {
        // As a root its local pose is its world pose; SetParent keeps it on request.
        const Transform& from = original.transform();
        clone->transform().SetLocalPosition(from.position());
        clone->transform().SetLocalRotation(from.rotation());
        clone->transform().SetLocalScale(from.lossyScale());
    }
    return Enter(std::move(clone), parent, worldPositionStays, nullptr);
}

// The pose is in world space even under a parent, so Enter applies it after parenting.
Object& Instantiate(const Object& original, const Vector3& position, const Quaternion& rotation, Transform* parent) {
    const Pose pose{position, rotation};
    return Enter(CloneOrThrow(original), parent, false, &pose);
}

Component& Instantiate(const Component& original, Transform* parent, bool worldPositionStays) {
    return MatchingComponent(original, Instantiate(original.gameObject(), parent, worldPositionStays));
}

Component& Instantiate(const Component& original, const Vector3& position, const Quaternion& rotation,
                       Transform* parent) {
    return MatchingComponent(original, Instantiate(original.gameObject(), position, rotation, parent));
}

// The built tree is a fresh instance, so there is nothing to remap; only the root's name gets the
// suffix.
Object& InstantiateTemplate(const std::string& templateName, Transform* parent) {
    SceneService& scenes = Engine::Current().scenes();
    auto instance = scenes.templates().Build(templateName, scenes.assets());
    instance->SetName(instance->name() + "(Clone)");
    return Enter(std::move(instance), parent, false, nullptr);
}

}  // namespace engine
