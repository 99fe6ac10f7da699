// The game in its window under a virtual display (Xvfb with software GL): each
// scene is drawn, and widgets show up where their layout puts them. Skipped
// where xvfb-run is missing.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stb_image.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr int kWidth = 1280, kHeight = 720;

struct Color8 {
    int r = 0, g = 0, b = 0;
};

// A screenshot; y counts from the bottom like the game's screen positions.
class Picture {
public:
    explicit Picture(const fs::path& file) {
        int channels = 0;
        unsigned char* data = stbi_load(file.string().c_str(), &width_, &height_, &channels, 3);
        if (data) pixels_.assign(data, data + static_cast<std::size_t>(width_) * height_ * 3);
        stbi_image_free(data);
    }
    bool ok() const { return !pixels_.empty(); }
    int width() const { return width_; }
    int height() const { return height_; }
    Color8 At(float x, float y) const {
        const int px = static_cast<int>(x), py = height_ - 1 - static_cast<int>(y);
        const std::size_t i = (static_cast<std::size_t>(py) * width_ + px) * 3;
        return {pixels_[i], pixels_[i + 1], pixels_[i + 2]};
    }
    // The share of pixels that differ from the most common colour.
    double Variety() const {
        std::map<int, int> counts;
        for (std::size_t i = 0; i < pixels_.size(); i += 3) ++counts[pixels_[i] << 16 | pixels_[i + 1] << 8 | pixels_[i + 2]];
        int most = 0;
        for (const auto& [c, n] : counts) most = std::max(most, n);
        const double all = static_cast<double>(pixels_.size() / 3);
        return (all - most) / all;
    }

private:
    int width_ = 0, height_ = 0;
    std::vector<unsigned char> pixels_;
};

bool Near(Color8 a, Color8 b, int tolerance = 6) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

