/*
 * Ties the scene and widget passes to the engine's render phase and decides at what quality they
 * draw. Install builds the passes, hands the renderer to the engine and hooks Draw into the phase.
 * A frame first settles the quality, then draws the scene, the widgets and last the objects that
 * belong over the widgets. With dynamic resolution on, the times given to FrameTook steer the
 * scene scale that the next Draw applies.
 */
#include "platform/render/gl/renderer.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <optional>
#include <string>

#include "platform/core/errors.h"
#include "platform/render/dynamic_resolution.h"
#include "platform/render/font.h"
#include "platform/render/gl/gl_api.h"
#include "platform/render/gl/scene_pass.h"
#include "platform/render/gl/texture.h"
#include "platform/render/gl/ui_pass.h"
#include "platform/storage/key_value_store.h"

namespace engine::gl {

// The passes are built from the font and the texture cache and declared after them, so they are
// destroyed first.
struct Renderer::Impl {
    Engine* engine = nullptr;
    std::unique_ptr<Font> font;
    TextureCache textures;
    std::unique_ptr<ScenePass> scene;
    std::unique_ptr<UiPass> ui;
    int width = 0, height = 0;
    std::int64_t frames = 0;
    std::optional<RenderQuality> overridden;
    bool softwareGl = false;  // a CPU rasteriser: high quality does not fit the frame there
    bool multisampledWindow = false;
    std::optional<RenderQuality> applied;
    bool dynamic = false;
    DynamicResolution resolution;
    float sceneScale = 1;

    // A multisampled window cannot take a stretched copy of the scene.
    bool Scales(RenderQuality q) const { return !multisampledWindow && q.sceneScale < 1; }

    void Apply(RenderQuality q) {
        if (Scales(q)) resolution.SetCeiling(q.sceneScale);
        sceneScale = !Scales(q) ? 1 : dynamic ? resolution.scale() : q.sceneScale;
        scene->SetSceneScale(sceneScale);
        // The scale is set above this return because dynamic resolution can move it while the
        // quality stays equal; the switches below follow the quality alone.
        if (applied == q) return;
        scene->SetShadows(q.shadows);
#ifndef __EMSCRIPTEN__
        // WebGL has no switch: a multisampled canvas stays so.
        if (q.multisampling) glEnable(GL_MULTISAMPLE);
        else glDisable(GL_MULTISAMPLE);
#endif
        applied = q;
    }
};

Renderer::Renderer() = default;
Renderer::~Renderer() = default;

namespace {

// What draws: GL_RENDERER, or in a browser (which shows only "WebKit WebGL"
// there) the renderer under it, where the browser tells it.
std::string RendererName() {
#ifdef __EMSCRIPTEN__
    char name[256] = {};
    EM_ASM({
        var info = GLctx.getExtension('WEBGL_debug_renderer_info');
        var text = info ? GLctx.getParameter(info.UNMASKED_RENDERER_WEBGL) : GLctx.getParameter(GLctx.RENDERER);
        stringToUTF8(String(text), $0, $1);
    }, name, static_cast<int>(sizeof name));
    return name;
#else
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    // glGetString gives null when it fails, and a std::string must not be built from null.
    return name ? name : "";
#endif
}

}  // namespace

Renderer& Renderer::Install(Engine& engine, const std::filesystem::path& fontFile) {
    std::string error;
    auto font = Font::Load(fontFile, error);
    // Thrown before any pass exists, so a missing font leaves nothing to undo.
    if (!font) throw EngineError(error);
    std::unique_ptr<Renderer> renderer(new Renderer());
    renderer->impl_ = std::make_unique<Impl>();
    Impl& impl = *renderer->impl_;
    impl.engine = &engine;
    impl.font = std::move(font);
    impl.scene = std::make_unique<ScenePass>(*impl.font, impl.textures);
    impl.ui = std::make_unique<UiPass>(*impl.font, impl.textures);
    impl.softwareGl = IsSoftwareRenderer(RendererName());
    GLint sampleBuffers = 0;
    glGetIntegerv(GL_SAMPLE_BUFFERS, &sampleBuffers);
    impl.multisampledWindow = sampleBuffers > 0;
    Renderer& ref = engine.AddService(std::move(renderer));
    // The hook holds a plain reference, so the engine must keep the service alive for as long as
    // the hook can run.
    engine.AddPhaseHook(FramePhase::Render, [&ref] { ref.Draw(); });
    return ref;
}

void Renderer::SetFramebufferSize(int width, int height) {
    impl_->width = width;
    impl_->height = height;
}

void Renderer::OverrideQuality(RenderQuality quality) { impl_->overridden = quality; }

void Renderer::SetDynamicResolution(bool on) { impl_->dynamic = on; }

void Renderer::FrameTook(double seconds, double budgetSeconds) {
    // Nothing is applied before the first Draw, so earlier times are dropped, as are those of
    // frames whose scene is drawn at full size.
    if (impl_->dynamic && impl_->applied && impl_->Scales(*impl_->applied)) impl_->resolution.Update(seconds, budgetSeconds);
}

float Renderer::sceneScale() const { return impl_->sceneScale; }

RenderQuality Renderer::quality() const {
    const Impl& impl = *impl_;
    if (impl.overridden) return *impl.overridden;
    return RenderQualityFromStore(impl.engine->store().GetInt(kRenderQualityKey, kAutoRenderQuality), impl.softwareGl);
}

void Renderer::Draw() {
    Impl& impl = *impl_;
    // This also keeps the scene pass from dividing by a zero height for its aspect ratio.
    if (impl.width <= 0 || impl.height <= 0) return;  // minimised
    impl.Apply(quality());
    const Vector2 size(static_cast<float>(impl.width), static_cast<float>(impl.height));
    glViewport(0, 0, impl.width, impl.height);
    impl.scene->Draw(*impl.engine, size);
    impl.ui->Draw(*impl.engine, size);
    impl.scene->DrawOverUi();
    // Skipped frames are not counted: cleaning up comes at drawn frames 600, 1200 and so on, about
    // every ten seconds at 60 frames a second.
    if (++impl.frames % 600 == 0) {
        impl.textures.Prune();
        impl.scene->PruneTextures();
    }
}

}  // namespace engine::gl
