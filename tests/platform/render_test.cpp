// What the renderer draws, checked without a GL context: the filled part of
// an image, the primitive meshes, the camera's projection, text layout and
// pictures read from files.

#include <gtest/gtest.h>

#include <set>

#include <stb_image_write.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine_fixture.h"
#include "platform/app/asset_loaders.h"
#include "platform/core/asset.h"
#include "platform/core/transform.h"
#include "platform/render/bitmap.h"
#include "platform/render/camera.h"
#include "platform/render/font.h"
#include "platform/render/image_fill.h"
#include "platform/render/image_slice.h"
#include "platform/render/mesh_file.h"
#include "platform/render/primitive_mesh.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using Method = Image::FillMethod;

// Takes the sign of the cross product of each edge with the line to p. Mixed signs put p outside
// that triangle; equal signs, of either kind, put it inside, so the winding does not matter. A
// zero counts for neither side, so a point on an edge is inside.
bool InsideTriangles(const std::vector<Vector2>& t, Vector2 p) {
    // Written as i + 2 < size() because size() is unsigned: size() - 2 on an empty list would wrap
    // round to a huge number and read past the end.
    for (std::size_t i = 0; i + 2 < t.size(); i += 3) {
        const auto side = [&](Vector2 a, Vector2 b) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); };
        const float d1 = side(t[i], t[i + 1]), d2 = side(t[i + 1], t[i + 2]), d3 = side(t[i + 2], t[i]);
        const bool negative = d1 < 0 || d2 < 0 || d3 < 0, positive = d1 > 0 || d2 > 0 || d3 > 0;
        if (!(negative && positive)) return true;
    }
    return false;
}

// Sums the absolute areas, so triangles wound opposite ways do not cancel out. Ground covered by
// two triangles counts twice, which lets the caller notice overlaps as well as gaps.
float Area(const std::vector<Vector2>& t) {
    float area = 0;
    for (std::size_t i = 0; i + 2 < t.size(); i += 3) {
        const Vector2 a = t[i + 1] - t[i], b = t[i + 2] - t[i];
        area += std::fabs(a.x * b.y - a.y * b.x) / 2;
    }
    return area;
}

// One fill setting with its expected result on the unit square, y pointing up. The inner braces
// give method, origin, clockwise and amount; area is the share of the square that must be covered,
// and the points must lie inside or outside the filled triangles.
struct FillCase {
    const char* name;
    FillShape fill;
    float area;
    std::vector<Vector2> shown, hidden;
};

TEST(ImageFill, ShowsThePartTheMethodOriginAndDirectionSelect) {
    const std::vector<FillCase> cases = {
        {"horizontal from the left", {Method::Horizontal, 0, true, 0.3f}, 0.3f, {{0.1f, 0.5f}}, {{0.5f, 0.5f}}},
        {"horizontal from the right", {Method::Horizontal, 1, true, 0.3f}, 0.3f, {{0.9f, 0.5f}}, {{0.5f, 0.5f}}},
        {"vertical from the top", {Method::Vertical, 1, true, 0.5f}, 0.5f, {{0.5f, 0.9f}}, {{0.5f, 0.1f}}},
        // From the bottom, clockwise on screen: down, then left, then up.
        {"radial 360 a quarter clockwise", {Method::Radial360, 0, true, 0.25f}, 0.25f, {{0.25f, 0.25f}},
         {{0.75f, 0.25f}, {0.25f, 0.75f}}},
        {"radial 360 a quarter anticlockwise", {Method::Radial360, 0, false, 0.25f}, 0.25f, {{0.75f, 0.25f}},
         {{0.25f, 0.25f}}},
        {"radial 360 from the top, three quarters", {Method::Radial360, 2, true, 0.75f}, 0.75f,
         {{0.75f, 0.75f}, {0.75f, 0.25f}, {0.25f, 0.25f}}, {{0.25f, 0.75f}}},
        {"radial 360 full", {Method::Radial360, 0, true, 1.0f}, 1.0f, {{0.02f, 0.02f}, {0.98f, 0.98f}}, {}},
        {"radial 180 on the bottom edge, half", {Method::Radial180, 0, true, 0.5f}, 0.5f, {{0.2f, 0.5f}},
         {{0.8f, 0.5f}}},
        {"radial 90 at the bottom-left corner, half", {Method::Radial90, 0, true, 0.5f}, 0.5f, {{0.3f, 0.8f}},
         {{0.8f, 0.3f}}},
        {"nothing at zero", {Method::Radial360, 0, true, 0.0f}, 0.0f, {}, {{0.5f, 0.5f}}},
        {"an amount past one is a full fill", {Method::Vertical, 0, true, 7.0f}, 1.0f, {{0.5f, 0.99f}}, {}},
    };
    for (const FillCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto triangles = FilledTriangles(c.fill);
        EXPECT_EQ(triangles.size() % 3, 0u);
        // The sample points alone would miss a sliver too many or an overlap, and the area alone
        // would miss a fill on the wrong side, so both are checked.
        EXPECT_NEAR(Area(triangles), c.area, 1e-4f);
        for (Vector2 p : c.shown) EXPECT_TRUE(InsideTriangles(triangles, p)) << p.x << ", " << p.y;
        for (Vector2 p : c.hidden) EXPECT_FALSE(InsideTriangles(triangles, p)) << p.x << ", " << p.y;
        // No corner may leave the unit square; the small slack allows for rounding where a radial
        // edge meets the border.
        for (Vector2 p : triangles) {
            EXPECT_GE(std::min(p.x, p.y), -1e-5f);
            EXPECT_LE(std::max(p.x, p.y), 1 + 1e-5f);
        }
    }
}

// A primitive with its expected bounding box, in the mesh's own units and centred on the origin.
struct MeshCase {
    PrimitiveShape shape;
    Vector3 min, max;
    bool closed;  // normals point away from the centre
};

TEST(ImageSlice, CornersKeepTheirSizeAndTheOutsetReachesPastTheRectangle) {
    Sprite sprite;
    sprite.size = {40, 20};
    sprite.border = {8, 4, 12, 6};  // left, bottom, right, top, in picture pixels
    sprite.outset = {2, 4, 2, 0};
    sprite.pixelsPerUnit = 2;
    // At 3 screen pixels a unit a picture pixel is 1.5 screen pixels.
    const Rect drawn = SpriteDrawRect(sprite, Rect{100, 100, 200, 60}, 3);
    // Outset is left, bottom, right, top like the border. Left and right add 2 x 1.5 = 3, the
    // bottom adds 4 x 1.5 = 6 and the top nothing: x 100 - 3 = 97, y 100 - 6 = 94, width 200 + 6 =
    // 206, height 60 + 6 = 66.
    EXPECT_EQ(drawn, (Rect{97, 94, 206, 66}));

    const auto quads = SlicedQuads(sprite, drawn, 3);
    // Three columns by three rows, left to right and then upwards, so index 0 is the bottom-left
    // corner and index 8 the top-right one. The checks below depend on that order.
    ASSERT_EQ(quads.size(), 9u);
    const SliceQuad& bottomLeft = quads[0];
    // The corner is the border at 1.5 screen pixels a picture pixel: 8 x 1.5 = 12 wide and 4 x 1.5
    // = 6 high, whatever the size of the rectangle.
    EXPECT_EQ(bottomLeft.screen, (Rect{97, 94, 12, 6}));
    const auto near = [](Vector2 a, Vector2 b) { return glm::distance(a, b) < 1e-6f; };
    // Picture coordinates run down from the top while the screen runs up. The bottom border is 4
    // of 20 rows, so it spans v 0.8 to 1, and the left one is 8 of 40 columns, u 0 to 0.2.
    EXPECT_TRUE(near(bottomLeft.uvTopLeft, {0, 0.8f}));
    EXPECT_TRUE(near(bottomLeft.uvBottomRight, {0.2f, 1}));
    const SliceQuad& topRight = quads[8];
    // The right and top borders are 12 x 1.5 = 18 and 6 x 1.5 = 9, measured back from the far
    // edges of the drawn rectangle.
    EXPECT_EQ(topRight.screen, (Rect{97 + 206 - 18, 94 + 66 - 9, 18, 9}));
    EXPECT_TRUE(near(topRight.uvTopLeft, {0.7f, 0}));
    EXPECT_TRUE(near(topRight.uvBottomRight, {1, 0.3f}));
    float area = 0;
    for (const SliceQuad& q : quads) area += q.screen.width * q.screen.height;
    EXPECT_FLOAT_EQ(area, 206.0f * 66.0f) << "the pieces tile the rectangle";

    // Narrower than its borders: they shrink together and the middle column goes.
    const auto narrow = SlicedQuads(sprite, Rect{0, 0, 15, 60}, 3);
    // The side borders want 12 + 18 = 30 pixels but have 15, so both are halved to 6 and 9. The
    // middle column is left with no width and is dropped, which leaves two columns of three rows.
    ASSERT_EQ(narrow.size(), 6u);
    EXPECT_FLOAT_EQ(narrow[0].screen.width, 6.0f);
    EXPECT_FLOAT_EQ(narrow[1].screen.x, 6.0f);
    EXPECT_FLOAT_EQ(narrow[1].screen.width, 9.0f);
}