std::string Describe(Color8 c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

Color8 Hex(const std::string& hex) {
    const auto byte = [&](std::size_t at) { return std::stoi(hex.substr(at, 2), nullptr, 16); };
    return {byte(1), byte(3), byte(5)};
}

// A widget's rectangle from its scene-file RectTransform in its parent's
// rectangle, as docs/ui.md describes the layout.
struct Box {
    float x, y, w, h;
    float cx() const { return x + w / 2; }
    float cy() const { return y + h / 2; }
};

Box LayOut(const json& rt, const Box& parent) {
    const auto v = [&](const char* key, float dx, float dy) {
        const json& f = rt.at(key);
        return std::pair<float, float>{f[0].get<float>() * dx, f[1].get<float>() * dy};
    };
    const auto [minX, minY] = v("anchorMin", 1, 1);
    const auto [maxX, maxY] = v("anchorMax", 1, 1);
    const auto [pivotX, pivotY] = v("pivot", 1, 1);
    const auto [posX, posY] = v("anchoredPosition", 1, 1);
    const auto [deltaX, deltaY] = v("sizeDelta", 1, 1);
    const float boxX = parent.x + parent.w * minX, boxY = parent.y + parent.h * minY;
    const float boxW = parent.w * (maxX - minX), boxH = parent.h * (maxY - minY);
    const float w = boxW + deltaX, h = boxH + deltaY;
    return {boxX + boxW * pivotX + posX - w * pivotX, boxY + boxH * pivotY + posY - h * pivotY, w, h};
}

const json* ComponentOf(const json& object, const std::string& type) {
    const auto components = object.find("components");
    if (components == object.end()) return nullptr;
    for (const json& c : *components)
        if (c.at("type") == type) return &c;
    return nullptr;
}

// The rectangle and image colour of the object at `path` (names from a root) in a scene or template file.
std::pair<Box, Color8> Widget(const fs::path& file, const std::vector<std::string>& path, float width = kWidth,
                              float height = kHeight) {
    std::ifstream in(file);
    const json doc = json::parse(in);
    // The game's canvases lay out for a 720-high screen and scale with the height.
    const float scale = height / kHeight;
    const Box screen{0, 0, width / scale, kHeight};
    Box box = screen;
    const json* level = &doc.at("objects");
    const json* object = nullptr;
    for (const std::string& name : path) {
        object = nullptr;
        for (const json& o : *level)
            if (o.value("name", "") == name) object = &o;
        if (!object) throw std::runtime_error(file.string() + ": no object " + name);
        if (ComponentOf(*object, "Canvas")) box = screen;
        else if (const json* rt = ComponentOf(*object, "RectTransform")) box = LayOut(rt->at("fields"), box);
        const auto children = object->find("children");
        level = children != object->end() ? &*children : nullptr;
        if (!level && &name != &path.back()) throw std::runtime_error(file.string() + ": " + name + " has no children");
    }
    const json* image = ComponentOf(*object, "Image");
    box = {box.x * scale, box.y * scale, box.w * scale, box.h * scale};
    return {box, image ? Hex(image->at("fields").at("color").get<std::string>()) : Color8{}};
}

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
        dir_ = fs::temp_directory_path() / ("gm-window-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        // Mesa's driver leaves a block behind when it is unloaded, in a module
        // LeakSanitizer can no longer name: the game's own leaks are checked by the other tests.
        ::setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
    }
    void TearDown() override {
        if (!dir_.empty()) fs::remove_all(dir_);
    }

    // Runs the game in a window at a fixed frame time; returns the exit code, output in `output`.
    int Play(const std::string& args, std::string& output, const fs::path& content = GM_CONTENT_DIR) {
        const std::string size = std::to_string(width_) + "x" + std::to_string(height_);
        const std::string command = "xvfb-run -a -s '-screen 0 " + size + "x24' " + GM_GEARMONGER + " --content " +
                                    content.string() + " --data-dir " + (dir_ / "data").string() +
                                    " --frame-time 0.0166667 --window-size " + size + " " + args + " 2>&1";
        FILE* pipe = ::popen(command.c_str(), "r");
        char buffer[4096];
        while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
        const int status = ::pclose(pipe);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // A content folder of one scene (and the game's fonts) in the test's folder.
    fs::path OneSceneContent(const std::string& name, const char* scene) {
        const fs::path content = dir_ / "content";
        fs::create_directories(content / "scenes");
        fs::create_symlink(fs::path(GM_CONTENT_DIR) / "fonts", content / "fonts");
        std::ofstream(content / "build.json") << R"({"scenes": [")" << name << R"("]})";
        std::ofstream(content / "scenes" / (name + ".json")) << scene;
        return content;
    }

    fs::path dir_;
    int width_ = kWidth, height_ = kHeight;  // of the virtual screen and the window
};

// Scenes with widgets on screen (the engine demo has none: it shows only the background).
bool HasCanvas(const std::string& scene) {
    std::ifstream in(fs::path(GM_CONTENT_DIR) / "scenes" / (scene + ".json"));
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return text.find("\"Canvas\"") != std::string::npos;
}

TEST_F(WindowTest, EverySceneOfTheBuildWithWidgetsIsDrawn) {
    std::ifstream in(fs::path(GM_CONTENT_DIR) / "build.json");
    const json build = json::parse(in);
    for (const std::string scene : build.at("scenes")) {
        if (!HasCanvas(scene)) continue;
        SCOPED_TRACE(scene);
        const fs::path shot = dir_ / (scene + ".png");
        std::string output;
        ASSERT_EQ(Play("--scene " + scene + " --screenshot " + shot.string() + " --at 1", output), 0) << output;
        const Picture picture(shot);
        ASSERT_TRUE(picture.ok()) << "no screenshot: " << output;
        EXPECT_EQ(picture.width(), kWidth);
        EXPECT_EQ(picture.height(), kHeight);
        EXPECT_GT(picture.Variety(), 0.005) << "the screen is one flat colour";
    }
}

TEST_F(WindowTest, TheLevelsWidgetsAreWhereTheLayoutPutsThemAndPressesReachThem) {
    const fs::path content(GM_CONTENT_DIR);
    const fs::path gameplay = content / "scenes" / "Gameplay.json";
    const auto [skip, skipColor] = Widget(gameplay, {"HUD", "Skip"});
    const auto [resume, resumeColor] = Widget(gameplay, {"HUD", "Paused", "Resume"});
    const auto [paused, pausedColor] = Widget(gameplay, {"HUD", "Paused"});

    // The level's HUD, then the pause button tapped and the pause panel in.
    const fs::path script = dir_ / "pause.txt";
    std::ofstream(script) << "at 2 tap @HUD/Pause\n";
    const fs::path level = dir_ / "level.png", pausedShot = dir_ / "paused.png";
    std::string output;
    ASSERT_EQ(Play("--scene Gameplay --script " + script.string() + " --screenshot " + level.string() +
                       " --at 1.5 --screenshot " + pausedShot.string() + " --at 2.5",
                   output),
              0)
        << output;

    const Picture picture(level);
    ASSERT_TRUE(picture.ok()) << output;
    // Inside the button, clear of its label and its round corners: the image colour.
    EXPECT_TRUE(Near(picture.At(skip.x + 4, skip.cy()), skipColor)) << Describe(picture.At(skip.x + 4, skip.cy()));

    const Picture after(pausedShot);
    ASSERT_TRUE(after.ok()) << output;
    EXPECT_FALSE(Near(after.At(skip.x + 4, skip.cy()), skipColor, 20)) << "the pause panel covers the HUD";
    EXPECT_TRUE(Near(after.At(paused.x + 8, paused.y + 8), pausedColor, 24))
        << Describe(after.At(paused.x + 8, paused.y + 8)) << " vs " << Describe(pausedColor);
    // The panel's button where its layout puts it: its colour inside, the panel just outside.
    EXPECT_TRUE(Near(after.At(resume.x + 4, resume.cy()), resumeColor)) << Describe(after.At(resume.x + 4, resume.cy()));
    EXPECT_FALSE(Near(after.At(resume.x - 6, resume.cy()), resumeColor, 40)) << "the button ends at its rectangle";
    // The label is drawn over the button: dark text pixels along its middle row.
    int dark = 0;
    for (float x = resume.x; x < resume.x + resume.w; ++x)
        if (after.At(x, resume.cy()).r < 120) ++dark;
    EXPECT_GT(dark, 10) << "no label text on the button";
}

// The selection screen on the narrowest and the widest screens the game
// supports: the three mode tabs, the level row and the start button are all
// on screen and drawn where their anchors put them.
TEST_F(WindowTest, TheLevelSelectionFitsFourThreeAndTwentyOneNine) {
    const fs::path scene = fs::path(GM_CONTENT_DIR) / "scenes" / "LevelSelection.json";
    const fs::path script = dir_ / "pick.txt";
    std::ofstream(script) << "at 0.8 tap @\"Canvas/Mobile Phone\"\nat 1.2 tap @\"Canvas/Mobile Phone Levels/Level 1\"\n";
    for (const auto& [width, height] : {std::pair{960, 720}, {1680, 720}}) {
        SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
        width_ = width;
        height_ = height;
        const fs::path shot = dir_ / ("selection-" + std::to_string(width) + ".png");
        std::string output;
        ASSERT_EQ(Play("--scene LevelSelection --script " + script.string() + " --screenshot " + shot.string() +
                           " --at 2",
                       output),
                  0)
            << output;
        const Picture picture(shot);
        ASSERT_TRUE(picture.ok()) << output;
        ASSERT_EQ(picture.width(), width);
        const auto w = static_cast<float>(width), h = static_cast<float>(height);
        for (const std::vector<std::string>& path :
             std::vector<std::vector<std::string>>{{"Canvas", "Start"}, {"Canvas", "PC"}, {"Canvas", "Mobile Phone"},
                                                   {"Canvas", "Back"}, {"Canvas", "Rate"}}) {
            const auto [box, color] = Widget(scene, path, w, h);
            SCOPED_TRACE(path.back());
            EXPECT_TRUE(box.x >= 0 && box.x + box.w <= w) << "on screen: " << box.x << " to " << box.x + box.w;
            // Just inside the left edge and the top right, clear of the round corners.
            EXPECT_TRUE(Near(picture.At(box.x + 6, box.cy()), color, 12)) << Describe(picture.At(box.x + 6, box.cy()));
            EXPECT_TRUE(Near(picture.At(box.x + box.w - 20, box.y + box.h - 6), color, 12))
                << Describe(picture.At(box.x + box.w - 20, box.y + box.h - 6));
        }
    }
}

// The sandbox's fan fitted into its slot: the see-through slot is a little
// larger than the fan, so no face of one lies on a face of the other (depth
// ties between them flicker from frame to frame on real graphics cards).
TEST_F(WindowTest, TheFittedFanSitsInsideItsSlotWithoutSharedFaces) {
    const fs::path script = dir_ / "fit.txt", shot = dir_ / "fitted.png";
    std::ofstream(script) << "at 0.5 drag @Workbench/Fan @Workbench/FanSlot 1.0\n";
    std::string output;
    ASSERT_EQ(Play("--scene Sandbox --script " + script.string() + " --screenshot " + shot.string() + " --at 3", output), 0)
        << output;
    const Picture picture(shot);
    ASSERT_TRUE(picture.ok()) << output;
    // The camera: 10 units behind the origin, 60 degrees of view; the slot is at (6.5, -4, 0).
    const auto project = [](float x, float y, float z) {
        const float units = (z + 10) * std::tan(3.14159265f / 6) / (kHeight / 2.0f);
        return std::pair<float, float>{kWidth / 2.0f + x / units, kHeight / 2.0f + y / units};
    };
    const auto [fanX, fanY] = project(6.5f, -4, -0.5f);
    const auto [rimX, rimY] = project(7.04f, -4, -0.55f);  // past the fan's right face, inside the slot's
    const auto [outX, outY] = project(7.5f, -4, -0.6f);    // past both
    const Color8 fan = picture.At(fanX, fanY), rim = picture.At(rimX, rimY), out = picture.At(outX, outY);
    EXPECT_FALSE(Near(fan, out, 30)) << "the fan is there: " << Describe(fan);
    EXPECT_FALSE(Near(rim, out, 4)) << "the slot shows around the fan: " << Describe(rim) << " vs " << Describe(out);
    EXPECT_FALSE(Near(rim, fan, 30)) << "and the fan ends inside it: " << Describe(rim);
}

// A tool held in the hand is drawn over the screen's widgets, not under them.
TEST_F(WindowTest, TheHeldScrewdriverDrawsAboveTheHud) {
    const fs::path script = dir_ / "hold.txt", shot = dir_ / "held.png";
    std::ofstream(script) << "at 0.5 press @Workbench/Screwdriver\nat 0.7 move @HUD/TapButton\n";
    std::string output;
    ASSERT_EQ(Play("--scene Sandbox --script " + script.string() + " --screenshot " + shot.string() + " --at 1.5", output),
              0)
        << output;
    const Picture picture(shot);
    ASSERT_TRUE(picture.ok()) << output;
    const auto [button, buttonColor] = Widget(fs::path(GM_CONTENT_DIR) / "scenes" / "Sandbox.json", {"HUD", "TapButton"});
    const Color8 under = picture.At(button.cx(), button.cy());
    EXPECT_FALSE(Near(under, buttonColor, 40)) << "the tool covers the button it is held over: " << Describe(under);
    EXPECT_TRUE(under.r > 120 && under.g < 110) << "in its own red: " << Describe(under);
    EXPECT_TRUE(Near(picture.At(button.x + 6, button.y + 6), buttonColor, 12)) << "the button is still there";
}

// The technician's name follows its caption at one space's distance, whatever its length.
TEST_F(WindowTest, TheTechniciansNameSitsOneSpaceFromItsCaption) {
    const fs::path shot = dir_ / "menu.png";
    std::string output;
    ASSERT_EQ(Play("--scene MainMenu --set-int login=1 --set-int Language=1 --set-string name=Alex --screenshot " +
                       shot.string() + " --at 1.5",
                   output),
              0)
        << output;
    const Picture picture(shot);
    ASSERT_TRUE(picture.ok()) << output;
    const auto [row, rowColor] = Widget(fs::path(GM_CONTENT_DIR) / "scenes" / "MainMenu.json", {"Canvas", "Menu", "Player"});
    // Along the row: the widest run of columns without ink is the gap between caption and name.
    const Color8 background = picture.At(row.x + 2, row.y + 2);
    int lastInk = -1, widestGap = 0, inkColumns = 0;
    for (int x = static_cast<int>(row.x); x < static_cast<int>(row.x + row.w); ++x) {
        bool ink = false;
        for (float y = row.y + 4; y < row.y + row.h - 4 && !ink; ++y)
            ink = !Near(picture.At(static_cast<float>(x), y), background, 40);
        if (!ink) continue;
        if (lastInk >= 0) widestGap = std::max(widestGap, x - lastInk - 1);
        lastInk = x;
        ++inkColumns;
    }
    ASSERT_GT(inkColumns, 100) << "caption and name are drawn";
    EXPECT_LT(widestGap, 20) << "one space between them, not a wide gap: " << widestGap << " pixels";
}

// A scene of its own: a camera looking along +Z at a red box on the right, a
// blue sphere on the left, a white sphere above the middle lit from above, a
// yellow 3D text above the blue sphere, a ribbon from red to blue below, green
// particles at the origin, a magenta triangle from a mesh file under them and a
// see-through white quad in front of the box.
constexpr const char* kShapes = R"({
  "objects": [
    { "name": "Camera", "tag": "MainCamera", "transform": { "position": [0, 0, -6] },
      "components": [ { "type": "Camera", "fields": { "backgroundColor": "#204060", "fieldOfView": 60 } } ] },
    { "name": "Sun", "transform": { "rotation": [50, 30, 0] },
      "components": [ { "type": "Light", "fields": { "color": "#ffffff", "intensity": 1.0, "ambient": "#404040" } } ] },
    { "name": "Box", "transform": { "position": [2, 0, 0] },
      "components": [ { "type": "MeshRenderer", "fields": { "mesh": 0, "color": "#ff0000" } } ] },
    { "name": "Ball", "transform": { "position": [-2, 0, 0] },
      "components": [ { "type": "MeshRenderer", "fields": { "mesh": 1, "color": "#0000ff", "lit": false } } ] },
    { "name": "Moon", "transform": { "position": [0, 1.5, 0] },
      "components": [ { "type": "MeshRenderer", "fields": { "mesh": 1, "color": "#ffffff" } } ] },
    { "name": "Sign", "transform": { "position": [-2, 1.5, 0] },
      "components": [ { "type": "WorldText", "fields": { "text": "FAN", "characterSize": 0.5, "color": "#ffff00" } } ] },
    { "name": "Ribbon", "components": [ { "type": "LineRenderer", "fields": {
        "positions": [[-3, -1.5, 0], [3, -1.5, 0]], "startWidth": 0.4, "endWidth": 0.4,
        "colorGradient": { "colorKeys": [ { "color": "#ff0000", "time": 0 }, { "color": "#0000ff", "time": 1 } ] } } } ] },
    { "name": "Wedge", "transform": { "position": [0, -0.9, 0] },
      "components": [ { "type": "MeshRenderer", "fields": { "meshFile": { "asset": "meshes/wedge.obj" },
                                                            "color": "#ff00ff", "lit": false } } ] },
    { "name": "Sparks", "components": [ { "type": "ParticleSystem", "fields": {
        "startSpeed": 0, "startSize": 0.6, "rateOverTime": 50, "startColor": "#00ff00" } } ] },
    { "name": "Veil", "transform": { "position": [2, 1.5, -1], "scale": [1, 1, 1] },
      "components": [ { "type": "MeshRenderer", "fields": { "mesh": 5, "color": "#ffffff80", "lit": false } } ] }
  ]
})";

