#include "platform/core/scene_builder.h"

#include <algorithm>
#include <deque>
#include <fstream>
#include <limits>
#include <optional>
#include <span>
#include <sstream>
#include <string_view>
#include <unordered_map>
#include <utility>

#include <malloc.h>

#include <nlohmann/json.hpp>

#include "platform/core/field_codec.h"
#include "platform/core/json_text.h"
#include "platform/core/log.h"
#include "platform/core/model_document.h"
#include "platform/core/object.h"
#include "platform/core/read_context.h"
#include "platform/core/registry.h"
#include "platform/core/scene_reader.h"
#include "platform/core/transform.h"

namespace engine {

using nlohmann::json;
namespace fs = std::filesystem;

namespace {

constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();
// Limits that turn hostile or runaway content (deep nesting, templates that
// multiply each other) into an error instead of a stack overflow or an OOM.
constexpr std::size_t kMaxDepth = 128;
constexpr std::size_t kMaxObjects = 1'000'000;
constexpr int kLayerCount = 32;

constexpr const char* kObjectKeys[] = {"id", "name", "tag", "layer", "active", "transform", "components", "children"};
constexpr const char* kInstanceKeys[] = {"template",  "model",     "id",         "name",      "tag",     "layer",
                                         "active",    "transform", "components", "overrides", "children"};
constexpr const char* kSceneKeys[] = {"objects"};
constexpr const char* kTransformKeys[] = {"position", "rotation", "scale"};
constexpr const char* kComponentKeys[] = {"type", "enabled", "fields"};
constexpr const char* kOverrideKeys[] = {"path",  "id",        "active", "tag",    "layer",     "transform",
                                         "component", "index", "enabled", "fields", "components"};

// Letters, digits, '_', '-', ' ' and '.', and never "..": a name from content
// can then only pick a file directly inside its folder.
bool IsPlainName(std::string_view name) {
    if (name.empty() || name == "." || name.find("..") != std::string_view::npos) return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
               c == ' ' || c == '.';
    });
}

std::string PlainNameRule() { return "letters, digits, '_', '-', ' ' and '.' only, no \"..\""; }

// "scenes/Gameplay.json": the content folder and file name, never a machine path.
std::string ShownName(const fs::path& file) {
    const fs::path folder = file.parent_path().filename();
    return folder.empty() ? file.filename().generic_string() : (folder / file.filename()).generic_string();
}

std::string TemplateFile(const std::string& name) { return "templates/" + name + ".json"; }

std::string JoinPath(const std::string& parent, const std::string& name) {
    return parent.empty() ? name : parent + "/" + name;
}

std::string Join(const std::vector<std::string>& lines, std::string_view separator) {
    std::string out;
    for (const auto& line : lines) {
        if (!out.empty()) out += separator;
        out += line;
    }
    return out;
}

// The parsed file, or nullptr with `error` naming the file (and line and column for syntax errors).
std::unique_ptr<json> ReadJsonFile(const fs::path& file, const std::string& shown, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = shown + ": the file does not exist or cannot be read";
        return nullptr;
    }
    std::ostringstream text;
    text << in.rdbuf();
    std::string why;
    auto parsed = ParseJsonText(text.str(), why);
    if (!parsed) {
        error = shown + ": " + why;
        return nullptr;
    }
    return std::make_unique<json>(std::move(*parsed));
}

// How often `key` appears as a key in JSON text: a close upper guess of how many objects
// ("name") or ids ("id") a scene plans, without parsing it.
std::size_t CountKey(std::string_view text, std::string_view key) {
    std::size_t count = 0;
    for (std::size_t at = text.find(key); at != std::string_view::npos; at = text.find(key, at + key.size())) ++count;
    return count;
}

bool ReadText(const fs::path& file, std::string& text) {
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in) return false;
    const std::streamoff size = in.tellg();
    if (size < 0) return false;
    text.resize(static_cast<std::size_t>(size));
    in.seekg(0);
    return static_cast<bool>(in.read(text.data(), size));
}

// A large load frees many small blocks at once: hand the free pages back to the system.
void ReturnMemoryAfterLargeLoad(std::size_t objects) {
#if defined(__GLIBC__)
    constexpr std::size_t kLarge = 10'000;
    if (objects >= kLarge) malloc_trim(0);
#else
    (void)objects;
#endif
}

void CheckKeys(const json& j, std::span<const char* const> allowed, const ReadContext& ctx, const char* what) {
    for (const auto& [key, value] : j.items()) {
        const bool known = std::any_of(allowed.begin(), allowed.end(), [&key = key](const char* k) { return key == k; });
        if (known) continue;
        std::string list;
        for (const char* k : allowed) list += (list.empty() ? "" : ", ") + std::string(k);
        ctx.Error("unknown key '" + key + "' (" + what + " takes " + list + ")");
    }
}

// Where the text being read came from: the file for messages and the id prefix
// its references are resolved with.
struct Source {
    std::string file;
    std::string idPrefix;
};