TEST(PrimitiveMesh, HasTheSizeContentExpectsAndOutwardNormals) {
    const std::vector<MeshCase> cases = {
        {PrimitiveShape::Box, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
        {PrimitiveShape::Sphere, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
        {PrimitiveShape::Cylinder, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, true},
        {PrimitiveShape::Capsule, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, true},
        {PrimitiveShape::Plane, {-5, 0, -5}, {5, 0, 5}, false},
        {PrimitiveShape::Quad, {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, false},
    };
    for (const MeshCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.shape));
        const MeshData m = MakePrimitiveMesh(c.shape);
        ASSERT_FALSE(m.indices.empty());
        // Fatal, because the loop below reads normals with the index of a position.
        ASSERT_EQ(m.positions.size(), m.normals.size());
        EXPECT_EQ(m.indices.size() % 3, 0u);
        // Starting at opposite extremes lets the first position set both bounds.
        Vector3 lo(1e9f), hi(-1e9f);
        for (std::size_t i = 0; i < m.positions.size(); ++i) {
            lo = glm::min(lo, m.positions[i]);
            hi = glm::max(hi, m.positions[i]);
            EXPECT_NEAR(glm::length(m.normals[i]), 1.0f, 1e-4f);
            // On a convex body around the origin an outward normal never points against its own
            // position. The flat shapes run through the origin, where this product is zero
            // whichever way they face, so their facing is checked after the loop.
            if (c.closed) {
                EXPECT_GE(glm::dot(m.normals[i], m.positions[i]), -1e-4f);
            }
        }
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(lo[k], c.min[k], 1e-4f);
            EXPECT_NEAR(hi[k], c.max[k], 1e-4f);
        }
        // An index past the last position would make the renderer read outside the vertex data.
        for (auto index : m.indices) EXPECT_LT(index, m.positions.size());
    }
    EXPECT_GT(MakePrimitiveMesh(PrimitiveShape::Plane).normals[0].y, 0.99f) << "a plane faces up";
    EXPECT_LT(MakePrimitiveMesh(PrimitiveShape::Quad).normals[0].z, -0.99f) << "a quad faces the camera";
}