TEST_F(WindowTest, TheMainCameraDrawsMeshesWithTheWorldsAxesAndLight) {
    const fs::path content = OneSceneContent("Shapes", kShapes);
    fs::create_directories(content / "meshes");
    std::ofstream(content / "meshes" / "wedge.obj") << "v -0.3 -0.2 0\nv 0.3 -0.2 0\nv 0 0.2 0\nf 1 2 3\n";
    const fs::path shot = dir_ / "shapes.png";
    std::string output;
    ASSERT_EQ(Play("--screenshot " + shot.string() + " --at 0.1", output, content), 0) << output;
    const Picture picture(shot);
    ASSERT_TRUE(picture.ok()) << output;

    // Where a world point shows through that camera: 60 degrees of view, 6 units behind the origin.
    const auto project = [](float x, float y, float z) {
        const float units = (z + 6) * std::tan(3.14159265f / 6) / (kHeight / 2.0f);  // world units per pixel
        return std::pair<float, float>{kWidth / 2.0f + x / units, kHeight / 2.0f + y / units};
    };
    EXPECT_TRUE(Near(picture.At(5, 5), Hex("#204060"), 2)) << "the background: " << Describe(picture.At(5, 5));
    // World +X is on the right of a camera looking along +Z, +Y is up.
    const auto [boxX, boxY] = project(2, 0, -0.5f);
    const Color8 box = picture.At(boxX, boxY);
    EXPECT_GT(box.r, 60) << Describe(box);
    EXPECT_LT(box.g + box.b, 20) << "a red box on the right: " << Describe(box);
    EXPECT_LT(box.r, 250) << "lit, not flat: " << Describe(box);
    const auto [ballX, ballY] = project(-2, 0, -0.5f);
    EXPECT_TRUE(Near(picture.At(ballX, ballY), {0, 0, 255}, 2)) << "an unlit blue ball on the left";
    const auto [aboveX, aboveY] = project(2, 1.2f, -0.5f);
    EXPECT_FALSE(Near(picture.At(aboveX, aboveY), box, 30)) << "the box ends where its size says";
    // The light shines down: the top of the white sphere is brighter than its bottom.
    const auto [topX, topY] = project(0, 1.9f, -0.3f);
    const auto [bottomX, bottomY] = project(0, 1.1f, -0.3f);
    EXPECT_GT(picture.At(topX, topY).g, picture.At(bottomX, bottomY).g + 60)
        << Describe(picture.At(topX, topY)) << " over " << Describe(picture.At(bottomX, bottomY));
    // The 3D text is drawn around its object's position, half a world unit high.
    const auto [signX, signY] = project(-2, 1.5f, 0);
    const float halfLine = project(0, 0.25f, 0).second - kHeight / 2.0f;  // pixels
    int yellow = 0, yellowFar = 0;
    for (float y = signY - 60; y < signY + 60; ++y)
        for (float x = signX - 120; x < signX + 120; ++x) {
            const Color8 c = picture.At(x, y);
            if (c.r > 200 && c.g > 200 && c.b < 80) ++(std::fabs(y - signY) < halfLine ? yellow : yellowFar);
        }
    EXPECT_GT(yellow, 200) << "text pixels at the sign";
    EXPECT_EQ(yellowFar, 0) << "the text is a line a quarter unit high either side";
    // The ribbon runs from red at its start to blue at its end; the particles sit where they were emitted.
    const auto [ribbonStartX, ribbonY] = project(-2.8f, -1.5f, 0);
    const auto [ribbonEndX, ribbonEndY] = project(2.8f, -1.5f, 0);
    const Color8 start = picture.At(ribbonStartX, ribbonY), end = picture.At(ribbonEndX, ribbonEndY);
    EXPECT_TRUE(start.r > 200 && start.b < 60) << Describe(start);
    EXPECT_TRUE(end.b > 200 && end.r < 60) << Describe(end);
    EXPECT_FALSE(Near(picture.At(ribbonStartX, ribbonY + 30), start, 40)) << "the ribbon is 0.4 units wide";
    const auto [sparkX, sparkY] = project(0, 0, 0);
    const Color8 spark = picture.At(sparkX, sparkY);
    EXPECT_TRUE(spark.g > 200 && spark.r < 60) << "a particle at the origin: " << Describe(spark);
    const auto [wedgeX, wedgeY] = project(0, -0.95f, 0);
    EXPECT_TRUE(Near(picture.At(wedgeX, wedgeY), {255, 0, 255}, 2)) << "the mesh file: " << Describe(picture.At(wedgeX, wedgeY));
    // The half-transparent quad above the box blends with the background behind it.
    const auto [veilX, veilY] = project(2.2f, 1.7f, -1);
    const Color8 veil = picture.At(veilX, veilY);
    EXPECT_TRUE(Near(veil, {143, 159, 175}, 8)) << "white at half strength over the background: " << Describe(veil);
}

