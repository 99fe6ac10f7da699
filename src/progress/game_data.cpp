/*
 * Builds the default record and converts records to and from the save file's object graph. ToGraph
 * appends each part of a record to one object list and links the parts by index; FromGraph walks
 * such a list from its root, checks class names and value types on the way, and copies the values
 * into plain records. The two directions share class and member names only as string literals, so
 * a renamed or added member has to be changed in both.
 */
#include "progress/game_data.h"

#include <cstdint>

using namespace engine::nrbf;

WeaponData::WeaponData() {
    for (int c = 0; c < kCategories; ++c) {
        WeaponCategoriesData category(kEntriesPerCategory);
        for (int e = 0; e < kEntriesPerCategory; ++e) category.Weapon[static_cast<std::size_t>(e)] = WeaponSelectionData(e == 0);
        m_Weapons.push_back(std::move(category));
    }
}

// A negative count gives no levels, since the cast alone would ask for a huge vector, but
// EpisodeTotalLevel keeps the number as passed.
EpisodeData::EpisodeData(int totalLevels, bool unlocked)
    : EpisodeTotalLevel(totalLevels), Unlock(unlocked), m_LevelData(static_cast<std::size_t>(totalLevels < 0 ? 0 : totalLevels)) {}

GameData::GameData() {
    EpisodeData episode(kDefaultLevels, true);
    for (int i = 0; i < kDefaultLevels; ++i)
        episode.m_LevelData[static_cast<std::size_t>(i)] = LevelData("Level" + std::to_string(i + 1), i == 0);
    m_EpisodeData.push_back(std::move(episode));
}

// --- To the save file's graph ---

namespace {

Member IntMember(const char* name, int v) { return {name, Int32Member(), Integer{PrimitiveType::Int32, v}}; }
Member BoolMember(const char* name, bool v) { return {name, BooleanMember(), v}; }
Member TextMember(const char* name, const std::string& v) { return {name, StringMember(), v}; }

// Links objects by index because the growing vector may move its elements. Parts are added before
// the object that refers to them, except for the root at 0. A builder serves one Build, which
// moves the graph out.
class GraphBuilder {
public:
    Graph Build(const GameData& d) {
        // For a default record PlayerData then lands at 1, CharacterData at 2, the weapon objects
        // at 3 to 18 and the episode objects at 19 to 31, as the braces below are evaluated left
        // to right.
        graph_.objects.emplace_back();  // the root, filled last
        ClassObject root{"GameData",
                         {RefMember("m_PlayerData", "PlayerData", Add("PlayerData", {IntMember("PlayerCoins", d.m_PlayerData.PlayerCoins)})),
                          RefMember("m_CharacterData", "CharacterData",
                                    Add("CharacterData", {IntMember("CurrentCharacter", d.m_CharacterData.CurrentCharacter)})),
                          RefMember("m_WeaponData", "WeaponData", Weapons(d.m_WeaponData)),
                          IntMember("CurrentEpisode", d.CurrentEpisode), IntMember("CurrentLevel", d.CurrentLevel),
                          ArrayMember("m_EpisodeData", "EpisodeData", Each(d.m_EpisodeData, [&](const EpisodeData& e) { return Episode(e); }))}};
        // Stored by index only now: the calls above have grown the list, and a reference to slot 0
        // taken earlier could dangle.
        graph_.objects[0] = std::move(root);
        graph_.root = 0;
        return std::move(graph_);
    }

private:
    static Member RefMember(const char* name, const std::string& className, std::size_t index) {
        return {name, ClassMember(className), ObjectRef{index}};
    }
    // The member's type carries "[]", while the array object keeps the bare element class that
    // GraphMapper::Array compares. An empty list becomes an empty array, not a null.
    Member ArrayMember(const char* name, const std::string& elementClass, const std::vector<std::size_t>& elements) {
        ArrayObject array{elementClass, {}};
        for (std::size_t e : elements) array.elements.emplace_back(ObjectRef{e});
        return RefMember(name, elementClass + "[]", AddObject(std::move(array)));
    }
    // One `add` may append several objects, so the indices need not be adjacent: the default
    // categories sit at 9 and 16, each after its five entries and their array.
    template <class T, class Fn>
    std::vector<std::size_t> Each(const std::vector<T>& items, Fn add) {
        std::vector<std::size_t> indices;
        for (const T& item : items) indices.push_back(add(item));
        return indices;
    }
    std::size_t Add(std::string className, std::vector<Member> members) {
        return AddObject(ClassObject{std::move(className), std::move(members)});
    }
    std::size_t AddObject(Object o) {
        graph_.objects.push_back(std::move(o));
        return graph_.objects.size() - 1;
    }

