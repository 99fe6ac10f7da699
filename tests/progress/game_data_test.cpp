// The game-data record: its defaults, its save-file graph and the graphs that are no record.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "platform/core/errors.h"
#include "platform/storage/nrbf_reader.h"
#include "platform/storage/nrbf_writer.h"
#include "progress/game_data.h"
#include "progress/save_load_data.h"

namespace {

using namespace engine::nrbf;

// Checks the mapping between the game-data record and its save-file bytes in both directions. A
// record becomes an object graph with ToGraph and bytes with Write; Read and FromGraph lead back,
// and either of them can refuse with a problem text. The tests compare a round trip, pin parts of
// the byte layout, and then damage graphs between the two writing steps to see that the reader
// rejects them with the right reason.
std::vector<std::uint8_t> DefaultBytes() { return Write(ToGraph(GameData()), SaveLoadData::kLibraryName); }

std::optional<GameData> ReadBack(const std::vector<std::uint8_t>& bytes, std::string& problem) {
    const ReadResult read = Read(bytes);
    // Set before FromGraph runs, which may replace it with its own reason. An empty result means
    // that one of the two stages refused, and problem tells why.
    problem = read.problem;
    return read.graph ? FromGraph(*read.graph, problem) : std::nullopt;
}

TEST(GameData, DefaultRecordRoundTripsThroughTheSaveFormat) {
    std::string problem;
    const std::optional<GameData> back = ReadBack(DefaultBytes(), problem);
    ASSERT_TRUE(back) << problem;
    EXPECT_EQ(GameData(), *back);

    EXPECT_EQ(0, back->m_PlayerData.PlayerCoins);
    EXPECT_EQ(0, back->m_CharacterData.CurrentCharacter);
    // The sizes are asserted before indexing, so a short list ends the test instead of reading
    // past its end.
    ASSERT_EQ(2u, back->m_WeaponData.m_Weapons.size());
    for (const WeaponCategoriesData& category : back->m_WeaponData.m_Weapons) {
        ASSERT_EQ(5u, category.Weapon.size());
        for (std::size_t i = 0; i < 5; ++i) {
            EXPECT_EQ("Weapon", category.Weapon[i].Name);
            EXPECT_EQ(i == 0, category.Weapon[i].unlock);
        }
    }
    ASSERT_EQ(1u, back->m_EpisodeData.size());
    const EpisodeData& episode = back->m_EpisodeData[0];
    EXPECT_EQ(10, episode.EpisodeTotalLevel);
    EXPECT_TRUE(episode.Unlock);
    ASSERT_EQ(10u, episode.m_LevelData.size());
    for (std::size_t i = 0; i < 10; ++i) {
        EXPECT_EQ("Level" + std::to_string(i + 1), episode.m_LevelData[i].LevelSceneName);
        EXPECT_EQ(i == 0, episode.m_LevelData[i].Unlock);
    }
}

TEST(GameData, SaveFileStartsAsTheStandardSerialiserWritesIt) {
    const auto bytes = DefaultBytes();
    const std::string text(bytes.begin(), bytes.end());
    // The length 22 is given because the literal is full of zero bytes.
    const std::string head("\x00\x01\x00\x00\x00\xFF\xFF\xFF\xFF\x01\x00\x00\x00\x00\x00\x00\x00\x0C\x02\x00\x00\x00", 22);
    EXPECT_EQ(head, text.substr(0, head.size()));
    // The 1 is the length prefix in front of the library name. It takes a single byte only while
    // the name is shorter than 128 bytes; a longer name would shift the root record.
    const std::size_t root = head.size() + 1 + std::string(SaveLoadData::kLibraryName).size();
    EXPECT_EQ(std::string("\x05\x01\x00\x00\x00\x08GameData", 14), text.substr(root, 14));
    // "Weapon" as a member name and once as a value; the other nine entries refer to it.
    std::size_t weapon = 0;
    // The leading byte is the length prefix of a six-letter string, so "m_Weapons" is not counted.
    // Two categories of five weapons give ten equal values, of which one is spelled out.
    for (std::size_t at = text.find("\x06Weapon"); at != std::string::npos; at = text.find("\x06Weapon", at + 1)) ++weapon;
    EXPECT_EQ(2u, weapon);
    EXPECT_EQ(0x0B, bytes.back());
}

// Graphs that are valid messages but no game-data record.
TEST(GameData, GraphsOfOtherShapesAreNoRecord) {
    const auto member = [](Graph& g, std::size_t object, const char* name) -> Member& {
        auto& members = std::get<ClassObject>(g.objects[object]).members;
        // The result of the search is used unchecked, so the name must exist in that object. It
        // returns a reference, so a case can overwrite the member in place.
        return *std::find_if(members.begin(), members.end(), [&](const Member& m) { return m.name == name; });
    };
    struct Case {
        const char* name;
        std::function<void(Graph&)> damage;
        // Compared as a substring of the problem text.
        const char* reported;
    };
    const std::vector<Case> cases = {
        {"root of another class", [](Graph& g) { std::get<ClassObject>(g.objects[0]).className = "SaveGame"; }, "the root is not a GameData"},
        {"cycle back to the root", [&](Graph& g) { member(g, 0, "m_PlayerData").value = ObjectRef{0}; }, "m_PlayerData is not a PlayerData"},
        {"member missing", [](Graph& g) { std::get<ClassObject>(g.objects[0]).members.erase(std::get<ClassObject>(g.objects[0]).members.begin() + 3); }, "no member CurrentEpisode"},
        {"boolean for an integer",
         [&](Graph& g) { member(g, 0, "CurrentLevel") = {"CurrentLevel", BooleanMember(), true}; }, "not a 32-bit integer"},
        {"null part", [&](Graph& g) { member(g, 0, "m_WeaponData").value = Null{}; }, "not a reference to a WeaponData"},
        {"array of another class",
         [&](Graph& g) {
             // The root holds only a reference, so its index has to be followed to reach the array
             // object itself.
             const auto index = std::get<ObjectRef>(member(g, 0, "m_EpisodeData").value).index;
             std::get<ArrayObject>(g.objects[index]).elementClassName = "LevelData";
         },
         "not an array of EpisodeData"},
        {"array holding itself",
         [&](Graph& g) {
             const auto index = std::get<ObjectRef>(member(g, 0, "m_EpisodeData").value).index;
             // The array's first element now names the array. The mapping expects an EpisodeData
             // there and stops at the wrong kind of object, so it does not go round in circles.
             std::get<ArrayObject>(g.objects[index]).elements[0] = ObjectRef{index};
         },
         "m_EpisodeData[0] is not a EpisodeData"},
    };
    for (const Case& c : cases) {
        // A new graph per case, so that one case's damage does not carry over into the next.
        Graph g = ToGraph(GameData());
        c.damage(g);
        std::string problem;
        // Writing the damaged graph may itself be refused; the reader must refuse what it gets.
        std::vector<std::uint8_t> bytes;
        try {
            bytes = Write(g, "L");
        } catch (const engine::EngineError&) {
            // A refusal by the writer counts as a failure here, so a new case must be a graph that
            // Write accepts. The remaining cases still run.
            ADD_FAILURE() << c.name << ": the writer refused the graph";
            continue;
        }
        EXPECT_FALSE(ReadBack(bytes, problem)) << c.name;
        EXPECT_NE(std::string::npos, problem.find(c.reported)) << c.name << ": " << problem;
    }
}

// Shared parts are mapped each time they are reached, within a budget.
TEST(GameData, SharedPartsCannotBlowUpTheMapping) {
    Graph g = ToGraph(GameData());
    auto& root = std::get<ClassObject>(g.objects[0]);
    // Members are picked by position: the sixth of the root is the episode array and, below, the
    // third of an episode is its level array. Reordering them in ToGraph breaks these lines.
    const auto episodes = std::get<ObjectRef>(root.members[5].value).index;
    auto& array = std::get<ArrayObject>(g.objects[episodes]);
    // Copied for the same reason as the level below, since assign later replaces the elements of
    // this array.
    const Value episode = array.elements[0];
    const auto levelArray = std::get<ObjectRef>(std::get<ClassObject>(g.objects[std::get<ObjectRef>(episode).index]).members[2].value).index;
    auto& levels = std::get<ArrayObject>(g.objects[levelArray]).elements;
    const Value level = levels[0];  // a copy: assign may free what a reference into it names
    levels.assign(20000, level);
    // The graph itself stays small, with two lists of 20000 references to the same objects. The
    // cost would arise only in mapping, where each reference becomes a copy, so the limit has to
    // apply there.
    array.elements.assign(20000, episode);  // 400 million levels if copied out
    std::string problem;
    EXPECT_FALSE(ReadBack(Write(g, "L"), problem));
    EXPECT_NE(std::string::npos, problem.find("more objects than allowed")) << problem;
}

}  // namespace