struct FieldPlan {
    const FieldInfo* field = nullptr;
    const json* value = nullptr;
    std::size_t source = 0;
};

struct ComponentPlan {
    const TypeInfo* type = nullptr;
    bool enabled = true;
    std::size_t source = 0;
    // One value per field: an override replaces the template's value before
    // anything is read, so no fix-up ever points at a value read twice.
    std::vector<FieldPlan> fields;
};

struct ObjectPlan {
    std::size_t parent = kNone;
    std::string name;
    std::string path;
    std::optional<std::string> tag;
    int layer = 0;
    bool active = true;
    Vector3 position{0, 0, 0};
    Quaternion rotation = IdentityRotation();
    Vector3 scale{1, 1, 1};
    std::vector<IdTable::Entry*> ids;  // claimed while planning, given the object when it is made
    std::vector<ComponentPlan> components;
    std::uint32_t ownedValues = 0;  // field values of this object kept by the builder
};

// Builds object trees from scene and template text in two passes: planning
// walks the JSON once (structure, ids, templates, overrides: every object is
// known, so progress has a true total), then building makes the objects in
// plan order, which is parents first, a slice at a time.
class TreeBuilder {
public:
    TreeBuilder(AssetStore& assets, TemplateCache& templates) : assets_(assets), templates_(templates) {}
    TreeBuilder(const TreeBuilder&) = delete;
    TreeBuilder& operator=(const TreeBuilder&) = delete;

    std::size_t AddSource(std::string file, std::string idPrefix) {
        sources_.push_back({std::move(file), std::move(idPrefix)});
        return sources_.size() - 1;
    }
    void AddError(const std::string& error) { errors_.push_back(CutForMessage(error, 3 * kMessagePartLimit)); }
    ReadContext Context(std::size_t source, const std::string& path) {
        ReadContext ctx;
        return Reused(ctx, source, path);
    }

    // Plans the entries of an "objects" array as root objects.
    void PlanRoots(const json& objects, std::size_t source) {
        const std::vector<std::string> noTemplates;
        const Scope scope{source, &noTemplates};
        for (const json& entry : objects) PlanObject(entry, kNone, scope, 0, nullptr);
    }

    // Plans one entry of a scene's "objects" that is read on its own. Built at
    // once (see BuildEachEntry), its objects are made while its tree is there
    // to read from; otherwise the field values it planned move into the
    // builder, so the entry's tree can go.
    void PlanRootEntry(json& entry, std::size_t source) {
        const std::vector<std::string> noTemplates;
        const std::size_t first = plans_.size();
        PlanObject(entry, kNone, Scope{source, &noTemplates}, 0, nullptr);
        if (buildEachEntry_) {
            BuildPlanned(0);
            builtBefore_ += plans_.size();
            plans_.clear();
            next_ = 0;
            return;
        }
        for (std::size_t i = first; i < plans_.size(); ++i)
            for (ComponentPlan& c : plans_[i].components)
                for (FieldPlan& f : c.fields)
                    if (f.source == source) {
                        f.value = &ownedValues_.emplace_back(std::move(*const_cast<json*>(f.value)));
                        ++plans_[i].ownedValues;
                    }
    }
    void PrependErrors(std::vector<std::string> first) {
        first.insert(first.end(), std::make_move_iterator(errors_.begin()), std::make_move_iterator(errors_.end()));
        errors_ = std::move(first);
    }
    std::size_t planned() const { return builtBefore_ + plans_.size(); }
    // Room for what a file is about to plan, so the lists never grow by copying.
    void Reserve(std::size_t objects, std::size_t ids) {
        if (!buildEachEntry_) plans_.reserve(objects);  // otherwise an entry's plans at a time
        ids_.Reserve(ids);
    }

    // Builds up to `budget` more objects (0: all); true once everything is built and resolved.
    bool Build(std::size_t budget);
    // Builds up to `budget` more of the objects planned so far (0: all).
    void BuildPlanned(std::size_t budget);
    // A planned template is built again for each instance: planning ends here,
    // and Restart forgets one build (its objects, ids, fix-ups and errors).
    void EndPlanning() { planErrors_ = errors_.size(); }
    // A scene is built once: each object's plan and values go as soon as it is made.
    void ReleaseAsBuilt() { releaseAsBuilt_ = true; }
    // A whole load at once: each root entry is built as soon as it is planned,
    // so its plan is still in the caches and its memory serves the next entry.
    // Messages keep their order: every planning error, then every building one.
    void BuildEachEntry() {
        buildEachEntry_ = true;
        buildErrors_ = &laterErrors_;
    }
    void Restart() {
        built_.clear();
        next_ = 0;
        done_ = false;
        ids_.ForgetObjects();
        fixups_.clear();
        refs_.clear();
        roots_.clear();
        errors_.resize(planErrors_);
    }
    float Progress() const {
        if (done_) return 1.0f;
        return plans_.empty() ? 0.0f : static_cast<float>(next_) / static_cast<float>(plans_.size());
    }
    const std::vector<std::string>& errors() const { return errors_; }
    std::vector<std::unique_ptr<Object>> TakeRoots() { return std::move(roots_); }

private:
    struct Scope {
        std::size_t source;
        const std::vector<std::string>* templates;  // being expanded, outermost first
    };

