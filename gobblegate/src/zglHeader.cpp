#include "zglHeader.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <type_traits>

namespace gg {

#define ZGL_POINTER(ret, name, params) ret(*name) params = nullptr;
ZGL_API(ZGL_POINTER)
#undef ZGL_POINTER

namespace {

// A call the engine lacks does nothing and answers zero.
template <typename F>
struct Noop;
template <typename R, typename... A>
struct Noop<R (*)(A...)> {
  static R Call(A...) {
    if constexpr (!std::is_void_v<R>) return R{};
  }
};

// The loader's own words usually start with the path it was given; the line says the path once.
std::string LoaderReason(const std::string& path) {
  const char* why = dlerror();
  std::string text = why ? why : "unknown reason";
  if (text.compare(0, path.size() + 2, path + ": ") == 0) text.erase(0, path.size() + 2);
  return path + ": " + text;
}

}  // namespace

bool zglLoad(const std::string& path, std::string* reason) {
  void* lib = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!lib) {
    if (reason) *reason = LoaderReason(path);
    return false;
  }
#define ZGL_BIND(ret, name, params)                                              \
  name = reinterpret_cast<ret(*) params>(dlsym(lib, #name));                     \
  if (!name) {                                                                   \
    std::fprintf(stderr, "The engine has no call %s; it does nothing\n", #name); \
    name = &Noop<decltype(name)>::Call;                                          \
  }
  ZGL_API(ZGL_BIND)
#undef ZGL_BIND
  return true;
}

void zglReportMissing(const std::string& detail) {
  std::string text = "Error while loading ZenGL";
  if (!detail.empty()) text += "\n" + detail;
  std::fprintf(stderr, "%s\n", text.c_str());
  // The game links no windowing library of its own, so the box comes from SDL found at run time,
  // and only where there is a display to show it on. Under the replay harness nothing may wait
  // for a click.
  const bool display = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
  if (!display || std::getenv("REPLAY_SCRIPT")) return;
  void* sdl = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
  if (!sdl) return;
  using ShowBox = int (*)(uint32_t, const char*, const char*, void*);
  auto show = reinterpret_cast<ShowBox>(dlsym(sdl, "SDL_ShowSimpleMessageBox"));
  constexpr uint32_t kErrorIcon = 0x10;  // SDL_MESSAGEBOX_ERROR
  if (show) show(kErrorIcon, "Error", text.c_str(), nullptr);
}

}  // namespace gg
