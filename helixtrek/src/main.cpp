#include <cstdlib>  // says whether the C library is GNU's
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "command_line.h"
#include "game.h"
#include "window_settings.h"

int main(int argc, char** argv) {
  desktop::WindowChoice window;
  if (const int status = desktop::HandleCommandLine(argc, argv, "helixtrek", window); status >= 0)
    return status;
#ifdef __GLIBC__
  // Drawing a frame takes blocks of memory and frees them again (the software renderer's
  // buffers). Whenever that left the top of the heap free, the C library gave it back to the
  // system, and the next frame's blocks came back as fresh pages, each a fault when first
  // touched: on the largest level about a hundred thousand faults in twenty seconds of play, a
  // quarter of the frame's time. Freed memory is kept for the next frame instead.
  mallopt(M_TRIM_THRESHOLD, 64 << 20);
#endif
  exgine::SetCommandLineWindow(window);
  return helixtrek::RunGame();
}