    std::size_t PlanObject(const json& j, std::size_t parent, const Scope& scope, std::size_t depth,
                           const std::string* rename);
    std::size_t PlanInstance(const json& j, std::size_t parent, const Scope& scope, std::size_t depth,
                             const std::string* rename);
    const json* ModelDoc(const std::string& path, std::string& error);
    // Contexts for messages are made only when there is something to say.
    std::string ReadName(const json& j, std::size_t source, const std::string& parentPath);
    IdTable::Entry* ReadId(const json& j, const ReadContext& at, const std::string& prefix);
    void ReadProperties(const json& j, ObjectPlan& plan, const ReadContext& at);
    void PlanComponents(const json& list, std::size_t index, std::size_t source);
    void PlanChildren(const json& list, std::size_t index, const Scope& scope, std::size_t depth);
    void PlanOverrides(const json& list, std::size_t root, std::size_t end, std::size_t source);
    void PlanOverrideFields(const json& o, ComponentPlan& component, std::size_t source, const ReadContext& at);
    std::size_t FindPlan(std::size_t root, std::size_t end, const std::string& path) const;

    void BuildObject(std::size_t index);
    ReadContext& Reused(ReadContext& at, std::size_t source, const std::string& path);
    void BuildComponent(const ComponentPlan& plan, Object& object, const std::string& path);
    void ResolveEarly(std::size_t first);
    void RunFixups();

    AssetStore& assets_;
    TemplateCache& templates_;
    std::vector<std::shared_ptr<ModelDocument>> models_;  // kept while their documents are planned from
    std::vector<Source> sources_;
    std::vector<ObjectPlan> plans_;
    std::deque<json> ownedValues_;  // field values of entries read on their own
    std::size_t anonymous_ = 0;
    bool tooMany_ = false;
    std::size_t planErrors_ = 0;
    bool releaseAsBuilt_ = false;
    bool buildEachEntry_ = false;
    std::size_t builtBefore_ = 0;  // objects of earlier entries, built and planned no more

    std::vector<Object*> built_;
    std::size_t next_ = 0;
    bool done_ = false;
    IdTable ids_;
    std::vector<std::function<void(const IdTable&)>> fixups_;
    std::vector<PendingRef> refs_;
    std::vector<std::string> quietErrors_;  // what an early resolution would have said
    ReadContext planContext_;
    ReadContext buildContext_;
    std::vector<std::string> errors_;
    std::vector<std::string> laterErrors_;  // building errors while planning goes on
    std::vector<std::string>* buildErrors_ = &errors_;
    std::vector<std::unique_ptr<Object>> roots_;
};

// ---- planning ----

std::size_t TreeBuilder::PlanObject(const json& j, std::size_t parent, const Scope& scope, std::size_t depth,
                                    const std::string* rename) {
    static const std::string kRootPath;
    // Read before plans_ grows below.
    const std::string& parentPath = parent == kNone ? kRootPath : plans_[parent].path;
    if (!j.is_object()) {
        Context(scope.source, parentPath).Error("every entry of \"objects\" and \"children\" must be an object {...}");
        return kNone;
    }
    if (depth > kMaxDepth) {
        Context(scope.source, parentPath).Error("objects are nested deeper than " + std::to_string(kMaxDepth) + " levels");
        return kNone;
    }
    if (planned() >= kMaxObjects) {
        if (!tooMany_) Context(scope.source, parentPath).Error("more than " + std::to_string(kMaxObjects) + " objects");
        tooMany_ = true;
        return kNone;
    }
    if (j.contains("template") || j.contains("model")) return PlanInstance(j, parent, scope, depth, rename);

    ObjectPlan plan;
    plan.parent = parent;
    plan.name = ReadName(j, scope.source, parentPath);
    if (rename) plan.name = *rename;
    plan.path = JoinPath(parentPath, plan.name);
    const ReadContext& at = Reused(planContext_, scope.source, plan.path);  // done with before the children
    CheckKeys(j, kObjectKeys, at, "an object");
    if (IdTable::Entry* id = ReadId(j, at, sources_[scope.source].idPrefix)) plan.ids.push_back(id);
    ReadProperties(j, plan, at);

    const std::size_t index = plans_.size();
    plans_.push_back(std::move(plan));
    if (j.contains("components")) PlanComponents(j["components"], index, scope.source);
    if (j.contains("children")) PlanChildren(j["children"], index, scope, depth);
    return index;
}

