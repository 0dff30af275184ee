// Opening the game's files: paths are written with either slash, and letter case may differ.
// The game resolves its paths with the very helpers the engine uses for its own files.
#pragma once

#include "zgl_files.h"

namespace gg {

using zgl::ReadWholeFile;
using zgl::ResolvePath;

}  // namespace gg
