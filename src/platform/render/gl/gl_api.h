#pragma once
// OpenGL 3.3 core entry points, used only in the subset OpenGL ES 3.0 has, so
// the renderer also builds against WebGL 2.

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>
#endif