std::size_t TreeBuilder::PlanInstance(const json& j, std::size_t parent, const Scope& scope, std::size_t depth,
                                      const std::string* rename) {
    const std::string parentPath = parent == kNone ? std::string() : plans_[parent].path;
    const bool isModel = j.contains("model");
    const json& templateName = j[isModel ? "model" : "template"];
    const bool named = j.contains("name") && j["name"].is_string();
    const std::string name = named ? j["name"].get<std::string>() : std::string();
    std::string shown = rename ? *rename : named ? name : templateName.is_string() ? templateName.get<std::string>() : "?";
    ReadContext at = Context(scope.source, JoinPath(parentPath, shown));
    CheckKeys(j, kInstanceKeys, at, "a template instance");
    if (j.contains("name") && !named) at.At("name").Error("expected a string");

    at.field = isModel ? "model" : "template";
    if (isModel && j.contains("template")) {
        at.Error("an instance is of a \"template\" or of a \"model\", not both");
        return kNone;
    }
    if (!templateName.is_string()) {
        at.Error(isModel ? "expected a model file path (\"models/pc.glb\")" : "expected a template name");
        return kNone;
    }
    const std::string tname = templateName.get<std::string>();
    const auto& outer = *scope.templates;
    if (std::find(outer.begin(), outer.end(), tname) != outer.end()) {
        std::string cycle;
        for (const auto& t : outer) cycle += t + " -> ";
        at.Error("template cycle: " + cycle + tname);
        return kNone;
    }
    std::string error;
    const json* doc = isModel ? ModelDoc(tname, error) : templates_.Get(tname, error);
    if (!doc) {
        at.Error(error);
        return kNone;
    }

    // The template's own ids live under the instance's id; an instance without
    // one gets a prefix no authored id can spell (ids never contain '/').
    at.field.clear();
    const std::string& outerPrefix = sources_[scope.source].idPrefix;
    IdTable::Entry* instanceId = ReadId(j, at, outerPrefix);
    const std::string prefix =
        instanceId ? instanceId->first + "/" : outerPrefix + "/" + std::to_string(anonymous_++) + "/";
    std::vector<std::string> templates = outer;
    templates.push_back(tname);
    const Scope inner{AddSource(isModel ? tname : TemplateFile(tname), prefix), &templates};

    const std::size_t root = PlanObject((*doc)["objects"][0], parent, inner, depth, rename ? rename : named ? &name : nullptr);
    if (root == kNone) return kNone;
    if (instanceId) plans_[root].ids.push_back(instanceId);
    ReadProperties(j, plans_[root], Context(scope.source, plans_[root].path));
    if (j.contains("components")) PlanComponents(j["components"], root, scope.source);
    if (j.contains("overrides")) PlanOverrides(j["overrides"], root, plans_.size(), scope.source);
    if (j.contains("children")) PlanChildren(j["children"], root, scope, depth);
    return root;
}

const json* TreeBuilder::ModelDoc(const std::string& path, std::string& error) {
    auto model = assets_.Load<ModelDocument>(path, error);
    if (!model) return nullptr;
    models_.push_back(model);
    return &model->document;
}

std::string TreeBuilder::ReadName(const json& j, std::size_t source, const std::string& parentPath) {
    const auto it = j.find("name");
    if (it != j.end() && it->is_string()) return it->get<std::string>();
    const std::string placeholder = "(no name)";
    ReadContext here = Context(source, JoinPath(parentPath, placeholder));
    const auto id = j.find("id");
    const std::string which = id != j.end() && id->is_string() ? " (id '" + id->get<std::string>() + "')" : "";
    if (it == j.end()) here.Error("an object needs a \"name\" (or a \"template\")" + which);
    else here.At("name").Error("expected a string");
    return placeholder;
}

IdTable::Entry* TreeBuilder::ReadId(const json& j, const ReadContext& at, const std::string& prefix) {
    const auto it = j.find("id");
    if (it == j.end()) return nullptr;
    const auto fail = [&](const std::string& message) -> IdTable::Entry* {
        ReadContext here = at;
        here.field = here.field.empty() ? "id" : here.field + ".id";
        here.Error(message);
        return nullptr;
    };
    if (!it->is_string() || it->get_ref<const std::string&>().empty()) return fail("expected a non-empty string");
    const std::string& id = it->get_ref<const std::string&>();
    if (id.find('/') != std::string::npos)
        return fail("an id may not contain '/' (it joins instance ids to the ids inside a template)");
    IdTable::Entry* claimed = ids_.Claim(prefix + id);
    if (!claimed) return fail("duplicate id '" + id + "' (ids are unique within a file)");
    return claimed;
}

