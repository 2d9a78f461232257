#pragma once
// The one place that includes OpenGL. Desktop builds load every entry point through libepoxy
// (ES 3.0 or GL 3.3 core behind the same names); Android builds use the NDK's ES 3 header.
// Code outside Window's context fallback keeps to OpenGL ES 3.0 calls, so both builds work.
#if defined(__ANDROID__) || defined(RODOVIA_GLES3_HEADER)
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif
