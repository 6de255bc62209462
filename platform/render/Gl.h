#pragma once

// The renderer's OpenGL: 3.3 core on the desktop, loaded by libepoxy; OpenGL ES 3.0 in the
// browser, which is WebGL 2. The renderer uses only what both have.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif
