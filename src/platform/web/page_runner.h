#pragma once
// Runs the game in a web page: the desktop's start-up on the page's canvas,
// then one frame per animation frame of the browser (the page never blocks or
// sleeps). The data folder lives in the browser's IndexedDB: page.js loads it
// before the game starts and writes it back after every store or save-file
// write and when the page is hidden.

#include "platform/app/headless_runner.h"
#include "platform/window/desktop_runner.h"

namespace engine {

// Where the page keeps its content (preloaded) and its data folder (IndexedDB).
inline constexpr const char* kPageContentRoot = "/content";
inline constexpr const char* kPageDataFolder = "/data";

// Starts the game and returns at once; the browser calls the frames from then
// on. Not 0 when the game could not start (the message says why).
int RunInPage(RunnerOptions options, const DesktopOptions& desktop);

}  // namespace engine
