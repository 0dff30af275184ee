#include "x_failure.h"

#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace exgine {
namespace {

bool Failed = false;

// Neither handler may return: Xlib would end the program itself. Nothing here calls X (not even
// for the error's text).
int OnConnectionLost(Display*) {
  Failed = true;
  std::fputs("exgine: the connection to the X server was lost; ending\n", stderr);
  std::exit(1);
}

int OnRequestRefused(Display*, XErrorEvent* error) {
  Failed = true;
  std::fprintf(stderr, "exgine: the X server refused a request (error %d, request %d.%d); ending\n",
               error->error_code, error->request_code, error->minor_code);
  std::exit(1);
}

}  // namespace

void CatchFatalXErrors(const char* videoDriver) {
  if (!videoDriver || std::strcmp(videoDriver, "x11") != 0) return;
  XSetIOErrorHandler(OnConnectionLost);
  XSetErrorHandler(OnRequestRefused);
}

bool XFailed() {
  return Failed;
}

}  // namespace exgine