    std::size_t Weapons(const WeaponData& w) {
        const auto categories = Each(w.m_Weapons, [&](const WeaponCategoriesData& c) {
            const auto entries = Each(c.Weapon, [&](const WeaponSelectionData& s) {
                return Add("WeaponSelectionData", {TextMember("Name", s.Name), BoolMember("unlock", s.unlock)});
            });
            return Add("WeaponCategoriesData", {ArrayMember("Weapon", "WeaponSelectionData", entries)});
        });
        return Add("WeaponData", {IntMember("CurrentLightWeapon", w.CurrentLightWeapon),
                                  IntMember("CurrentHeavyWeapon", w.CurrentHeavyWeapon),
                                  IntMember("CurrentRangedWeapon", w.CurrentRangedWeapon),
                                  ArrayMember("m_Weapons", "WeaponCategoriesData", categories)});
    }

    std::size_t Episode(const EpisodeData& e) {
        const auto levels = Each(e.m_LevelData, [&](const LevelData& l) {
            return Add("LevelData", {TextMember("LevelSceneName", l.LevelSceneName), BoolMember("Unlock", l.Unlock)});
        });
        return Add("EpisodeData", {IntMember("EpisodeTotalLevel", e.EpisodeTotalLevel), BoolMember("Unlock", e.Unlock),
                                   ArrayMember("m_LevelData", "LevelData", levels)});
    }

    Graph graph_;
};

// --- From a graph read from the file ---

struct MappingError {
    std::string text;
};

// Refers to the graph without copying it, so the graph must outlive the mapper. The object count
// runs over the mapper's whole life, which makes it good for one record.
class GraphMapper {
public:
    explicit GraphMapper(const Graph& graph) : graph_(graph) {}

    GameData Root() {
        const ClassObject& o = Class(ObjectRef{graph_.root}, "GameData", "the root");
        // Starts with the defaults, but each field is overwritten below; a missing member fails
        // instead of keeping its default.
        GameData d;
        d.m_PlayerData.PlayerCoins = Int(Class(Get(o, "m_PlayerData"), "PlayerData", "m_PlayerData"), "PlayerCoins");
        d.m_CharacterData.CurrentCharacter =
            Int(Class(Get(o, "m_CharacterData"), "CharacterData", "m_CharacterData"), "CurrentCharacter");
        d.m_WeaponData = Weapons(Class(Get(o, "m_WeaponData"), "WeaponData", "m_WeaponData"));
        d.CurrentEpisode = Int(o, "CurrentEpisode");
        d.CurrentLevel = Int(o, "CurrentLevel");
        d.m_EpisodeData = Array<EpisodeData>(o, "m_EpisodeData", "EpisodeData", [&](const ClassObject& e) { return Episode(e); });
        return d;
    }

private:
    // Counts class objects, not arrays; a default record uses 27. Without the limit, 300
    // references to one category holding 300 references to one entry would turn a handful of
    // objects into 90,000 entries.
    static constexpr std::size_t kMaxMappedObjects = 1 << 16;

    [[noreturn]] static void Fail(const std::string& text) { throw MappingError{text}; }

    // Finds members by name, so their order and any extra ones do not matter; with duplicates the
    // first wins.
    static const Value& Get(const ClassObject& o, const char* member) {
        for (const Member& m : o.members)
            if (m.name == member) return m.value;
        Fail(o.className + " has no member " + member);
    }

    // A reference to a class object named `className`; shared parts are mapped
    // again each time, within a budget, so no file can make the mapping explode.
    const ClassObject& Class(const Value& v, const std::string& className, const std::string& where) {
        const ObjectRef* ref = std::get_if<ObjectRef>(&v);
        // A null ends here too, which is how null array elements are refused.
        if (!ref) Fail(where + " is not a reference to a " + className);
        if (++mapped_ > kMaxMappedObjects) Fail("the record refers to more objects than allowed");
        const auto* o = std::get_if<ClassObject>(&graph_.objects.at(ref->index));
        // Each level of nesting asks for a different class, so a reference back to an enclosing
        // object fails on its name and a cycle cannot recurse.
        if (!o || o->className != className) Fail(where + " is not a " + className);
        return *o;
    }

    static int Int(const ClassObject& o, const char* member) {
        const auto* i = std::get_if<Integer>(&Get(o, member));
        if (!i || i->type != PrimitiveType::Int32) Fail(o.className + "." + member + " is not a 32-bit integer");
        return static_cast<int>(i->value);
    }
    static bool Bool(const ClassObject& o, const char* member) {
        const bool* b = std::get_if<bool>(&Get(o, member));
        if (!b) Fail(o.className + "." + member + " is not a boolean");
        return *b;
    }
    // A null string reads as empty.
    static std::string Text(const ClassObject& o, const char* member) {
        const Value& v = Get(o, member);
        if (std::holds_alternative<Null>(v)) return {};
        const auto* s = std::get_if<std::string>(&v);
        if (!s) Fail(o.className + "." + member + " is not a string");
        return *s;
    }

    // A null array reads as empty; a null element is refused.
    template <class T, class Fn>
    std::vector<T> Array(const ClassObject& o, const char* member, const std::string& elementClass, Fn map) {
        const Value& v = Get(o, member);
        std::vector<T> items;
        // Has to precede the reference test, where a null would be reported as a wrong type.
        if (std::holds_alternative<Null>(v)) return items;
        const std::string where = o.className + "." + member;
        const ObjectRef* ref = std::get_if<ObjectRef>(&v);
        const auto* array = ref ? std::get_if<ArrayObject>(&graph_.objects.at(ref->index)) : nullptr;
        if (!array || array->elementClassName != elementClass) Fail(where + " is not an array of " + elementClass);
        // The position goes into the error text: a null fourth level gives
        // "EpisodeData.m_LevelData[3] is not a reference to a LevelData".
        for (std::size_t i = 0; i < array->elements.size(); ++i)
            items.push_back(map(Class(array->elements[i], elementClass, where + "[" + std::to_string(i) + "]")));
        return items;
    }

    WeaponData Weapons(const ClassObject& o) {
        WeaponData w;
        w.CurrentLightWeapon = Int(o, "CurrentLightWeapon");
        w.CurrentHeavyWeapon = Int(o, "CurrentHeavyWeapon");
        w.CurrentRangedWeapon = Int(o, "CurrentRangedWeapon");
        w.m_Weapons = Array<WeaponCategoriesData>(o, "m_Weapons", "WeaponCategoriesData", [&](const ClassObject& c) {
            WeaponCategoriesData category;
            category.Weapon = Array<WeaponSelectionData>(c, "Weapon", "WeaponSelectionData", [&](const ClassObject& s) {
                WeaponSelectionData entry(Bool(s, "unlock"));
                // Replaces the constructor's "Weapon" even for a null name, which becomes empty.
                entry.Name = Text(s, "Name");
                return entry;
            });
            return category;
        });
        return w;
    }

    EpisodeData Episode(const ClassObject& o) {
        EpisodeData e;
        // Taken as stored, without comparing it to the number of levels read below.
        e.EpisodeTotalLevel = Int(o, "EpisodeTotalLevel");
        e.Unlock = Bool(o, "Unlock");
        e.m_LevelData = Array<LevelData>(o, "m_LevelData", "LevelData",
                                         [&](const ClassObject& l) { return LevelData(Text(l, "LevelSceneName"), Bool(l, "Unlock")); });
        return e;
    }

    const Graph& graph_;
    std::size_t mapped_ = 0;
};

}  // namespace

Graph ToGraph(const GameData& data) { return GraphBuilder().Build(data); }

// All or nothing: one bad member discards the whole record. `problem` is written only on a mapping
// error, and the returned record holds copies, so it does not depend on the graph.
std::optional<GameData> FromGraph(const Graph& graph, std::string& problem) {
    try {
        return GraphMapper(graph).Root();
    } catch (const MappingError& error) {
        problem = error.text;
        return std::nullopt;
    }
}
