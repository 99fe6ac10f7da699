#pragma once
// tinygltf as the game builds it: pictures are decoded by our own bitmap reader
// (size-capped), so tinygltf's stb paths stay out. Include this, never the
// library header directly, so every file sees the same declarations.
#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#include <tiny_gltf.h>