TEST(ObjMesh, ReadsFacesIntoTrianglesWithTheirNormals) {
    std::string error;
    // A unit square in the XY plane as one quad (fanned into two triangles), normals given
    // for its first corner only, corners named from the end.
    const auto square = ParseObj("# a square\nv 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nvn 0 0 -2\n"
                                 "o Square\nvt 0 0\ns off\nf 1//1 2 3 -1\n",
                                 "square.obj", error);
    ASSERT_TRUE(square) << error;
    const MeshData& m = square->data;
    EXPECT_EQ(m.positions.size(), 4u);
    // Corners count from 1 in the file and from 0 here, and -1 names the last position read, so
    // the corners are 0, 1, 2, 3. The fan keeps the first corner: 0 1 2, then 0 2 3.
    EXPECT_EQ(m.indices, (std::vector<std::uint32_t>{0, 1, 2, 0, 2, 3}));
    EXPECT_EQ(m.normals[0], Vector3(0, 0, -1)) << "a given normal, made unit length";
    EXPECT_EQ(m.normals[1], Vector3(0, 0, 1)) << "a missing one: the face's own (counter-clockwise as written)";

    // Two triangles sharing corners keep their own flat normals.
    const auto roof = ParseObj("v -1 0 0\nv 1 0 0\nv 0 1 1\nv 0 1 -1\nf 1 2 3\nf 2 1 4\n", "roof.obj", error);
    ASSERT_TRUE(roof) << error;
    // Four positions become six vertices, because a vertex has one normal. The faces lean along
    // (0, -1, 1) and (0, -1, -1), so the two corners on the ridge line are stored once for each
    // face. Vertex 0 belongs to the first face and vertex 3 to the second.
    EXPECT_EQ(roof->data.positions.size(), 6u);
    EXPECT_NE(roof->data.normals[0], roof->data.normals[3]);
}

TEST(ObjMesh, RefusesBrokenFilesNamingTheLine) {
    struct Case {
        const char* text;
        const char* problem;
    };
    // Lines count from 1. A file without faces has no line to blame, since that is known at its
    // end, so its message carries the name alone.
    const std::vector<Case> cases = {
        {"v 0 0\n", "square.obj:1: 'v' needs three numbers"},
        {"v 0 0 0\nv 1 0 0\nf 1 2\n", "square.obj:3: a face needs at least three corners"},
        {"v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 4\n", "square.obj:4: face corner '4' names no position"},
        {"v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1//1 2 3\n", "square.obj:4: face corner '1//1' names no normal"},
        {"v 0 0 0\nv x 0 0\n", "square.obj:2: 'v' needs three numbers"},
        {"v 0 0 0\n", "square.obj: no faces"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        EXPECT_FALSE(ParseObj(c.text, "square.obj", error));
        EXPECT_NE(error.find(c.problem), std::string::npos) << error;
    }
}

class CameraTest : public testing::EngineTest {
protected:
    // The rotation is left as it comes, so a new camera looks along +Z.
    Camera& MakeCamera(const std::string& name, Vector3 position) {
        Object& o = Make(name);
        o.transform().SetPosition(position);
        return o.AddComponent<Camera>();
    }
};

TEST_F(CameraTest, LooksAlongPlusZWithPlusXRightAndPlusYUp) {
    Camera& camera = MakeCamera("Camera", {0, 1, -10});
    const Vector2 screen(1280, 720);
    // The point lies at the camera's height, 10 units in front of it, so it lands in the middle of
    // 1280 x 720. The third number is the distance ahead in world units, not a depth between -1
    // and 1.
    const auto ahead = camera.WorldToScreenPoint({0, 1, 0}, screen);
    ASSERT_TRUE(ahead);
    EXPECT_NEAR(ahead->x, 640, 0.01f);
    EXPECT_NEAR(ahead->y, 360, 0.01f);
    EXPECT_NEAR(ahead->z, 10, 1e-4f);
    const auto right = camera.WorldToScreenPoint({2, 1, 0}, screen);
    const auto up = camera.WorldToScreenPoint({0, 3, 0}, screen);
    ASSERT_TRUE(right && up);
    EXPECT_GT(right->x, 640);
    // Screen y grows upwards, so a point above the camera's axis has the larger y.
    EXPECT_GT(up->y, 360);
    // Without the empty result, dividing by a negative w would mirror a point behind the camera
    // onto the screen.
    EXPECT_FALSE(camera.WorldToScreenPoint({0, 1, -20}, screen)) << "behind the camera";

    // Turned 90 degrees about Y, it looks along +X; +Z is then on its left.
    camera.transform().SetRotation(glm::angleAxis(glm::radians(90.0f), Vector3(0, 1, 0)));
    const auto turned = camera.WorldToScreenPoint({10, 1, -10}, screen);
    ASSERT_TRUE(turned);
    EXPECT_NEAR(turned->x, 640, 0.01f);
    // Two units towards +Z from the point straight ahead.
    const auto left = camera.WorldToScreenPoint({10, 1, -8}, screen);
    ASSERT_TRUE(left);
    EXPECT_LT(left->x, 640);

    // Depth runs from -1 at the near plane to 1 at the far plane.
    camera.transform().SetRotation(IdentityRotation());
    const Matrix4x4 clip = camera.ProjectionMatrix(16.0f / 9.0f) * camera.ViewMatrix();
    const auto depth = [&](float z) {
        // The division by w turns clip coordinates into the -1 to 1 range of GL.
        const Vector4 p = clip * Vector4(0, 1, z, 1);
        return p.z / p.w;
    };
    EXPECT_NEAR(depth(-10 + camera.nearClipPlane), -1, 1e-4f);
    EXPECT_NEAR(depth(-10 + camera.farClipPlane), 1, 1e-3f);
}

TEST_F(CameraTest, TheMainCameraIsTheTaggedOneElseTheLowestDepth) {
    Camera& a = MakeCamera("A", {0, 0, 0});
    Camera& b = MakeCamera("B", {0, 0, 0});
    a.depth = 1;
    b.depth = -1;
    Frames(1);
    EXPECT_EQ(Camera::main(), &b);
    // No frame runs between these changes and the questions, so main() has to go by the present
    // tag and active state. The tag wins although this camera has the higher depth, and it stops
    // counting once its object is off.
    a.gameObject().SetTag("MainCamera");
    EXPECT_EQ(Camera::main(), &a);
    a.gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(), &b);
}

class FontTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        font_ = Font::Load(fs::path(GM_CONTENT_DIR) / "fonts" / "DejaVuSans.ttf", error);
        // A fatal failure in SetUp keeps the test body from running, so the tests may use font_
        // without checking it.
        ASSERT_TRUE(font_) << error;
    }
    // The smallest rectangle around the glyph quads, which is what is drawn and not the line
    // height or the advance. The layout needs at least one glyph: with none the extremes stay as
    // they are and the size comes out negative.
    static Rect Bounds(const TextLayout& layout) {
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (const GlyphQuad& g : layout.glyphs) {
            x0 = std::min(x0, g.screen.x);
            y0 = std::min(y0, g.screen.y);
            x1 = std::max(x1, g.screen.x + g.screen.width);
            y1 = std::max(y1, g.screen.y + g.screen.height);
        }
        return {x0, y0, x1 - x0, y1 - y0};
    }
    std::unique_ptr<Font> font_;
};

TEST_F(FontTest, AlignsTextInItsRectangle) {
    const Rect box{100, 100, 400, 200};
    using A = Text::Alignment;
    const Rect upperLeft = Bounds(font_->Layout("Repair", 32, box, A::UpperLeft));
    EXPECT_NEAR(upperLeft.x, box.x, 4);
    // With y pointing up, the top of the text is y + height, and for upper alignment it belongs
    // near 300, the top of the box.
    EXPECT_NEAR(upperLeft.y + upperLeft.height, box.y + box.height, 10);
    const Rect middle = Bounds(font_->Layout("Repair", 32, box, A::MiddleCenter));
    EXPECT_NEAR(middle.center().x, box.center().x, 2);
    EXPECT_NEAR(middle.center().y, box.center().y, 8);
    const Rect lowerRight = Bounds(font_->Layout("Repair", 32, box, A::LowerRight));
    EXPECT_NEAR(lowerRight.x + lowerRight.width, box.x + box.width, 4);
    // The 'p' hangs below the baseline, so the lower edge may end anywhere from 90 up to 110 for a
    // box that starts at 100.
    EXPECT_LT(lowerRight.y, box.y + 10);
    EXPECT_GE(lowerRight.y, box.y - 10) << "descenders may dip below, not much more";
}

