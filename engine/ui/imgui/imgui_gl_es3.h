#pragma once
// Forced into the OpenGL3 backend of the GUI library when it is compiled for ES 3.0: the GL
// entry points come from libepoxy (which also works on a desktop context), the system's GLES3
// header is kept out, and the desktop-only polygon mode is hidden so the backend never calls it.
#include <epoxy/gl.h>
#undef GL_POLYGON_MODE
#define __gles2_gl3_h_ 1
