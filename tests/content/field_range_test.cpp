// Every integer and enumeration field the game registers refuses, at load,
// a number its C++ type cannot hold or its enumeration does not declare.

#include <stdlib.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "app/register_types.h"
#include "platform/core/asset.h"
#include "platform/core/registry.h"
#include "platform/core/scene_builder.h"

namespace {

namespace fs = std::filesystem;
using engine::FieldInfo;
using engine::FieldShape;
using engine::Registry;
using engine::TypeInfo;

// One out-of-range value for one field: where it sits in "fields" and where the error must point.
struct Probe {
    std::string fieldsJson;  // {"name": value}
    std::string place;       // "Type.name[0].inner"
    std::string value;
    // Decides which of the two totals at the end of the test this probe counts towards.
    bool enumeration = false;
};

// Gives the number just under the field's range as text, so that it may lie outside every C++
// integer type. A minimum of 0 gives "-1". The lowest 64-bit value cannot be reduced by one
// without overflow, so its neighbour is spelled out. Enumerations use -1 whatever their minimum,
// which works as long as none of them declares -1.
std::string Below(const FieldShape& s) {
    if (s.number == FieldShape::Number::Enumeration) return "-1";
    if (s.min == std::numeric_limits<std::int64_t>::min()) return "-9223372036854775809";
    return std::to_string(s.min - 1);
}
// The counterpart at the upper end: a maximum of 255 gives "256". For the largest unsigned 64-bit
// value the sum would wrap round to 0, a valid number, so the text is written out.
std::string Above(const FieldShape& s) {
    if (s.max == std::numeric_limits<std::uint64_t>::max()) return "18446744073709551616";
    return std::to_string(s.max + 1);
}
// Wraps a value in one-element lists: "256" at depth 2 becomes "[[256]]", and depth 0 leaves it
// unchanged. ListPath must give the matching path, here "[0][0]", or the expected error place
// would be wrong.
std::string InLists(const std::string& value, int depth) {
    return std::string(depth, '[') + value + std::string(depth, ']');
}
std::string ListPath(int depth) {
    std::string path;
    for (int i = 0; i < depth; ++i) path += "[0]";
    return path;
}

// The bad values of `field` written as its JSON value (records are walked into).
void AddProbes(const FieldInfo& field, const std::string& place, std::vector<std::pair<std::string, Probe>>& out,
               int depth = 0) {
    const FieldShape& s = field.shape;
    const std::string at = place + field.name + ListPath(s.listDepth);
    if (s.number != FieldShape::Number::None) {
        for (const std::string& v : {Below(s), Above(s)}) {
            Probe p;
            p.value = v;
            p.place = at;
            p.enumeration = s.number == FieldShape::Number::Enumeration;
            out.push_back({InLists(v, s.listDepth), p});
        }
        return;
    }
    // A record type of void marks a field that holds no record. Such fields, and records unknown
    // to the registry, yield no probes.
    const TypeInfo* record = s.record == typeid(void) ? nullptr : Registry::Global().Find(s.record);
    // Stops records that contain themselves. Records are opened at depths 0 to 3; numbers directly
    // inside the last of these are still probed.
    if (!record || depth > 3) return;
    for (const FieldInfo& inner : record->fields()) {
        // The inner call already returns the full place, so only the JSON needs wrapping. For an
        // inner field "id" in a list of records, "-1" becomes [{"id": -1}]. The other members are
        // left out, which keeps the bad value the only cause of an error.
        std::vector<std::pair<std::string, Probe>> innerProbes;
        AddProbes(inner, at + ".", innerProbes, depth + 1);
        for (auto& [json, probe] : innerProbes)
            out.push_back({InLists("{\"" + inner.name + "\": " + json + "}", s.listDepth), probe});
    }
}

class FieldRanges : public ::testing::Test {
protected:
    void SetUp() override {
        app::RegisterGameTypes();
        std::string pattern = (fs::temp_directory_path() / "gm-ranges-XXXXXX").string();
        // mkdtemp writes the chosen name over the X characters, so it needs the string's own
        // writable buffer.
        ASSERT_NE(nullptr, mkdtemp(pattern.data()));
        content_ = pattern;
        fs::create_directories(content_ / "scenes");
        fs::create_directories(content_ / "templates");
    }
    void TearDown() override { fs::remove_all(content_); }

    std::vector<std::string> Load(const std::string& component, const std::string& fields) {
        const fs::path file = content_ / "scenes" / "Probe.json";
        // The file is rewritten for each probe. The stream is a temporary that closes at the end
        // of this statement, so the builder reads complete text.
        std::ofstream(file, std::ios::trunc) << R"({"objects": [{"name": "A", "components": [{"type": ")" << component
                                             << R"(", "fields": {)" << fields << "}}]}]}";
        engine::AssetStore assets(content_);
        engine::TemplateCache templates(content_ / "templates");
        engine::SceneBuilder builder(file, assets, templates);
        builder.Step(0);
        EXPECT_TRUE(builder.Failed()) << component << " accepted " << fields;
        return builder.errors();
    }

    fs::path content_;
};

TEST_F(FieldRanges, EveryIntegerAndEnumerationFieldRefusesNumbersOutsideItsRange) {
    int integers = 0, enumerations = 0;
    for (const TypeInfo* type : Registry::Global().Types()) {
        // Types that are not components, or for which Create returns null, cannot be placed on the
        // scene's object.
        if (type->kind() != TypeInfo::Kind::Component || !type->Create()) continue;
        for (const FieldInfo& field : type->fields()) {
            std::vector<std::pair<std::string, Probe>> probes;
            AddProbes(field, type->name() + ".", probes);
            for (const auto& [json, probe] : probes) {
                SCOPED_TRACE(probe.place + " = " + probe.value);
                const auto errors = Load(type->name(), "\"" + field.name + "\": " + json);
                const std::string expected = "scenes/Probe.json: A: " + probe.place + ": ";
                // Exactly one error is wanted: none would mean the value slipped through, and more
                // would mean the load also failed for another reason. Being fatal, the check also
                // guards errors[0] below.
                ASSERT_EQ(1u, errors.size());
                EXPECT_EQ(0u, errors[0].rfind(expected, 0)) << errors[0];
                (probe.enumeration ? enumerations : integers) += 1;
            }
        }
    }
    // The walk reached the fields it exists for (numbers from the registered game types).
    EXPECT_GE(enumerations, 2 * 10);
    // Each number yields two probes, one below and one above, so 20 stands for at least ten
    // places. Without these bounds an empty registry would pass.
    EXPECT_GE(integers, 2 * 10);
}

}  // namespace