TEST_F(FontTest, BreaksLinesAndWrapsWordsAtTheBoxWidth) {
    const Rect narrow{0, 0, 150, 400};
    const TextLayout wrapped = font_->Layout("Blow the dust out of the case fan", 24, narrow, Text::Alignment::UpperLeft);
    const Rect bounds = Bounds(wrapped);
    EXPECT_LE(bounds.x + bounds.width, narrow.width + 1);
    EXPECT_GT(bounds.height, 3 * 24) << "several lines";
    const TextLayout oneLine = font_->Layout("Blow the dust", 24, {0, 0, 1000, 400}, Text::Alignment::UpperLeft);
    const TextLayout twoLines = font_->Layout("Blow\nthe dust", 24, {0, 0, 1000, 400}, Text::Alignment::UpperLeft);
    EXPECT_GT(Bounds(twoLines).height, Bounds(oneLine).height + 20);
    // The newline takes the place of a space, so equal counts mean that neither adds a quad the
    // other does not.
    EXPECT_EQ(twoLines.glyphs.size(), oneLine.glyphs.size()) << "the break draws nothing";
}

TEST_F(FontTest, BakesEachSizeCrispAndShowsUnknownCharactersAsQuestionMarks) {
    const FontAtlas& small = font_->AtSize(12);
    const FontAtlas& large = font_->AtSize(64);
    EXPECT_EQ(small.pixelSize, 12);
    EXPECT_EQ(large.pixelSize, 64);
    // The sizes differ by 64 / 12, about 5.3 times, so a factor of 4 leaves room for rounding in
    // the ascent.
    EXPECT_GT(large.ascent, 4 * small.ascent);
    // Compares addresses after another size was baked: an atlas must stay where it is, since
    // layouts keep a pointer to theirs.
    EXPECT_EQ(&font_->AtSize(12), &small) << "baked once";
    // A glyph at 64 px is drawn from 64 px pixels, not scaled up from a small bake.
    const TextLayout big = font_->Layout("H", 64, {0, 0, 500, 500}, Text::Alignment::UpperLeft);
    ASSERT_EQ(big.glyphs.size(), 1u);
    const GlyphQuad& h = big.glyphs[0];
    // The glyph's height in atlas pixels equals its height on screen, one to one.
    EXPECT_NEAR((h.uvBottomRight.y - h.uvTopLeft.y) * static_cast<float>(big.atlas->height), h.screen.height, 0.01f);
    EXPECT_EQ(h.screen.x, std::floor(h.screen.x)) << "glyphs sit on whole pixels";

    const auto unknown = font_->Layout("\xe4\xb8\x80", 24, {0, 0, 500, 500}, Text::Alignment::UpperLeft);
    const auto question = font_->Layout("?", 24, {0, 0, 500, 500}, Text::Alignment::UpperLeft);
    // Three bytes make one character, so one question mark stands for it and not one for each
    // byte.
    ASSERT_EQ(unknown.glyphs.size(), 1u);
    EXPECT_EQ(unknown.glyphs[0].uvTopLeft, question.glyphs[0].uvTopLeft);
}

TEST(FontLadder, TextThatKeepsChangingSizeBakesAFewSizesNeverSmallerThanItShows) {
    std::set<int> sizes;
    // Steps of a quarter are exact in binary, so the loop reaches 400 without drift.
    for (float pixels = 0; pixels <= 400; pixels += 0.25f) {
        const int size = Font::LadderSize(pixels);
        sizes.insert(size);
        // Past the largest baked size the text has to be scaled up, so the size may then be
        // smaller than what is shown.
        if (pixels <= Font::kMaxBakedSize) {
            EXPECT_GE(static_cast<float>(size), pixels) << "rounded up, so it stays crisp";
        }
        // Text of 100 pixels may use a bake of up to 125. Below 6.4 pixels the floor of 8 is the
        // larger bound.
        EXPECT_LE(static_cast<float>(size), std::max(8.0f, pixels * 1.25f)) << "about a quarter octave above at most";
    }
    EXPECT_EQ(*sizes.begin(), 8);
    EXPECT_EQ(*sizes.rbegin(), Font::kMaxBakedSize);
    // 1601 different text sizes share 17 bakes, so an animated size cannot fill memory with
    // atlases.
    EXPECT_EQ(sizes.size(), 17u);
}