// The customer facing the camera with her left arm turned up over her head by its bone alone.
constexpr const char* kRaisedArm = R"({
  "objects": [
    { "name": "Camera", "tag": "MainCamera", "transform": { "position": [0, 1, -3] },
      "components": [ { "type": "Camera", "fields": { "backgroundColor": "#204060", "fieldOfView": 60 } } ] },
    { "name": "Sun", "transform": { "rotation": [50, 30, 0] }, "components": [ { "type": "Light" } ] },
    { "model": "models/customer.glb", "name": "Customer", "transform": { "rotation": [0, 180, 0] },
      "overrides": [ { "path": "Hips/Spine/Chest/LeftUpperArm", "transform": { "rotation": [0, 0, 180] } } ] }
  ]
})";

TEST_F(WindowTest, ASkinnedBodyBendsWithItsBonesOnTheGpu) {
    const fs::path content = OneSceneContent("Person", kRaisedArm);
    fs::create_symlink(fs::path(GM_CONTENT_DIR) / "models", content / "models");
    const fs::path shot = dir_ / "person.png";
    std::string output;
    ASSERT_EQ(Play("--screenshot " + shot.string() + " --at 0.1", output, content), 0) << output;
    const Picture picture(shot);
    ASSERT_TRUE(picture.ok()) << output;
    const auto project = [](float x, float y) {  // a point in the customer's plane, 3 units ahead
        const float units = 3 * std::tan(3.14159265f / 6) / (kHeight / 2.0f);
        return std::pair<float, float>{kWidth / 2.0f + x / units, kHeight / 2.0f + (y - 1) / units};
    };
    const Color8 background = Hex("#204060");
    // Her left is the screen's right: that arm is up beside the head, the other still hangs by the hip.
    for (const auto& [x, y, arm] : std::vector<std::tuple<float, float, bool>>{
             {0.25f, 1.8f, true}, {-0.25f, 1.8f, false}, {0.25f, 1.1f, false}, {-0.25f, 1.1f, true}}) {
        const auto [px, py] = project(x, y);
        const Color8 c = picture.At(px, py);
        EXPECT_EQ(arm, !Near(c, background, 6)) << "at (" << x << ", " << y << "): " << Describe(c);
    }
    const auto [headX, headY] = project(0, 1.55f);
    EXPECT_FALSE(Near(picture.At(headX, headY), background, 6)) << "the head stays on the neck";
}

