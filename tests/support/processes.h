#pragma once
// The browser build's tests run under node, where a program cannot start
// another: the tests that fork or start a program skip there, saying why.

#include <gtest/gtest.h>

#ifdef __EMSCRIPTEN__
#define GM_SKIP_WITHOUT_PROCESSES() GTEST_SKIP() << "needs fork and exec, which the browser build does not have"
#else
#define GM_SKIP_WITHOUT_PROCESSES() static_cast<void>(0)
#endif