void TreeBuilder::ReadProperties(const json& j, ObjectPlan& plan, const ReadContext& where) {
    const auto at = [&where](const char* field) {
        ReadContext here = where;
        here.field = field;
        return here;
    };
    if (const auto it = j.find("tag"); it != j.end()) {
        if (it->is_string()) plan.tag = it->get<std::string>();
        else at("tag").Error("expected a string");
    }
    if (const auto it = j.find("layer"); it != j.end()) {
        if (it->is_number_integer() && it->get<long long>() >= 0 && it->get<long long>() < kLayerCount)
            plan.layer = it->get<int>();
        else at("layer").Error("expected a layer number 0 to " + std::to_string(kLayerCount - 1));
    }
    if (const auto it = j.find("active"); it != j.end()) {
        if (it->is_boolean()) plan.active = it->get<bool>();
        else FieldCodec<bool>::Read(*it, plan.active, at("active"));
    }
    const auto t = j.find("transform");
    if (t == j.end()) return;
    const ReadContext transformAt = at("transform");
    if (!t->is_object()) {
        transformAt.Error("expected {\"position\": [x, y, z], \"rotation\": [x, y, z], \"scale\": [x, y, z]}");
        return;
    }
    CheckKeys(*t, kTransformKeys, transformAt, "a transform");
    // Each given key replaces the one before (a template's), the others stay.
    if (const auto p = t->find("position"); p != t->end()) FieldCodec<Vector3>::Read(*p, plan.position, transformAt.At(".position"));
    if (const auto r = t->find("rotation"); r != t->end()) FieldCodec<Quaternion>::Read(*r, plan.rotation, transformAt.At(".rotation"));
    if (const auto s = t->find("scale"); s != t->end()) FieldCodec<Vector3>::Read(*s, plan.scale, transformAt.At(".scale"));
}

void TreeBuilder::PlanComponents(const json& list, std::size_t index, std::size_t source) {
    ReadContext& at = Reused(planContext_, source, plans_[index].path);
    if (!list.is_array()) {
        at.At("components").Error("expected an array of components");
        return;
    }
    plans_[index].components.reserve(plans_[index].components.size() + list.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        const json& c = list[i];
        at.field = "components[" + std::to_string(i) + "]";
        if (!c.is_object()) {
            at.Error("expected a component {\"type\": \"Name\", \"fields\": {...}}");
            continue;
        }
        CheckKeys(c, kComponentKeys, at, "a component");
        if (!c.contains("type") || !c["type"].is_string()) {
            at.Error("a component needs a \"type\" (its registered type name)");
            continue;
        }
        const std::string& typeName = c["type"].get_ref<const std::string&>();
        const TypeInfo* type = Registry::Global().Find(typeName);
        if (!type) {
            at.Error("unknown component type '" + typeName + "'");
            continue;
        }
        if (type->kind() != TypeInfo::Kind::Component) {
            at.Error("'" + typeName + "' is not a component type");
            continue;
        }
        if (type->cppType() == typeid(Transform)) {
            at.Error("every object has its Transform; set it with the object's \"transform\" key");
            continue;
        }
        ComponentPlan plan;
        plan.type = type;
        plan.source = source;
        if (c.contains("enabled")) FieldCodec<bool>::Read(c["enabled"], plan.enabled, at.At(".enabled"));
        PlanOverrideFields(c, plan, source, at);
        plans_[index].components.push_back(std::move(plan));
    }
}

// Reads the "fields" of a component entry or of an override into the plan,
// replacing values planned before.
void TreeBuilder::PlanOverrideFields(const json& o, ComponentPlan& component, std::size_t source,
                                     const ReadContext& at) {
    const auto fields = o.find("fields");
    if (fields == o.end()) return;
    if (!fields->is_object()) {
        at.At(".fields").Error("expected an object of field values {\"name\": value}");
        return;
    }
    component.fields.reserve(component.fields.size() + fields->size());
    for (const auto& [key, value] : fields->items()) {
        const FieldInfo* field = component.type->FindField(key);
        if (!field) {
            ReadContext f = at;
            f.field = component.type->name() + "." + key;
            f.Error("unknown field '" + key + "' of " + component.type->name());
            continue;
        }
        const FieldPlan planned{field, &value, source};
        auto same = std::find_if(component.fields.begin(), component.fields.end(),
                                 [&](const FieldPlan& p) { return p.field == field; });
        if (same != component.fields.end()) *same = planned;
        else component.fields.push_back(planned);
    }
}

void TreeBuilder::PlanChildren(const json& list, std::size_t index, const Scope& scope, std::size_t depth) {
    if (!list.is_array()) {
        Context(scope.source, plans_[index].path).At("children").Error("expected an array of objects");
        return;
    }
    for (const json& child : list) PlanObject(child, index, scope, depth + 1, nullptr);
}

