// Every layout of the content, read from its scene and template files the way
// docs/ui.md lays widgets out, on the narrowest (4:3) and widest (21:9) screens
// the game supports: whatever a finger presses stays on screen, is at least 96
// reference pixels in its smaller dimension (48 dp on a 360 dp high phone) and
// keeps 16 reference pixels from every neighbour shown with it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr float kMinTarget = 96, kMinGap = 16, kHeight = 720;
constexpr float kScreenWidths[] = {960, 1680};  // 4:3 and 21:9 at the reference height

struct Box {
    float x = 0, y = 0, w = 0, h = 0;
};

// A group of widgets shown together: the canvas, an object authored inactive
// that something turns on, or a full-screen panel. `covers`: it hides what
// lies beneath it (a full-screen panel).
struct Layer {
    int parent = -1;
    bool covers = false;
};

struct Target {
    std::string path;
    Box box;
    int layer = 0;
    std::vector<std::string> ancestors;  // paths of the objects above it
};

const json* ComponentOf(const json& object, const std::string& type) {
    if (!object.contains("components")) return nullptr;
    for (const json& c : object["components"])
        if (c.at("type") == type) return &c;
    return nullptr;
}

std::pair<float, float> Pair(const json& fields, const char* key, float x, float y) {
    if (!fields.contains(key)) return {x, y};
    return {fields[key][0].get<float>(), fields[key][1].get<float>()};
}

// The anchored position a widget rests at when shown: where its first
// anchored-position tween ends, else its authored one.
std::pair<float, float> RestingPosition(const json& object, const json& fields) {
    if (object.contains("components"))
        for (const json& c : object["components"])
            if (c.at("type") == "TweenAnimation" && c["fields"].value("kind", 3) == 5)
                return {c["fields"]["to"][0].get<float>(), c["fields"]["to"][1].get<float>()};
    return Pair(fields, "anchoredPosition", 0, 0);
}

Box LayOut(const json& object, const json& fields, const Box& parent) {
    const auto [minX, minY] = Pair(fields, "anchorMin", 0.5f, 0.5f);
    const auto [maxX, maxY] = Pair(fields, "anchorMax", 0.5f, 0.5f);
    const auto [pivotX, pivotY] = Pair(fields, "pivot", 0.5f, 0.5f);
    const auto [posX, posY] = RestingPosition(object, fields);
    const auto [deltaX, deltaY] = Pair(fields, "sizeDelta", 100, 100);
    const float boxX = parent.x + parent.w * minX, boxY = parent.y + parent.h * minY;
    const float boxW = parent.w * (maxX - minX), boxH = parent.h * (maxY - minY);
    const float w = boxW + deltaX, h = boxH + deltaY;
    return {boxX + boxW * pivotX + posX - w * pivotX, boxY + boxH * pivotY + posY - h * pivotY, w, h};
}

bool Pressable(const json& object) {
    if (!ComponentOf(object, "RectTransform")) return false;
    if (const json* button = ComponentOf(object, "Button"))
        if (!button->value("fields", json::object()).value("onClick", json::array()).empty()) return true;
    return ComponentOf(object, "InputField") || ComponentOf(object, "IPointers");
}

bool FullScreen(const json& fields) {
    return Pair(fields, "anchorMin", 0.5f, 0.5f) == std::pair{0.0f, 0.0f} &&
           Pair(fields, "anchorMax", 0.5f, 0.5f) == std::pair{1.0f, 1.0f} &&
           Pair(fields, "sizeDelta", 100, 100) == std::pair{0.0f, 0.0f};
}

class Walker {
public:
    explicit Walker(float width) : screen_{0, 0, width, kHeight} {}

    // The pressable widgets of one canvas and the layers they show in.
    struct Canvas {
        std::vector<Layer> layers;
        std::vector<Target> targets;
    };
    std::vector<Canvas> canvases;

    void Walk(const json& object, const std::string& path, Box box, int canvas, int layer,
              std::vector<std::string> ancestors) {
        const std::string here = path.empty() ? object.value("name", "?") : path + "/" + object.value("name", "?");
        if (object.contains("template")) return;  // checked in its own file
        if (ComponentOf(object, "Canvas")) {
            canvases.emplace_back();
            canvas = static_cast<int>(canvases.size()) - 1;
            canvases[canvas].layers.push_back({});
            layer = 0;
            box = screen_;
        } else if (const json* rt = ComponentOf(object, "RectTransform")) {
            box = LayOut(object, rt->value("fields", json::object()), box);
        }
        const json* rt = ComponentOf(object, "RectTransform");
        const bool covers = rt && ComponentOf(object, "Image") && FullScreen(rt->value("fields", json::object()));
        if (canvas >= 0 && layer >= 0 && (covers || !object.value("active", true))) {
            canvases[canvas].layers.push_back({layer, covers});
            layer = static_cast<int>(canvases[canvas].layers.size()) - 1;
        }
        if (canvas >= 0 && Pressable(object)) canvases[canvas].targets.push_back({here, box, layer, ancestors});
        ancestors.push_back(here);
        if (object.contains("children"))
            for (const json& child : object["children"]) Walk(child, here, box, canvas, layer, ancestors);
    }

