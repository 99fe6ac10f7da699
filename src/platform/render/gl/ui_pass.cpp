/*
 * Draws images and texts of all canvases as textured triangles in screen pixels. Draw gathers and
 * sorts the widgets, skips those hidden under an opaque full-screen image, works out each one's
 * rectangle and tint, and passes it to DrawImage or DrawText. These queue vertices in one shared
 * batch, which Use flushes whenever the texture or its coverage mode changes. Use must therefore
 * come before the vertices it is meant for, and Draw flushes the last batch itself.
 */
#include "platform/render/gl/ui_pass.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/input/input_state.h"
#include "platform/render/font.h"
#include "platform/render/gl/texture.h"
#include "platform/render/image_fill.h"
#include "platform/render/image_slice.h"
#include "platform/ui/canvas.h"
#include "platform/ui/occlusion.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_events.h"
#include "platform/ui/widgets.h"

namespace engine::gl {

namespace {

// Positions are pixels from the bottom left: on a screen 800 wide, x = 0, 400 and 800 become -1, 0
// and 1.
constexpr const char* kVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Coverage textures (font atlases) have one channel: it is the alpha.
constexpr const char* kFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform int uCoverage;
out vec4 outColor;
void main() {
    vec4 t = texture(uTexture, vUv);
    outColor = uCoverage == 1 ? vec4(vColor.rgb, vColor.a * t.r) : vColor * t;
}
)";

// Colour tints of a button's graphic, as engines default them.
constexpr Color kHighlighted{0.96f, 0.96f, 0.96f, 1};
constexpr Color kPressed{0.78f, 0.78f, 0.78f, 1};
// The only tint with an alpha below 1, so a disabled button lets what is under it show through.
constexpr Color kDisabled{0.78f, 0.78f, 0.78f, 0.5f};

Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// How many screen pixels one layout unit of this rectangle is (reference
// scaling and local scale included): text is baked at that size.
float PixelScale(const RectTransform& rt, const Rect& rect) {
    // Height decides, then width, and a rectangle with neither counts as 1. A layout height of 50
    // shown 100 pixels high gives 2.
    const Vector2 size = rt.size();
    return size.y > 0 ? rect.height / size.y : size.x > 0 ? rect.width / size.x : 1.0f;
}

// A sunk button (and everything on it) shrinks a little about its centre and
// drops towards its shadow.
constexpr float kPressedShrink = 0.05f;
constexpr float kPressedDrop = 3.0f;  // layout units

// The rectangle is the button's unpressed one, in pixels. A depth of 0 leaves things in place and
// 1 gives the full shrink and drop.
struct Sunk {
    const Object* button;
    Rect rect;
    float depth;
};

// The deepest-nested sunk button `o` is on (itself or above), or nullptr.
const Sunk* SunkUnder(const Object& o, const std::vector<Sunk>& sunk) {
    if (sunk.empty()) return nullptr;
    // The walk goes from the object upwards, so the nearest sunk button wins over one further out.
    for (const Transform* t = &o.transform(); t; t = t->parent())
        for (const Sunk& s : sunk)
            if (s.button == &t->gameObject()) return &s;
    return nullptr;
}

// Scaling is about the button's centre, not the widget's, so a label keeps its place on the
// button. For a centre of (100, 50), depth 1 and 2 pixels a unit, the rectangle (80, 40, 40, 20)
// becomes (81, 34.5, 38, 19).
Rect Pressed(const Rect& r, const Sunk& s, float unitPixels) {
    const float k = 1 - kPressedShrink * s.depth;
    const Vector2 c = s.rect.center();
    return {c.x + (r.x - c.x) * k, c.y + (r.y - c.y) * k - kPressedDrop * s.depth * unitPixels, r.width * k,
            r.height * k};
}

}  // namespace

struct UiPass::Widget {
    int order;
    const Graphic* graphic;
};

UiPass::UiPass(Font& font, TextureCache& textures) : font_(font), textures_(textures), shader_(kVertex, kFragment) {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    // The vertex array remembers this buffer for its attributes but not the GL_ARRAY_BUFFER
    // binding itself, so Draw binds the buffer again before uploading.
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, r)));
    glBindVertexArray(0);
}

UiPass::~UiPass() {
    glDeleteBuffers(1, &vbo_);
    glDeleteVertexArrays(1, &vao_);
}