// A button that shows a hidden label, and an input field, in the middle of the screen.
constexpr const char* kForm = R"({
  "objects": [
    { "name": "Canvas", "components": [ { "type": "Canvas" } ], "children": [
      { "name": "Show", "components": [
          { "type": "RectTransform", "fields": { "anchoredPosition": [0, 100], "sizeDelta": [200, 60] } },
          { "type": "Image", "fields": { "color": "#f0a030" } },
          { "type": "Button", "fields": { "onClick": [ { "target": "done", "operation": "SetActive", "argument": true } ] } } ] },
      { "name": "Done", "id": "done", "active": false, "components": [
          { "type": "RectTransform", "fields": { "anchoredPosition": [0, 200], "sizeDelta": [200, 60] } },
          { "type": "Text", "fields": { "text": "Shown" } } ] },
      { "name": "Field", "components": [
          { "type": "RectTransform", "fields": { "anchoredPosition": [0, -100], "sizeDelta": [400, 60] } },
          { "type": "Image", "fields": { "color": "#f4f1ea" } },
          { "type": "InputField", "fields": { "textComponent": { "ref": "typed", "component": "Text" } } } ],
        "children": [
          { "name": "Typed", "id": "typed", "components": [
              { "type": "RectTransform", "fields": { "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] } },
              { "type": "Text", "fields": { "color": "#1d2430", "raycastTarget": false } } ] } ] } ] }
  ]
})";

// The window's own input: a real mouse click and real key presses, sent by xdotool.
TEST_F(WindowTest, TheMouseAndTheKeyboardReachTheGame) {
    if (std::system("command -v xdotool >/dev/null 2>&1") != 0) GTEST_SKIP() << "xdotool is not installed";
    const fs::path content = OneSceneContent("Form", kForm);
    // Screen positions from the top-left for xdotool: the button at (640, 260), the field at (640, 460).
    const fs::path driver = dir_ / "drive.sh";
    std::ofstream(driver) << "\"$@\" &\ngame=$!\n"
                             "xdotool search --sync --name Gearmonger >/dev/null\nsleep 1.5\n"
                             "xdotool mousemove 640 260 click 1\nsleep 0.3\n"
                             "xdotool mousemove 640 460 click 1\nsleep 0.3\n"
                             "xdotool type --delay 80 'Ada'\nsleep 0.3\nxdotool key Return\n"
                             "wait $game\n";
    const std::string command = "xvfb-run -a -s '-screen 0 1280x720x24' bash " + driver.string() + " " +
                                GM_GEARMONGER + " --content " + content.string() + " --data-dir " +
                                (dir_ / "data").string() + " --seconds 8 --dump " + (dir_ / "dump.json").string() +
                                " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    std::string output;
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
    ASSERT_EQ(::pclose(pipe), 0) << output;

    std::ifstream in(dir_ / "dump.json");
    const json dump = json::parse(in);
    EXPECT_EQ(dump["texts"]["Canvas/Done"], "Shown") << "the click pressed the button: " << dump.dump(2);
    EXPECT_EQ(dump["texts"]["Canvas/Field/Typed"], "Ada") << "typed characters reach the pressed field";
}

// The loudest sample OpenAL Soft's file writer recorded (32-bit float WAV), or -1 without one.
float Peak(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::string b{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const auto u32 = [&](std::size_t at) {
        std::uint32_t v = 0;
        std::memcpy(&v, b.data() + at, 4);
        return v;
    };
    for (std::size_t at = 12; at + 8 <= b.size();) {
        const std::uint32_t size = u32(at + 4);
        if (b.compare(at, 4, "data") == 0) {
            float peak = 0;
            for (std::size_t i = at + 8; i + 4 <= std::min(b.size(), at + 8 + size); i += 4) {
                float sample = 0;
                std::memcpy(&sample, b.data() + i, 4);
                peak = std::max(peak, std::fabs(sample));
            }
            return peak;
        }
        at += 8 + size + (size & 1);
    }
    return -1;
}

// Sound through the real OpenAL device, recorded by OpenAL Soft's file writer instead of a speaker.
TEST_F(WindowTest, SourcesAreHeardThroughTheSoundDevice) {
    const fs::path content = dir_ / "content";
    fs::create_directories(content / "scenes");
    fs::create_symlink(fs::path(GM_CONTENT_DIR) / "fonts", content / "fonts");
    fs::create_symlink(fs::path(GM_CONTENT_DIR) / "sounds", content / "sounds");
    std::ofstream(content / "build.json") << R"({"scenes": ["Music"]})";
    std::ofstream(content / "scenes" / "Music.json") << R"({"objects": [{"name": "Music", "components": [
        {"type": "AudioSource", "fields": {"clip": {"asset": "sounds/level_music.wav"}, "loop": true,
                                           "playOnAwake": true, "volume": 0.8}}]}]})";
    const fs::path recording = dir_ / "heard.wav", config = dir_ / "alsoft.conf";
    std::ofstream(config) << "[general]\ndrivers=wave\n[wave]\nfile=" << recording.string() << "\n";
    ::setenv("ALSOFT_CONF", config.c_str(), 1);
    std::string output;
    const int result = Play("--frames 90", output, content);
    ::unsetenv("ALSOFT_CONF");
    ASSERT_EQ(result, 0) << output;
    ASSERT_TRUE(fs::exists(recording)) << "no sound device opened: " << output;
    EXPECT_GT(Peak(recording), 0.05f) << "the music is heard";
}

// F11 through the real window: fullscreen on a larger screen, and the layout follows the new size.
TEST_F(WindowTest, FullscreenFillsTheScreenAndTheLayoutFollows) {
    if (std::system("command -v xdotool >/dev/null 2>&1") != 0) GTEST_SKIP() << "xdotool is not installed";
    const fs::path driver = dir_ / "drive.sh", shot = dir_ / "full.png";
    std::ofstream(driver) << "\"$@\" &\ngame=$!\nxdotool search --sync --name Gearmonger >/dev/null\nsleep 1\n"
                             "xdotool key F11\nwait $game\n";
    const std::string command = "xvfb-run -a -s '-screen 0 1600x900x24' bash " + driver.string() + " " +
                                GM_GEARMONGER + " --data-dir " + (dir_ / "data").string() +
                                " --scene Gameplay --frame-time 0.0166667 --screenshot " + shot.string() +
                                " --at 4 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    std::string output;
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
    ASSERT_EQ(::pclose(pipe), 0) << output;
    const Picture picture(shot);
    ASSERT_TRUE(picture.ok()) << output;
    EXPECT_EQ(picture.width(), 1600);
    EXPECT_EQ(picture.height(), 900);
    const auto [skip, skipColor] = Widget(fs::path(GM_CONTENT_DIR) / "scenes" / "Gameplay.json", {"HUD", "Skip"}, 1600, 900);
    EXPECT_TRUE(Near(picture.At(skip.x + 4, skip.cy()), skipColor)) << Describe(picture.At(skip.x + 4, skip.cy()));
}

// A panel under a text of a size no frame has drawn yet: the text's glyph
// sheet is made while the panel waits in the batch, as when a panel tweens in.
constexpr const char* kPanelWithNewText = R"({
  "objects": [
    { "name": "Canvas", "components": [ { "type": "Canvas" } ], "children": [
      { "name": "Panel", "components": [
          { "type": "RectTransform", "fields": { "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] } },
          { "type": "Image", "fields": { "color": "#f0a030" } } ] },
      { "name": "Title", "components": [
          { "type": "RectTransform", "fields": { "anchoredPosition": [0, 250], "sizeDelta": [800, 80] } },
          { "type": "Text", "fields": { "text": "Paused", "fontSize": 47, "color": "#1d2430" } } ] } ] }
  ]
})";

TEST_F(WindowTest, APanelDrawnInTheFrameANewGlyphSheetIsMadeKeepsItsColour) {
    const fs::path content = OneSceneContent("Panel", kPanelWithNewText);
    const fs::path shot = dir_ / "first.png";
    std::string output;
    ASSERT_EQ(Play("--screenshot " + shot.string() + " --at 0", output, content), 0) << output;
    const Picture picture(shot);
    ASSERT_TRUE(picture.ok()) << output;
    // Away from the title: the panel's own colour everywhere, in the very first frame.
    for (const auto& [x, y] : {std::pair{40.0f, 40.0f}, {640.0f, 300.0f}, {1200.0f, 100.0f}, {100.0f, 690.0f}})
        EXPECT_TRUE(Near(picture.At(x, y), Hex("#f0a030"))) << Describe(picture.At(x, y)) << " at " << x << ", " << y;
}

// On a first start the language screen lies over the in-house ads that come up with the menu.
TEST_F(WindowTest, TheFirstStartsLanguageScreenCoversTheInHouseAds) {
    const fs::path shot = dir_ / "first.png";
    std::string output;
    ASSERT_EQ(Play("--scene MainMenu --screenshot " + shot.string() + " --at 1.5", output), 0) << output;
    const Picture picture(shot);
    ASSERT_TRUE(picture.ok()) << output;
    const fs::path content = GM_CONTENT_DIR;
    const Color8 screen = Widget(content / "scenes" / "MainMenu.json", {"Canvas", "Language"}).second;
    for (const auto& [file, path] : {std::pair{"Ban.json", std::vector<std::string>{"Ban", "Banner"}},
                                     {"Inhouse_Ads.json", {"Inhouse_Ads", "2", "Slot 1"}}}) {
        const Box ad = Widget(content / "templates" / file, path).first;
        EXPECT_TRUE(Near(picture.At(ad.cx(), ad.cy()), screen)) << path.back() << ": " << Describe(picture.At(ad.cx(), ad.cy()));
    }
}

// A raised button (the game's sliced sprite) with the pause icon on it, 400 x 200 in the middle.
constexpr const char* kStyledButton = R"({
  "objects": [
    { "name": "Canvas", "components": [ { "type": "Canvas" } ], "children": [
      { "name": "Background", "components": [
          { "type": "RectTransform", "fields": { "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] } },
          { "type": "Image", "fields": { "color": "#1d2430" } } ] },
      { "name": "Button", "components": [
          { "type": "RectTransform", "fields": { "sizeDelta": [400, 200] } },
          { "type": "Image", "fields": { "color": "#f0a030", "sprite": { "asset": "sprites/ui/button.png" }, "type": 1 } },
          { "type": "Button" } ], "children": [
        { "name": "Icon", "components": [
            { "type": "RectTransform", "fields": { "sizeDelta": [96, 96] } },
            { "type": "Image", "fields": { "color": "#ffffff", "sprite": { "asset": "sprites/ui/pause.png" },
                                           "raycastTarget": false } } ] } ] } ] }
  ]
})";

TEST_F(WindowTest, AStyledButtonHasRoundCornersAShadowAnIconAndSinksUnderTheFinger) {
    const fs::path content = OneSceneContent("Button", kStyledButton);
    fs::create_symlink(fs::path(GM_CONTENT_DIR) / "sprites", content / "sprites");
    std::ofstream(dir_ / "hold.txt") << "at 0.5 press @Canvas/Button\n";
    const fs::path rest = dir_ / "rest.png", held = dir_ / "held.png";
    std::string output;
    ASSERT_EQ(Play("--script " + (dir_ / "hold.txt").string() + " --screenshot " + rest.string() +
                       " --at 0.3 --screenshot " + held.string() + " --at 0.8",
                   output, content),
              0)
        << output;
    const Picture up(rest), down(held);
    ASSERT_TRUE(up.ok() && down.ok()) << output;
    const Color8 background = Hex("#1d2430"), accent = Hex("#f0a030");
    // The button covers (440, 260) to (840, 460).
    EXPECT_TRUE(Near(up.At(441, 459), background, 10)) << "a round corner: " << Describe(up.At(441, 459));
    EXPECT_TRUE(Near(up.At(520, 420), accent, 24)) << "the face: " << Describe(up.At(520, 420));
    const Color8 shadow = up.At(640, 255);
    EXPECT_LT(shadow.r + shadow.g + shadow.b, background.r + background.g + background.b - 6)
        << "a shadow under it: " << Describe(shadow);
    const Color8 bar = up.At(640 - 14, 360), gap = up.At(640, 360);
    EXPECT_GT(bar.b, 220) << "the icon's left bar is white: " << Describe(bar);
    EXPECT_TRUE(Near(gap, accent, 30)) << "between the bars, the button: " << Describe(gap);

    // Held: it has shrunk and dropped, so just inside its top edge is the background now.
    EXPECT_TRUE(Near(up.At(640, 456), accent, 30)) << Describe(up.At(640, 456));
    EXPECT_TRUE(Near(down.At(640, 456), background, 10)) << "held: " << Describe(down.At(640, 456));
    EXPECT_GT(down.At(640 - 14, 352).b, 200) << "the icon moved down with it";
}

TEST_F(WindowTest, ScreenshotOptionsAreCheckedBeforeAnythingRuns) {
    std::string output;
    EXPECT_EQ(Play("--scene Gameplay --screenshot a.png", output), 2) << output;
    EXPECT_NE(output.find("--at"), std::string::npos) << output;
    output.clear();
    EXPECT_EQ(Play("--scene Gameplay --window-size 10x10", output), 2) << output;
    output.clear();
    EXPECT_EQ(Play("--scene Gameplay --screenshot " + (dir_ / "no" / "such" / "dir" / "x.png").string() + " --at 0",
                   output),
              0)
        << "missing folders are made: " << output;
    EXPECT_TRUE(fs::exists(dir_ / "no" / "such" / "dir" / "x.png"));
}

}  // namespace

// Seen from straight above (screen up is world +Z): a floor, a plate high over it whose shadow the
// sun throws towards +Z, and a part the tutorial pointer shows until a button puts the pointer away.
constexpr const char* kBench = R"({
  "objects": [
    { "name": "Camera", "tag": "MainCamera", "transform": { "position": [0, 10, 0], "rotation": [90, 0, 0] },
      "components": [ { "type": "Camera", "fields": { "backgroundColor": "#000000", "fieldOfView": 60 } } ] },
    { "name": "Sun", "transform": { "rotation": [60, 0, 0] },
      "components": [ { "type": "Light", "fields": { "color": "#ffffff", "intensity": 1.0, "ambient": "#404040" } } ] },
    { "name": "Floor", "components": [ { "type": "MeshRenderer", "fields": { "mesh": 4, "color": "#c0c0c0" } } ] },
    { "name": "Plate", "transform": { "position": [0, 3, 0], "scale": [1, 0.2, 1] },
      "components": [ { "type": "MeshRenderer", "fields": { "mesh": 0, "color": "#806040" } } ] },
    { "name": "Part", "id": "part", "transform": { "position": [0, 0.5, -3] },
      "components": [ { "type": "MeshRenderer", "fields": { "mesh": 0, "color": "#d08c2c" } } ] },
    { "name": "Pointer", "id": "pointer",
      "components": [ { "type": "Tutorial_", "fields": { "singleTarget": { "ref": "part", "component": "Transform" } } } ] },
    { "name": "Canvas", "components": [ { "type": "Canvas" } ], "children": [
      { "name": "Done", "components": [
          { "type": "RectTransform", "fields": { "anchoredPosition": [-500, 300], "sizeDelta": [100, 60] } },
          { "type": "Image", "fields": { "color": "#f0a030" } },
          { "type": "Button", "fields": { "onClick": [ { "target": "pointer", "operation": "SetActive", "argument": false } ] } } ] } ] }
  ]
})";

