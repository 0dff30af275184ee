// The icon a game shows in the task bar and the window's title, from a BMP beside the program.
#pragma once

#include <string>

struct SDL_Surface;
struct SDL_Window;

namespace desktop {

// Desktops take icons up to this size; a larger picture is scaled down to it, since an X server
// refuses the whole window property of a very large one and ends the program.
constexpr int kMaxIconSide = 256;

// The picture in `path`, scaled down (keeping its shape) when a side is above kMaxIconSide; null
// with `error` naming the file and the reason when it cannot be read.
SDL_Surface* LoadWindowIcon(const std::string& path, std::string& error);

// Sets the window's icon from `path`. No file, no icon; a file that cannot be read is skipped and
// said on standard error, with `program` before it.
void SetWindowIconFromFile(SDL_Window* window, const std::string& path, const char* program);

}  // namespace desktop
