// The engine library, found at run time: every call is a pointer bound by name when the library
// loads.
#pragma once

#include <string>

#include "zengl_api.h"

namespace gg {

#define ZGL_POINTER(ret, name, params) extern ret(*name) params;
ZGL_API(ZGL_POINTER)
#undef ZGL_POINTER

// Where the game looks for the engine, relative to its own folder.
constexpr const char* kEngineLibrary = "Data/Engine/ZenGL.so";

// Loads the library at `path` and binds every call it exports. A call the library lacks stays
// unbound (null). Returns false when the library itself cannot be loaded.
bool zglLoad(const std::string& path = kEngineLibrary);

// Tells the player the engine is missing: a message box where a display is there, and always
// the same line on standard error.
void zglReportMissing();

}  // namespace gg