class BenchWindowTest : public WindowTest {
protected:
    fs::path Content() {
        const fs::path content = dir_ / "content";
        fs::create_directories(content / "scenes");
        fs::create_symlink(fs::path(GM_CONTENT_DIR) / "fonts", content / "fonts");
        std::ofstream(content / "build.json") << R"({"scenes": ["Bench"]})";
        std::ofstream(content / "scenes" / "Bench.json") << kBench;
        return content;
    }
    // Where a floor point shows: 10 units below the eye, 60 degrees of view.
    static std::pair<float, float> OnFloor(float x, float z, float height = 0) {
        const float units = (10 - height) * std::tan(3.14159265f / 6) / (kHeight / 2.0f);
        return {kWidth / 2.0f + x / units, kHeight / 2.0f + z / units};
    }
};

TEST_F(BenchWindowTest, TheSunCastsSoftShadowsOnTheFloorUnlessTheQualityIsLow) {
    const fs::path content = Content();
    // The plate at height 3 shades the floor 3 × tan 30° towards +Z.
    const auto [shadowX, shadowY] = OnFloor(0, 3 * std::tan(3.14159265f / 6));
    const auto [litX, litY] = OnFloor(-3, 3 * std::tan(3.14159265f / 6));
    for (const char* quality : {"high", "low"}) {
        SCOPED_TRACE(quality);
        const fs::path shot = dir_ / (std::string(quality) + ".png");
        std::string output;
        ASSERT_EQ(Play("--quality " + std::string(quality) + " --screenshot " + shot.string() + " --at 0.1", output, content), 0)
            << output;
        const Picture picture(shot);
        ASSERT_TRUE(picture.ok()) << output;
        const Color8 shadowed = picture.At(shadowX, shadowY), lit = picture.At(litX, litY);
        if (std::string(quality) == "high") {
            EXPECT_LT(shadowed.g + 60, lit.g) << Describe(shadowed) << " in the shadow, " << Describe(lit) << " in the light";
            EXPECT_GT(shadowed.g, 20) << "ambient light still reaches the shadow: " << Describe(shadowed);
            // The edge is filtered: a pixel on the way from shadow to light is between the two.
            int between = 0;
            for (float x = shadowX - 60; x < shadowX; ++x) {
                const int g = picture.At(x, shadowY).g;
                if (g > shadowed.g + 10 && g < lit.g - 10) ++between;
            }
            EXPECT_GE(between, 2) << "a soft edge";
        } else {
            EXPECT_TRUE(Near(shadowed, lit, 3)) << "no shadows at low quality: " << Describe(shadowed) << " and " << Describe(lit);
        }
    }
}

TEST_F(BenchWindowTest, ThePartTheHintShowsIsOutlinedUntilTheStepIsDone) {
    const fs::path content = Content();
    std::ofstream(dir_ / "done.txt") << "at 0.5 tap 140 660\n";
    const fs::path before = dir_ / "before.png", after = dir_ / "after.png";
    std::string output;
    ASSERT_EQ(Play("--script " + (dir_ / "done.txt").string() + " --screenshot " + before.string() + " --at 0.3 --screenshot " +
                       after.string() + " --at 1",
                   output, content),
              0)
        << output;
    const Picture shown(before), done(after);
    ASSERT_TRUE(shown.ok() && done.ok()) << output;
    // The part's top face ends 0.5 units left of its centre, 9 units below the eye; the outline lies just outside.
    const auto [edgeX, rowY] = OnFloor(-0.5f, -3, 1);
    const auto outlined = [](Color8 c) { return c.b > 170 && c.g > 150 && c.r < c.b - 40; };
    int rim = 0;
    for (float x = edgeX - 5; x < edgeX - 1; ++x) rim += outlined(shown.At(x, rowY)) ? 1 : 0;
    EXPECT_GE(rim, 2) << "an outline in the highlight colour beside the part: " << Describe(shown.At(edgeX - 3, rowY));
    for (float x = edgeX - 5; x < edgeX - 1; ++x) EXPECT_FALSE(outlined(done.At(x, rowY))) << Describe(done.At(x, rowY));
    const auto [farX, farY] = OnFloor(3, -3);
    EXPECT_FALSE(outlined(shown.At(farX, farY))) << "only the hinted part: " << Describe(shown.At(farX, farY));
}

TEST_F(BenchWindowTest, TheStatsHoldTheFirstFrameTheSteadyRateAndTheScenesScale) {
    const fs::path content = Content();
    struct Case {
        const char* quality;
        double scale;  // fixed steps keep the quality's own: the same picture every run
    } cases[] = {{"low", 0.75}, {"high", 1.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.quality);
        const fs::path file = dir_ / (std::string(c.quality) + ".json");
        std::string output;
        ASSERT_EQ(Play("--quality " + std::string(c.quality) + " --frames 30 --stats " + file.string(), output, content), 0)
            << output;
        std::ifstream in(file);
        const json stats = json::parse(in, nullptr, false);
        ASSERT_TRUE(stats.is_object()) << output;
        EXPECT_EQ(stats.value("frames", 0), 30);
        EXPECT_GT(stats.value("first_frame_ms", 0.0), 0);
        EXPECT_LE(stats.value("first_frame_ms", 0.0), stats.value("max_frame_ms", 0.0));
        // At the cap the frames after the first start a 60th of a second apart at the least.
        EXPECT_GT(stats.value("steady_fps", 0.0), 5);
        EXPECT_LT(stats.value("steady_fps", 0.0), 60.5);
        EXPECT_DOUBLE_EQ(stats.value("scene_scale_min", 0.0), c.scale);
        EXPECT_DOUBLE_EQ(stats.value("scene_scale_max", 0.0), c.scale);
    }
}
