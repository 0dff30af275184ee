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
// unbound (null). Returns false when the library itself cannot be loaded; `reason` then gets
// "<path>: <the loader's reason>".
bool zglLoad(const std::string& path = kEngineLibrary, std::string* reason = nullptr);

// Tells the player the engine is missing: a message box where a display is there, and always
// on standard error. The first line is always the same; `detail` follows on a line of its own.
void zglReportMissing(const std::string& detail = {});

}  // namespace gg
