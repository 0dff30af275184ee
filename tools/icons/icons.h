// A game's desktop icons: one drawing, written at every size a desktop's icon theme looks for,
// and once more as the window icon the game sets on its own window.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace icons {

// The hicolor theme's usual application icon sizes, in pixels.
inline constexpr int kSizes[] = {16, 32, 48, 64, 128, 256};
// The window icon's size: what a title bar and a task switcher show well.
inline constexpr int kWindowIconSize = 64;

// Calls draw(cr, size) on a transparent size x size surface for each of kSizes and writes
// <themeDir>/<size>x<size>/apps/<name>.png, and the 64-pixel one as <gameDir>/icon.bmp (32 bits
// with alpha). Throws std::runtime_error when a file cannot be written.
void Write(const std::string& name, const std::string& gameDir, const std::string& themeDir,
           const std::function<void(cairo_t* cr, int size)>& draw);

// The pixels of an ARGB32 surface as straight (not premultiplied) RGBA, rows top to bottom.
std::vector<uint8_t> StraightRgba(cairo_surface_t* surface);

// The usual entry point of an icon tool: `<tool> <game folder> <icon theme folder>`.
int Main(int argc, char** argv, const std::string& name,
         const std::function<void(cairo_t* cr, int size)>& draw);

}  // namespace icons
