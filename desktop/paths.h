// Where a game finds itself. A game started from a desktop menu or a file manager has some other
// folder as its working directory; its data lies beside the program, wherever that is.
#pragma once

#include <string>

namespace desktop {

// The folder holding the running program, without a trailing slash; empty when it cannot be
// found (then the working directory is all there is).
std::string ExecutableDir();

// The user's folder of a kind ("XDG_CONFIG_HOME", "XDG_STATE_HOME", "XDG_DATA_HOME") for `app`:
// the variable when it holds an absolute path, else the standard place under $HOME. Empty when
// neither is known. The folder is not created.
std::string UserDir(const char* xdgVariable, const std::string& app);

}  // namespace desktop
