// A fatal X error ends the program at once: the connection to the X server lost, or a request the
// server refused. Xlib's own handlers end it too, but through the exit handlers, and the engine's
// exit handler closes the window and its GL context: calls into X from inside a failed X call,
// which can wait for ever on the display's lock. After a fatal X error nothing calls X again.
#pragma once

namespace exgine {

// Puts the engine's handlers in Xlib's place (nothing when SDL does not draw through X11).
void CatchFatalXErrors(const char* videoDriver);
// Whether X has failed: the window and its GL context are then left to go with the process.
bool XFailed();

}  // namespace exgine
