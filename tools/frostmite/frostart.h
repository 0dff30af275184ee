// The Frostmite image generators: each writes its files under the game folder `root`.
#pragma once

#include <cairo.h>

#include <string>

namespace frostart {

void MakeTiles(const std::string& root);
void MakeSprites(const std::string& root);
void MakeScreens(const std::string& root);

// Figures shared between the sprites and the larger pictures; each draws in its sprite's own
// pixel space, so a caller scales or moves it with the Cairo matrix.
void DrawPlayerFigure(cairo_t* cr);  // 64 x 64, feet at the bottom, centred on x = 30
void DrawPlayerHead(cairo_t* cr);    // the head part of the figure, same space
enum class SpiritLook { Normal, Vulnerable, Stunned };
void DrawSpirit(cairo_t* cr, int kind, int frame, SpiritLook look);  // 28 x 28
void DrawFir(cairo_t* cr, int variant);                              // 64 x 128, foot at (30, 124)
void DrawBigCrystal(cairo_t* cr);                                    // 32 x 32, centre (16, 18)

}  // namespace frostart
