// Loaded into a program with LD_PRELOAD by frame_meter: notes the moment each SDL_GL_SwapWindow
// returns, in a file frame_meter maps too, so frames are counted where they reach the screen
// without the program's help. The one thing the program says: that a logic step has just taken a
// fresh press (swap_meter_input_taken, found by desktop::NoteInputTaken), so the swap after it is
// noted apart as the first to show that press.
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>

#include "swap_log.h"

struct SDL_Window;  // only passed through

namespace {

SwapLog* OpenLog() {
  const char* path = std::getenv(kSwapLogVariable);
  if (!path) return nullptr;
  const int fd = open(path, O_RDWR);
  if (fd < 0) return nullptr;
  void* p = mmap(nullptr, sizeof(SwapLog), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  close(fd);
  return p == MAP_FAILED ? nullptr : static_cast<SwapLog*>(p);
}

using Swap = void (*)(SDL_Window*);

// The library's own function. A program that loads SDL itself with RTLD_LOCAL (as Gobblegate's
// engine does) leaves it out of the global scope RTLD_NEXT searches; by the first swap it is
// loaded, though, and can be asked by name.
Swap RealSwap() {
  if (void* next = dlsym(RTLD_NEXT, "SDL_GL_SwapWindow")) return reinterpret_cast<Swap>(next);
  void* sdl = dlopen("libSDL2-2.0.so.0", RTLD_LAZY | RTLD_NOLOAD);
  return sdl ? reinterpret_cast<Swap>(dlsym(sdl, "SDL_GL_SwapWindow")) : nullptr;
}

// Appends `ns` to a list of the log; the count goes up only once the time is in place.
void Append(uint64_t& count, uint64_t* times, uint64_t capacity, uint64_t ns) {
  const uint64_t n = __atomic_load_n(&count, __ATOMIC_RELAXED);
  if (n < capacity) times[n] = ns;
  __atomic_store_n(&count, n + 1, __ATOMIC_RELEASE);
}

uint64_t NowNs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<uint64_t>(now.tv_sec) * 1000000000u + now.tv_nsec;
}

SwapLog* Log() {
  static SwapLog* const log = OpenLog();
  return log;
}

bool inputTaken = false;

}  // namespace

extern "C" __attribute__((visibility("default"))) void swap_meter_input_taken() {
  if (SwapLog* log = Log(); log && !inputTaken)
    Append(log->takenCount, log->takenNs, kShownLogCapacity, NowNs());
  inputTaken = true;
}

extern "C" void SDL_GL_SwapWindow(SDL_Window* window) {
  static const Swap real = RealSwap();
  SwapLog* const log = Log();
  real(window);
  if (!log) return;
  const uint64_t ns = NowNs();
  Append(log->count, log->ns, kSwapLogCapacity, ns);
  if (inputTaken) Append(log->shownCount, log->shownNs, kShownLogCapacity, ns);
  inputTaken = false;
}