void TreeBuilder::PlanOverrides(const json& list, std::size_t root, std::size_t end, std::size_t source) {
    ReadContext at = Context(source, plans_[root].path);
    if (!list.is_array()) {
        at.At("overrides").Error("expected an array of overrides");
        return;
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
        const json& o = list[i];
        at.field = "overrides[" + std::to_string(i) + "]";
        if (!o.is_object()) {
            at.Error("expected an override {\"path\": \"Child\", \"component\": \"Type\", \"fields\": {...}}");
            continue;
        }
        CheckKeys(o, kOverrideKeys, at, "an override");
        const auto pathIt = o.find("path");
        if (pathIt != o.end() && !pathIt->is_string()) {
            at.Error("\"path\" must be a string of names joined by '/' (\"\" for the instance root)");
            continue;
        }
        const std::string path = pathIt != o.end() ? pathIt->get<std::string>() : std::string();
        const std::size_t target = FindPlan(root, end, path);
        if (target == kNone) {
            at.Error("no object '" + path + "' in the instance of the template");
            continue;
        }
        ReadContext targetAt = Context(source, plans_[target].path);
        targetAt.field = at.field;
        // An id names a part of the instance (a model's nodes have none) for this file's references.
        if (IdTable::Entry* id = ReadId(o, targetAt, sources_[source].idPrefix)) plans_[target].ids.push_back(id);
        ReadProperties(o, plans_[target], targetAt);
        if (o.contains("components")) PlanComponents(o["components"], target, source);
        if (!o.contains("component")) {
            if (o.contains("index") || o.contains("enabled") || o.contains("fields"))
                at.Error("\"index\", \"enabled\" and \"fields\" need a \"component\"");
            continue;
        }
        if (!o["component"].is_string()) {
            at.Error("\"component\" must be a type name");
            continue;
        }
        const std::string typeName = o["component"].get<std::string>();
        const TypeInfo* type = Registry::Global().Find(typeName);
        if (!type) {
            at.Error("unknown component type '" + typeName + "'");
            continue;
        }
        if (o.contains("index") && !o["index"].is_number_unsigned()) {
            at.Error("\"index\" must be a number 0 or more");
            continue;
        }
        std::size_t index = o.contains("index") ? o["index"].get<std::size_t>() : 0;
        ComponentPlan* component = nullptr;
        for (ComponentPlan& c : plans_[target].components)
            if (c.type == type && index-- == 0) {
                component = &c;
                break;
            }
        if (!component) {
            at.Error("'" + plans_[target].path + "' has no " + typeName + " component" +
                     (o.contains("index") ? " at index " + std::to_string(o["index"].get<std::size_t>()) : ""));
            continue;
        }
        if (o.contains("enabled")) FieldCodec<bool>::Read(o["enabled"], component->enabled, at.At(".enabled"));
        PlanOverrideFields(o, *component, source, targetAt);
    }
}

// A planned object of one instance by a path of names relative to its root
// (first match per name, as Transform::Find).
std::size_t TreeBuilder::FindPlan(std::size_t root, std::size_t end, const std::string& path) const {
    std::size_t current = root;
    std::size_t start = 0;
    while (start <= path.size() && !path.empty()) {
        const std::size_t slash = std::min(path.find('/', start), path.size());
        const std::string_view name(path.data() + start, slash - start);
        std::size_t found = kNone;
        for (std::size_t i = current + 1; i < end && found == kNone; ++i)
            if (plans_[i].parent == current && plans_[i].name == name) found = i;
        if (found == kNone) return kNone;
        current = found;
        start = slash + 1;
    }
    return current;
}

// ---- building ----

bool TreeBuilder::Build(std::size_t budget) {
    if (done_) return true;
    BuildPlanned(budget);
    if (next_ < plans_.size()) return false;
    RunFixups();  // its messages follow the building ones
    errors_.insert(errors_.end(), std::make_move_iterator(laterErrors_.begin()),
                   std::make_move_iterator(laterErrors_.end()));
    laterErrors_.clear();
    buildErrors_ = &errors_;
    done_ = true;
    if (!errors_.empty()) roots_.clear();  // a bad file yields nothing at all
    return true;
}

void TreeBuilder::BuildPlanned(std::size_t budget) {
    built_.resize(plans_.size(), nullptr);
    for (std::size_t n = 0; next_ < plans_.size() && (budget == 0 || n < budget); ++n) {
        BuildObject(next_);
        if (releaseAsBuilt_) {
            // Values are kept in plan order, so this object's are the oldest.
            for (std::uint32_t k = 0; k < plans_[next_].ownedValues; ++k) ownedValues_.pop_front();
            plans_[next_] = ObjectPlan{};
        }
        ++next_;
    }
}

void TreeBuilder::BuildObject(std::size_t index) {
    const ObjectPlan& plan = plans_[index];
    Object* object = nullptr;
    if (plan.parent == kNone) {
        roots_.push_back(std::make_unique<Object>(plan.name));
        object = roots_.back().get();
    } else {
        object = &Object::Create(plan.name, built_[plan.parent]->transform());
    }
    built_[index] = object;
    if (plan.tag) object->SetTag(*plan.tag);
    object->SetLayer(plan.layer);
    object->SetActive(plan.active);  // detached: no lifecycle runs
    Transform& t = object->transform();
    t.SetLocalPosition(plan.position);
    t.SetLocalRotation(plan.rotation);
    t.SetLocalScale(plan.scale);
    for (IdTable::Entry* id : plan.ids) id->second = object;
    const std::size_t firstRef = refs_.size();
    for (const ComponentPlan& c : plan.components) BuildComponent(c, *object, plan.path);
    ResolveEarly(firstRef);
}

