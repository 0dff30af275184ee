// Test support: the engine bound for its trigonometry and sound calls, input calls replaced by
// fakes the tests steer, and small mazes written as text.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "u_game.h"

namespace gg::test {

// Binds the engine library once, then puts the fake input back and the game-wide variables to
// their start.
void ResetGame();

// Keys and mouse buttons the fakes report as held or pressed.
extern std::array<bool, 256> HeldKeys;
extern std::array<bool, 256> PressedKeys;
extern int ExitCalls;
// The texts of the error boxes the game showed.
extern std::vector<std::string> ErrorBoxes;
// Mouse buttons (0 left, 2 right) the fake reports as held, and the pointer in frame pixels.
extern std::array<bool, 8> HeldButtons;
extern int MouseX, MouseY;
// Whether the fake window has the focus.
extern bool WindowActive;

// The same characters as the maze layouts: '#' wall, 'X' wall without portals, 'D' door,
// ' ' floor, '.' pellet, 'E' energizer, 'T' tutorial, 'P' start, 'G' ghost home, 'O' marker.
TBitmap BitmapFromRows(const std::vector<std::string>& rows);
void BuildFromRows(TMap& map, const std::vector<std::string>& rows);

// A scratch folder the test works in (the game opens its files relative to the current folder);
// removed again at destruction.
class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  // Writes Data/Maps/<name>.bmp from text rows.
  void WriteMap(const std::string& name, const std::vector<std::string>& rows);
  const std::string& Path() const { return path_; }

 private:
  std::string path_, previous_;
};

}  // namespace gg::test
