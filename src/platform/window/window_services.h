#pragma once
// What a game with a window adds to the headless runner's engine, on the
// desktop and in the page alike: the window's input, sound, the renderer and
// the services that face a real player.

#include <string>

#include "platform/core/engine.h"
#include "platform/render/gl/renderer.h"
#include "platform/window/desktop_runner.h"
#include "platform/window/window.h"

namespace engine {

// The renderer, or nullptr with `error` saying why it could not start.
gl::Renderer* InstallWindowServices(Engine& engine, Window& window, const DesktopOptions& desktop, std::string& error);

}  // namespace engine
