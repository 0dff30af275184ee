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

}  // namespace

bool zglLoad(const std::string& path) {
  void* lib = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!lib) return false;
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

void zglReportMissing() {
  static const char* kText = "Error while loading ZenGL";
  std::fprintf(stderr, "%s\n", kText);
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
  if (show) show(kErrorIcon, "Error", kText, nullptr);
}

}  // namespace gg