TEST(Utf8, DecodesCodePointsAndMarksBrokenBytes) {
    EXPECT_EQ(DecodeUtf8("Ab"), U"Ab");
    EXPECT_EQ(DecodeUtf8("caf\xc3\xa9 \xe2\x82\xac"), U"café €");
    EXPECT_EQ(DecodeUtf8("\xf0\x9f\x94\xa7"), std::u32string(1, 0x1F527));
    // A lead byte whose continuation is missing becomes one mark, and the text before it is kept.
    EXPECT_EQ(DecodeUtf8("a\xc3"), U"a\uFFFD") << "cut short";
    // The literal is split because a hex escape takes in every hex digit after it, and 'b' is one.
    EXPECT_EQ(DecodeUtf8("\xff" "b"), U"\uFFFDb");
    // The bad byte is itself a valid character, so it is kept and decoding goes on from there. The
    // last byte, a continuation without a lead, gets its own mark.
    EXPECT_EQ(DecodeUtf8("\xe2\x28\xa1"), U"\uFFFD(\uFFFD") << "a bad continuation byte";
}

class PictureFiles : public ::testing::Test {
protected:
    // The process id keeps test programs that run side by side out of each other's folder. Within
    // one process the destructor removes the folder before the next test makes it again.
    PictureFiles() : dir_(fs::temp_directory_path() / ("gm-pictures-" + std::to_string(::getpid()))) {
        fs::create_directories(dir_ / "sprites");
    }
    ~PictureFiles() override { fs::remove_all(dir_); }
    fs::path dir_;
};

TEST_F(PictureFiles, SpritesCarryTheirPixelsAndPixelSize) {
    const std::vector<std::uint8_t> pixels = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 128,  // top row
                                              9, 9, 9, 255, 8, 8, 8, 255, 7, 7, 7, 255};
    // The last argument is the length of a row in bytes: 3 pixels x 4 channels = 12.
    ASSERT_TRUE(stbi_write_png((dir_ / "sprites" / "dot.png").string().c_str(), 3, 2, 4, pixels.data(), 12));
    // The temporary stream closes at the end of the statement, so the file is complete before it
    // is loaded.
    std::ofstream(dir_ / "sprites" / "broken.png") << "not a picture";

    AssetStore assets(dir_);
    InstallAssetLoaders(assets);
    std::string error;
    auto sprite = assets.Load<Sprite>("sprites/dot.png", error);
    ASSERT_TRUE(sprite) << error;
    EXPECT_EQ(sprite->size, Vector2(3, 2));
    const auto* bitmap = dynamic_cast<const BitmapSprite*>(sprite.get());
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(bitmap->bitmap.rgba, pixels) << "rows top to bottom, as written";

    EXPECT_EQ(sprite->border, Vector4(0)) << "no slicing file: not sliced";
    EXPECT_EQ(sprite->pixelsPerUnit, 1.0f);

    // A file that cannot be decoded and one that is not there both give an empty result and an
    // error that names the file.
    EXPECT_FALSE(assets.Load<Sprite>("sprites/broken.png", error));
    EXPECT_NE(error.find("broken.png"), std::string::npos) << error;
    EXPECT_FALSE(assets.Load<Sprite>("sprites/missing.png", error));
    EXPECT_NE(error.find("missing.png"), std::string::npos) << error;
}

