#include "input_probe.h"

#include <dlfcn.h>

namespace desktop {

void NoteInputTaken() {
  // The meter's library is loaded before the program, so it is found by name from anywhere,
  // including a library the game opened itself.
  using Note = void (*)();
  static const Note note = reinterpret_cast<Note>(dlsym(RTLD_DEFAULT, "swap_meter_input_taken"));
  if (note) note();
}

}  // namespace desktop