    // Shown together: the same layer, or one layer inside the other with nothing covering in between.
    static bool ShownTogether(const Canvas& c, int a, int b) {
        for (int pass = 0; pass < 2; ++pass, std::swap(a, b))
            for (int l = a; l >= 0; l = c.layers[l].parent) {
                if (l == b) return true;
                if (c.layers[l].covers) break;
            }
        return false;
    }

private:
    Box screen_;
};

float Gap(const Box& a, const Box& b) {
    const float dx = std::max(b.x - (a.x + a.w), a.x - (b.x + b.w));
    const float dy = std::max(b.y - (a.y + a.h), a.y - (b.y + b.h));
    return std::max(dx, dy);
}

std::vector<fs::path> ContentFiles() {
    const fs::path content = fs::path(GM_REPO_DIR) / "content";
    std::vector<fs::path> files;
    for (const char* folder : {"scenes", "templates"})
        for (const auto& entry : fs::directory_iterator(content / folder))
            if (entry.path().extension() == ".json") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

constexpr float kMinLabel = 20;  // reference pixels of a line of text

// The main camera's position and vertical field of view, when the scene has one.
std::optional<std::pair<float, float>> MainCamera(const json& doc) {
    for (const json& o : doc.at("objects"))
        if (o.value("tag", "") == "MainCamera")
            if (const json* camera = ComponentOf(o, "Camera")) {
                const json t = o.value("transform", json::object());
                const float z = t.contains("position") ? t["position"][2].get<float>() : 0;
                return std::pair{z, camera->value("fields", json::object()).value("fieldOfView", 60.0f)};
            }
    return std::nullopt;
}

// Every label reads at least 20 reference pixels high: widget texts by their
// size, 3D texts by their line height seen through the main camera (which
// looks along +Z; the texts sit in unrotated, unscaled groups).
void ExpectReadableLabels(const json& object, const std::optional<std::pair<float, float>>& camera, float z,
                          const std::string& path) {
    const std::string here = path + "/" + object.value("name", "?");
    if (object.contains("transform") && object["transform"].contains("position"))
        z += object["transform"]["position"][2].get<float>();
    if (const json* label = ComponentOf(object, "Text")) {
        EXPECT_GE(label->value("fields", json::object()).value("fontSize", 24), kMinLabel) << here;
    }
    if (const json* label = ComponentOf(object, "WorldText"); label && camera) {
        const float unitsPerPixel = (z - camera->first) * std::tan(camera->second * 3.14159265f / 360) / (kHeight / 2);
        const float line = label->value("fields", json::object()).value("characterSize", 1.0f) / unitsPerPixel;
        EXPECT_GE(line, kMinLabel) << here << " is a " << line << " pixel line";
    }
    if (object.contains("children"))
        for (const json& child : object["children"]) ExpectReadableLabels(child, camera, z, here);
}

TEST(LayoutTest, EveryLabelIsAtLeastTwentyReferencePixelsHigh) {
    for (const fs::path& file : ContentFiles()) {
        SCOPED_TRACE(file.filename().string());
        std::ifstream in(file);
        const json doc = json::parse(in);
        const auto camera = MainCamera(doc);
        for (const json& root : doc.at("objects")) ExpectReadableLabels(root, camera, 0, "");
    }
}

TEST(LayoutTest, EveryTapTargetFitsIsLargeEnoughAndKeepsItsDistanceFromFourThreeToTwentyOneNine) {
    int checked = 0;
    for (const fs::path& file : ContentFiles()) {
        std::ifstream in(file);
        const json doc = json::parse(in);
        for (const float width : kScreenWidths) {
            SCOPED_TRACE(file.filename().string() + " at " + std::to_string(static_cast<int>(width)) + " x 720");
            Walker walker(width);
            for (const json& root : doc.at("objects")) walker.Walk(root, "", {0, 0, width, kHeight}, -1, 0, {});
            for (const Walker::Canvas& canvas : walker.canvases) {
                for (const Target& t : canvas.targets) {
                    ++checked;
                    EXPECT_GE(std::min(t.box.w, t.box.h), kMinTarget) << t.path << " is too small to press";
                    EXPECT_TRUE(t.box.x >= 0 && t.box.y >= 0 && t.box.x + t.box.w <= width &&
                                t.box.y + t.box.h <= kHeight)
                        << t.path << " leaves the screen: " << t.box.x << ", " << t.box.y << ", " << t.box.w << " x "
                        << t.box.h;
                }
                for (std::size_t i = 0; i < canvas.targets.size(); ++i)
                    for (std::size_t j = i + 1; j < canvas.targets.size(); ++j) {
                        const Target &a = canvas.targets[i], &b = canvas.targets[j];
                        const bool nested = std::find(b.ancestors.begin(), b.ancestors.end(), a.path) != b.ancestors.end();
                        if (nested || !Walker::ShownTogether(canvas, a.layer, b.layer)) continue;
                        EXPECT_GE(Gap(a.box, b.box), kMinGap) << a.path << " and " << b.path << " are too close";
                    }
            }
        }
    }
    EXPECT_GT(checked, 40) << "the scenes' buttons were found";
}

}  // namespace