TEST_F(PictureFiles, PalettedPicturesWithTransparencyReadAsRgba) {
    // 3 x 2, one byte a pixel into a four-colour palette whose transparency table
    // makes one entry half and one fully transparent (as tools/palette_png.py writes).
    const unsigned char png[] = {
        0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00,
        0x00, 0x03, 0x00, 0x00, 0x00, 0x02, 0x08, 0x03, 0x00, 0x00, 0x00, 0xaa, 0xaa, 0x96, 0x28, 0x00, 0x00, 0x00,
        0x0f, 0x50, 0x4c, 0x54, 0x45, 0xff, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xff, 0x00, 0xff, 0x00, 0x09,
        0x09, 0x09, 0xac, 0xc0, 0xbb, 0xd9, 0x00, 0x00, 0x00, 0x03, 0x74, 0x52, 0x4e, 0x53, 0xff, 0x00, 0x80, 0xa9,
        0x56, 0x73, 0x13, 0x00, 0x00, 0x00, 0x10, 0x49, 0x44, 0x41, 0x54, 0x78, 0xda, 0x63, 0x60, 0x60, 0x66, 0x62,
        0x60, 0x61, 0x60, 0x04, 0x00, 0x00, 0x31, 0x00, 0x0b, 0x58, 0x45, 0x82, 0x64, 0x00, 0x00, 0x00, 0x00, 0x49,
        0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
    // Binary mode, because a platform that translates line ends would otherwise change the 0x0a
    // bytes of the picture.
    std::ofstream(dir_ / "sprites" / "paletted.png", std::ios::binary).write(reinterpret_cast<const char*>(png), sizeof png);

    AssetStore assets(dir_);
    InstallAssetLoaders(assets);
    std::string error;
    const auto sprite = assets.Load<Sprite>("sprites/paletted.png", error);
    ASSERT_TRUE(sprite) << error;
    EXPECT_EQ(sprite->size, Vector2(3, 2));
    const auto* bitmap = dynamic_cast<const BitmapSprite*>(sprite.get());
    ASSERT_TRUE(bitmap);
    // Palette entries come out as four bytes a pixel, 6 x 4 = 24, with the alpha of the
    // transparency table: 128 for the half entry, 0 for the clear one.
    const std::vector<std::uint8_t> expected = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 128,
                                                9,   9, 9, 255, 255, 0, 0, 255, 0, 0, 0,   0};
    EXPECT_EQ(bitmap->bitmap.rgba, expected);
}

TEST_F(PictureFiles, ASlicingFileBesideThePictureGivesItsBorderOutsetAndDensity) {
    const std::vector<std::uint8_t> pixels(16 * 8 * 4, 255);
    for (const char* name : {"panel", "wide", "typo"})
        ASSERT_TRUE(stbi_write_png((dir_ / "sprites" / (std::string(name) + ".png")).string().c_str(), 16, 8, 4,
                                   pixels.data(), 64));
    // The slicing file is named after the whole picture name, so panel.png goes with
    // panel.png.json.
    std::ofstream(dir_ / "sprites" / "panel.png.json") << R"({"border": [4, 2, 4, 3], "outset": [1, 2, 1, 0], "pixelsPerUnit": 2})";
    // Left and right borders of 10 + 10 = 20 do not fit in 16 columns, so the message gives the
    // picture's size too.
    std::ofstream(dir_ / "sprites" / "wide.png.json") << R"({"border": [10, 0, 10, 0]})";
    // Two mistakes in one file, a border of three numbers and a density of zero. Both have to be
    // named by the one load.
    std::ofstream(dir_ / "sprites" / "typo.png.json") << R"({"border": [1, 1, 1], "pixelsPerUnit": 0})";

    AssetStore assets(dir_);
    InstallAssetLoaders(assets);
    std::string error;
    const auto panel = assets.Load<Sprite>("sprites/panel.png", error);
    ASSERT_TRUE(panel) << error;
    EXPECT_EQ(panel->border, Vector4(4, 2, 4, 3));
    EXPECT_EQ(panel->outset, Vector4(1, 2, 1, 0));
    EXPECT_EQ(panel->pixelsPerUnit, 2.0f);

    EXPECT_FALSE(assets.Load<Sprite>("sprites/wide.png", error));
    EXPECT_NE(error.find("wide.png.json"), std::string::npos) << error;
    EXPECT_NE(error.find("16 x 8"), std::string::npos) << error;
    EXPECT_FALSE(assets.Load<Sprite>("sprites/typo.png", error));
    EXPECT_NE(error.find("'border'"), std::string::npos) << error;
    EXPECT_NE(error.find("'pixelsPerUnit'"), std::string::npos) << error;
}

}  // namespace
}  // namespace engine
