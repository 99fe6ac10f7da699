// The one translation unit that compiles stb_vorbis's decoder (Ogg Vorbis
// sounds, ogg_vorbis.h), from the header alone as render/stb_impl.cpp does.
#include <stb_vorbis.h>