// Once an object has all its components, the references it holds to objects
// made so far (itself included) resolve at once, while what they touch is
// still in the caches. The rest wait for the end: forward references, and any
// that would report something, so messages keep their order.
void TreeBuilder::ResolveEarly(std::size_t first) {
    std::size_t waiting = first;
    for (std::size_t i = first; i < refs_.size(); ++i) {
        PendingRef& ref = refs_[i];
        const Object* target = ref.idPrefix.empty() ? ids_.Find(ref.id) : ids_.Find(ref.idPrefix + ref.id);
        bool resolved = false;
        if (target) {
            std::vector<std::string>* errors = std::exchange(ref.errors, &quietErrors_);
            try {
                ref.resolve(ref, ids_);
                resolved = quietErrors_.empty();
            } catch (const std::exception&) {
            }
            ref.errors = errors;
            quietErrors_.clear();
        }
        if (resolved) continue;
        if (waiting != i) refs_[waiting] = std::move(ref);
        ++waiting;
    }
    refs_.resize(waiting);
}

// Contexts made for every object, component and field are reused: their strings keep their buffers.
ReadContext& TreeBuilder::Reused(ReadContext& at, std::size_t source, const std::string& path) {
    at.file = sources_[source].file;
    at.idPrefix = sources_[source].idPrefix;
    at.objectPath = path;
    at.errors = &at == &buildContext_ ? buildErrors_ : &errors_;
    at.assets = &assets_;
    at.fixups = &fixups_;
    at.refs = &refs_;
    at.field.clear();
    return at;
}

void TreeBuilder::BuildComponent(const ComponentPlan& plan, Object& object, const std::string& path) {
    ReadContext& at = Reused(buildContext_, plan.source, path);
    at.field = plan.type->name();
    std::unique_ptr<Component> made;
    try {
        made = plan.type->Create();
    } catch (const std::exception& e) {
        at.Error(e.what());
        return;
    }
    if (!made) {
        at.Error("this type cannot be made from content (it has no default constructor)");
        return;
    }
    made->SetEnabled(plan.enabled);
    Component& component = object.AddComponent(std::move(made));
    for (const FieldPlan& f : plan.fields) {
        ReadContext& ctx = Reused(buildContext_, f.source, path);
        ctx.field.assign(plan.type->name()).append(".").append(f.field->name);
        try {
            f.field->read(static_cast<void*>(&component), *f.value, ctx);
        } catch (const std::exception& e) {
            ctx.Error(e.what());
        }
    }
}

void TreeBuilder::RunFixups() {
    for (const PendingRef& ref : refs_) {
        try {
            ref.resolve(ref, ids_);
        } catch (const std::exception& e) {
            buildErrors_->push_back(std::string("a reference could not be resolved: ") + e.what());
        }
    }
    refs_ = {};
    for (const auto& fixup : fixups_) {
        try {
            fixup(ids_);
        } catch (const std::exception& e) {
            buildErrors_->push_back(std::string("a reference could not be resolved: ") + e.what());
        }
    }
    fixups_.clear();
}

}  // namespace

// ---- SceneLoadError ----

SceneLoadError::SceneLoadError(std::vector<std::string> errors)
    : EngineError(Join(errors, "\n")), errors_(std::move(errors)) {}

// ---- TemplateCache ----

struct TemplateCache::Impl {
    struct Entry {
        std::unique_ptr<json> doc;
        std::string error;
    };
    // A template planned once as the root of its own instance, built again for each one.
    struct Planned {
        json objects;  // [{"template": name}]: the plan points into it
        const AssetStore* assets = nullptr;
        std::unique_ptr<TreeBuilder> builder;
    };
    fs::path dir;
    std::unordered_map<std::string, Entry> entries;
    std::unordered_map<std::string, Planned> planned;

    Entry Load(const std::string& name) const {
        const std::string shown = TemplateFile(name);
        const fs::path file = dir / (name + ".json");
        std::error_code ec;
        if (!fs::is_regular_file(file, ec)) return {nullptr, "no template '" + name + "' (" + shown + " does not exist)"};
        Entry entry;
        entry.doc = ReadJsonFile(file, shown, entry.error);
        if (!entry.doc) return entry;
        const json& d = *entry.doc;
        const bool shapeOk = d.is_object() && d.size() == 1 && d.contains("objects") && d["objects"].is_array() &&
                             d["objects"].size() == 1 && d["objects"][0].is_object();
        if (!shapeOk) {
            entry.doc.reset();
            entry.error = shown + ": a template file holds exactly one root object: {\"objects\": [{...}]}";
        }
        return entry;
    }
};

TemplateCache::TemplateCache(fs::path templatesDir) : impl_(std::make_unique<Impl>()) {
    impl_->dir = std::move(templatesDir);
}

TemplateCache::~TemplateCache() = default;

const json* TemplateCache::Get(const std::string& name, std::string& error) {
    if (!IsPlainName(name)) {
        error = "template name '" + name + "' is not a plain name (" + PlainNameRule() + ")";
        return nullptr;
    }
    auto [it, inserted] = impl_->entries.try_emplace(name);
    if (inserted) it->second = impl_->Load(name);
    if (!it->second.doc) error = it->second.error;
    return it->second.doc.get();
}