void UiPass::Draw(Engine& engine, Vector2 framebufferSize) {
    // Graphics of live canvases in hierarchy order, then by their canvas's sort order.
    World& world = engine.world();
    std::vector<Widget> widgets;
    std::map<const Graphic*, const Button*> buttonOf;
    const InputField* focused = nullptr;
    for (const Button* b : world.LiveInHierarchyOrder<Button>()) {
        // A button without a target graphic tints the one on its own object. If two buttons share
        // a graphic, the later in hierarchy order wins.
        const Graphic* target = b->targetGraphic.get();
        if (!target) target = b->gameObject().GetComponent<Graphic>();
        if (target) buttonOf[target] = b;
    }
    for (const InputField* f : world.LiveInHierarchyOrder<InputField>())
        if (f->isFocused()) focused = f;
    for (const Graphic* g : world.LiveInHierarchyOrder<Graphic>()) {
        // Everything kept here has a RectTransform, which the drawing below dereferences without a
        // check.
        if (!g->gameObject().GetComponent<RectTransform>()) continue;
        if (const Canvas* canvas = Canvas::RootOf(g->gameObject())) widgets.push_back({canvas->sortingOrder, g});
    }
    // The sort must be stable: widgets of equal order keep their hierarchy order, so children stay
    // over their parents.
    std::stable_sort(widgets.begin(), widgets.end(), [](const Widget& a, const Widget& b) { return a.order < b.order; });

    const InputState& input = engine.input();
    const UiEvents* events = UiEvents::Of(engine);
    const Object* pressed = events ? events->PressedObject() : nullptr;
    const Vector2 pointer = input.mousePosition();
    const double time = engine.time().unscaledTime;
    const Text* caretText = focused ? focused->textComponent.get() : nullptr;
    // Moving to another field or changing its text restarts the blink, so the caret shows at once
    // while typing.
    if (focused != caretField_ || (focused && focused->text != caretText_)) {
        caretField_ = focused;
        caretText_ = focused ? focused->text : std::string();
        caretSince_ = time;
    }

    shader_.Use();
    glUniform2f(shader_.Uniform("uScreen"), framebufferSize.x, framebufferSize.y);
    glUniform1i(shader_.Uniform("uTexture"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that an opaque target stays opaque: 0.5 over 1 gives 0.5 + 0.5
    // = 1, where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Other passes may have changed the binding since the last Draw. No texture has the name 0, so
    // the first Use is sure to bind and to set the coverage uniform.
    texture_ = 0;
    std::vector<Sunk> sunk;
    if (events)
        for (const PressMotion::Moving& m : events->pressMotion().moving())
            if (const Object* b = m.button.get(); b && b->GetComponent<RectTransform>())
                sunk.push_back({b, b->GetComponent<RectTransform>()->ScreenRect(), m.depth});

    // Whatever lies under the topmost opaque full-screen image never shows: drawing starts there.
    std::size_t first = widgets.size();
    // The search runs from the top down and stops on the hiding image, which is itself still
    // drawn; if none hides the rest, it ends at 0 and everything is drawn.
    while (first > 0) {
        const Graphic& g = *widgets[--first].graphic;
        const auto b = buttonOf.find(&g);
        // A disabled button's image is drawn half transparent, so it must not count as opaque
        // here.
        const float tint = b != buttonOf.end() && !b->second->IsInteractable() ? kDisabled.a : 1.0f;
        if (HidesWhatIsUnder(g, tint * CanvasGroup::EffectiveAlpha(g.gameObject()), framebufferSize)) break;
    }
    for (std::size_t i = first; i < widgets.size(); ++i) {
        const Graphic* g = widgets[i].graphic;
        const Object& o = g->gameObject();
        const float alpha = CanvasGroup::EffectiveAlpha(o);
        if (alpha <= 0) continue;
        const auto& rt = *o.GetComponent<RectTransform>();
        Rect rect = rt.ScreenRect();
        // Measured before the press shrinks the rectangle, so the drop is in unshrunk layout
        // units.
        const float unitPixels = PixelScale(rt, rect);
        if (const Sunk* s = SunkUnder(o, sunk)) rect = Pressed(rect, *s, unitPixels);
        Color color = g->color;
        if (auto b = buttonOf.find(g); b != buttonOf.end()) {
            const Button& button = *b->second;
            // The pointer is tested against the unpressed rectangle, so a button that sinks does
            // not slip out from under a pointer at its edge.
            const bool over = button.gameObject().GetComponent<RectTransform>() &&
                              button.gameObject().GetComponent<RectTransform>()->ScreenRect().Contains(pointer);
            // Disabled comes before pressed, and pressed before highlighted. A pressed button
            // loses its tint while the pointer is off it, and nothing is highlighted while any
            // object is held.
            if (!button.IsInteractable()) color = Multiply(color, kDisabled);
            else if (pressed == &button.gameObject() && over) color = Multiply(color, kPressed);
            else if (over && !pressed) color = Multiply(color, kHighlighted);
        }
        color.a *= alpha;
        if (color.a <= 0) continue;
        // The caret's field is passed on only for the text component of the focused field.
        if (const auto* image = World::As<Image>(*g)) DrawImage(*image, rect, color, unitPixels);
        else if (const auto* text = World::As<Text>(*g))
            DrawText(*text, rect, color, text == caretText ? focused : nullptr, time - caretSince_);
    }
    // The last batch has no later Use to send it, and it needs the vertex array still bound.
    Flush();
    glBindVertexArray(0);
}

// Filled images are cut into triangles over the plain rectangle; the others are drawn as one quad
// or as slices over the sprite's own draw rectangle.
void UiPass::DrawImage(const Image& image, const Rect& rect, Color color, float unitPixels) {
    Use(textures_.ForSprite(image.sprite), false);
    if (image.type != Image::Type::Filled) {
        const Sprite* sprite = image.sprite.get();
        // A sprite's picture may reach past the rectangle (its shadow); a sliced one keeps its corners.
        const Rect drawn = sprite ? SpriteDrawRect(*sprite, rect, unitPixels) : rect;
        if (sprite && image.type == Image::Type::Sliced) {
            for (const SliceQuad& q : SlicedQuads(*sprite, drawn, unitPixels))
                Quad(q.screen, q.uvTopLeft, q.uvBottomRight, color);
        } else {
            Quad(drawn, {0, 0}, {1, 1}, color);
        }
        return;
    }
    // The points run from 0 to 1 with y up, while the picture's first row is its top, so v is 1 -
    // y: a point at the top edge reads v = 0.
    const auto triangles = FilledTriangles({image.fillMethod, image.fillOrigin, image.fillClockwise, image.fillAmount()});
    for (const Vector2 p : triangles)
        vertices_.push_back({rect.x + p.x * rect.width, rect.y + p.y * rect.height, p.x, 1 - p.y, color.r, color.g,
                             color.b, color.a});
}

void UiPass::DrawText(const Text& text, const Rect& rect, Color color, const InputField* caretOf, double sinceChange) {
    // Worked out again from the rectangle passed in, which a press may have shrunk, so the glyphs
    // shrink with their button. A font size of 20 at scale 1.5 is laid out at 30 pixels.
    const float scale = PixelScale(*text.gameObject().GetComponent<RectTransform>(), rect);
    const TextLayout layout = font_.Layout(text.text, static_cast<float>(text.fontSize) * scale, rect, text.alignment);
    // An empty text queues no glyphs but can still show its caret below.
    if (!layout.glyphs.empty()) {
        Use(textures_.ForAtlas(*layout.atlas), true);
        for (const GlyphQuad& g : layout.glyphs) Quad(g.screen, g.uvTopLeft, g.uvBottomRight, color);
    }
    // The caret blinks: half a second on, half off, from the last change.
    if (caretOf && std::fmod(sinceChange, 1.0) < 0.5) {
        // White with coverage off makes the caret a plain bar in the text's colour.
        Use(textures_.White(), false);
        // Two layout units in whole pixels, never less than one: a scale of 1.3 gives 2.6, so 3.
        const float width = std::max(1.0f, std::round(2 * scale));
        const FontAtlas& atlas = *layout.atlas;
        // The descent is scaled by the caret's height over the font's full height. With ascent 24,
        // descent -6 and a caret 30 high, the bar starts 6 pixels below caret.y.
        const float bottom = layout.caret.y + atlas.descent * layout.caretHeight / (atlas.ascent - atlas.descent);
        Quad(Rect{layout.caret.x + 1, bottom, width, layout.caretHeight}, {0, 0}, {1, 1}, color);
    }
}

void UiPass::Quad(const Rect& r, Vector2 uvTopLeft, Vector2 uvBottomRight, Color c) {
    // Screen y grows upwards but v grows downwards, so the bottom corners take the v of
    // uvBottomRight.
    const Vertex bl{r.x, r.y, uvTopLeft.x, uvBottomRight.y, c.r, c.g, c.b, c.a};
    const Vertex br{r.x + r.width, r.y, uvBottomRight.x, uvBottomRight.y, c.r, c.g, c.b, c.a};
    const Vertex tr{r.x + r.width, r.y + r.height, uvBottomRight.x, uvTopLeft.y, c.r, c.g, c.b, c.a};
    const Vertex tl{r.x, r.y + r.height, uvTopLeft.x, uvTopLeft.y, c.r, c.g, c.b, c.a};
    // Two triangles share the diagonal from bottom left to top right; without an index buffer its
    // corners are repeated, six vertices a quad.
    vertices_.insert(vertices_.end(), {bl, br, tr, bl, tr, tl});
}

void UiPass::Use(GLuint texture, bool coverage) {
    if (texture == texture_ && coverage == coverage_) return;
    // Queued vertices belong to the old texture and mode, so they must be drawn before either
    // changes.
    Flush();
    texture_ = texture;
    coverage_ = coverage;
    glBindTexture(GL_TEXTURE_2D, texture);
    glUniform1i(shader_.Uniform("uCoverage"), coverage ? 1 : 0);
}

void UiPass::Flush() {
    if (vertices_.empty()) return;
    // Each flush gives the buffer a new store, so the driver need not wait for earlier draws that
    // still read the old one. The data is copied, so the vector can be cleared and refilled.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
    vertices_.clear();
}

}  // namespace engine::gl
