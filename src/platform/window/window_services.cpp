#include "platform/window/window_services.h"

#include <exception>
#include <vector>

#include "platform/ads/ad_networks.h"
#include "platform/audio/openal/openal_output.h"
#include "platform/core/world.h"
#include "platform/net/browser.h"
#include "platform/net/web_requests.h"
#include "platform/ui/widgets.h"

namespace engine {

namespace {

// Typed text goes to the input field that has the keyboard.
void TypeIntoFocusedField(Engine& engine, std::string_view text) {
    std::vector<Handle<InputField>> fields;
    for (InputField* f : engine.world().Live<InputField>()) fields.emplace_back(f);
    for (const Handle<InputField>& h : fields)
        if (InputField* f = h.get(); f && f->isActiveAndEnabled() && f->isFocused()) f->Type(text);
}

}  // namespace

gl::Renderer* InstallWindowServices(Engine& engine, Window& window, const DesktopOptions& desktop, std::string& error) {
    window.Attach(engine.input(), [&engine](std::string_view text) { TypeIntoFocusedField(engine, text); });
    OpenAlOutput::Install(engine);  // no device: the sources keep their state only
    Browser::Of(engine).SetMode(Browser::Mode::Launch);  // a player at the screen gets a real browser
    WebRequests::Of(engine).SetPaceWhileBusyMs(0);        // the real clock: never wait on the network
    AdNetworks::Of(engine).SetAutoClose(false);           // the player closes an ad with its button
    try {
        gl::Renderer& renderer = gl::Renderer::Install(engine, desktop.font);
        renderer.SetFramebufferSize(window.framebufferWidth(), window.framebufferHeight());
        if (desktop.quality) renderer.OverrideQuality(*desktop.quality);
        return &renderer;
    } catch (const std::exception& e) {
        error = e.what();
        return nullptr;
    }
}

}  // namespace engine
