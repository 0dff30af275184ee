// Every texture of the game: its entry name in the archive, its size, how it is stored and the
// function that draws it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "canvas.h"

namespace helixart {

enum class Storage {
  Bmp,  // 24-bit, opaque: pieces drawn in the level tint, panels, and additive glows on black
  Tga,  // 32-bit with alpha: sprites drawn over the level
};

struct Texture {
  std::string name;
  int width;
  int height;
  Storage storage;
  std::function<void(Canvas&)> draw;
};

// All of them, in a stable order.
std::vector<Texture> AllTextures();

// The groups, each in its own file.
void AddLevelTextures(std::vector<Texture>& out);  // tubes, wall, arrow, doors, replicator...
void AddGlowTextures(std::vector<Texture>& out);   // additive glows and the player
void AddEnemyTextures(std::vector<Texture>& out);  // five enemy types, eight frames each
void AddPanelTextures(std::vector<Texture>& out);  // HUD, menu logo and plate

}  // namespace helixart