std::unique_ptr<Object> TemplateCache::Build(const std::string& name, AssetStore& assets) {
    std::string error;
    if (!Get(name, error)) throw SceneLoadError({error});
    Impl::Planned& p = impl_->planned[name];
    if (!p.builder || p.assets != &assets) {
        json instance = json::object();
        instance["template"] = name;
        p.objects = json::array();
        p.objects.push_back(std::move(instance));
        p.assets = &assets;
        p.builder = std::make_unique<TreeBuilder>(assets, *this);
        p.builder->PlanRoots(p.objects, p.builder->AddSource(TemplateFile(name), ""));
        p.builder->EndPlanning();
    }
    TreeBuilder& builder = *p.builder;
    builder.Restart();
    builder.Build(0);
    if (!builder.errors().empty()) {
        std::vector<std::string> errors = builder.errors();
        builder.Restart();
        throw SceneLoadError(std::move(errors));
    }
    auto roots = builder.TakeRoots();
    builder.Restart();  // nothing of this instance stays behind
    return std::move(roots.front());
}

// ---- SceneBuilder ----

struct SceneBuilder::Impl {
    Impl(fs::path f, AssetStore& store, TemplateCache& cache) : file(std::move(f)), assets(store), templates(cache) {
        NewBuilder();
    }
    ~Impl() {
        builder.reset();
        ReturnMemoryAfterLargeLoad(planned);
    }

    void NewBuilder() {
        builder.emplace(assets, templates);
        builder->ReleaseAsBuilt();
        if (atOnce) builder->BuildEachEntry();
    }

    // Reads and plans the whole file, entry by entry; false when nothing can be built from it.
    bool Plan() {
        const std::string shown = ShownName(file);
        const std::string stem = file.stem().string();
        const bool climbs = std::any_of(file.begin(), file.end(), [](const fs::path& p) { return p == ".."; });
        if (!IsPlainName(stem) || climbs) {
            builder->AddError(shown + ": '" + stem + "' is not a plain scene name (" + PlainNameRule() + ")");
            return false;
        }
        std::string text;
        if (!ReadText(file, text)) {
            builder->AddError(shown + ": the file does not exist or cannot be read");
            return false;
        }
        std::size_t source = builder->AddSource(shown, "");
        // Each scan of the text costs about as much as a hash table growing, so only what is used is counted.
        builder->Reserve(atOnce ? 0 : CountKey(text, "\"name\""), CountKey(text, "\"id\""));
        const SceneStream stream = ReadSceneStream(
            text, [&](json& entry) { builder->PlanRootEntry(entry, source); },
            [&] {  // a repeated "objects" key: only the last one counts
                NewBuilder();
                source = builder->AddSource(shown, "");
            });
        text = std::string();
        if (!stream.syntaxError.empty() || !stream.shaped) {
            NewBuilder();  // nothing planned from a file that is not a scene
            if (!stream.syntaxError.empty()) builder->AddError(shown + ": " + stream.syntaxError);
            else builder->Context(builder->AddSource(shown, ""), "").Error("a scene file is {\"objects\": [...]}");
            return false;
        }
        // Keys the file should not have come first, as a whole-file check reports them.
        json keys = json::object();
        for (const std::string& k : stream.keys) keys[k] = nullptr;
        std::vector<std::string> keyErrors;
        ReadContext at = builder->Context(source, "");
        at.errors = &keyErrors;
        CheckKeys(keys, kSceneKeys, at, "a scene file");
        builder->PrependErrors(std::move(keyErrors));
        planned = builder->planned();
        return true;
    }

    fs::path file;
    AssetStore& assets;
    TemplateCache& templates;
    std::optional<TreeBuilder> builder;
    std::size_t planned = 0;
    bool atOnce = false;  // the whole file in one step: each entry is built as it is read
    bool started = false;
    bool finished = false;
};

SceneBuilder::SceneBuilder(fs::path file, AssetStore& assets, TemplateCache& templates)
    : impl_(std::make_unique<Impl>(std::move(file), assets, templates)) {}

SceneBuilder::~SceneBuilder() = default;

bool SceneBuilder::Step(std::size_t budget) {
    Impl& s = *impl_;
    if (s.finished) return true;
    if (!s.started) {
        s.started = true;
        s.atOnce = budget == 0;
        if (s.atOnce) s.builder->BuildEachEntry();
        if (!s.Plan()) {
            s.finished = true;
            return true;
        }
    }
    s.finished = s.builder->Build(budget);
    return s.finished;
}

bool SceneBuilder::Finished() const { return impl_->finished; }

float SceneBuilder::Progress() const { return impl_->finished ? 1.0f : impl_->builder->Progress(); }

bool SceneBuilder::Failed() const { return impl_->finished && !impl_->builder->errors().empty(); }

const std::vector<std::string>& SceneBuilder::errors() const { return impl_->builder->errors(); }

std::vector<std::unique_ptr<Object>> SceneBuilder::TakeRoots() {
    if (!impl_->finished || Failed()) return {};
    return impl_->builder->TakeRoots();
}

}  // namespace engine
