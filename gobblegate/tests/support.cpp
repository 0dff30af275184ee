/*
 * Puts the game into a known state for a test and turns text rows into mazes. After ResetGame a
 * test changes the shared variables, which the fakes read whenever the game asks for input; exits
 * and error boxes are recorded there for the test to check. Rows become a bitmap that goes
 * straight into BuildMap or, through ScratchFolder, into a BMP file.
 */
#include "support.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <stdexcept>

#include "u_pause.h"
#include "writers.h"

namespace gg::test {

std::array<bool, 256> HeldKeys{};
std::array<bool, 256> PressedKeys{};
int ExitCalls = 0;
std::vector<std::string> ErrorBoxes;
std::array<bool, 8> HeldButtons{};
int MouseX = 320, MouseY = 240;
bool WindowActive = true;

namespace {

bool FakeKeyDown(uint8_t code) {
  return HeldKeys[code];
}
bool FakeKeyPress(uint8_t code) {
  return PressedKeys[code];
}
// Button codes span 0 to 255 but only 8 are kept, so 8 and above read as not held.
bool FakeMouseDown(uint8_t button) {
  return button < HeldButtons.size() && HeldButtons[button];
}
// Only the presses go; a held key stays held until the test lets it go.
void FakeKeyClearState() {
  PressedKeys.fill(false);
}
void FakeErrorBox(const char* text) {
  ErrorBoxes.push_back(text);
}
void FakeExit() {
  ++ExitCalls;
}
bool FakeWindowActive() {
  return WindowActive;
}
int32_t FakeMouseX() {
  return MouseX;
}
int32_t FakeMouseY() {
  return MouseY;
}

const std::map<char, std::array<uint8_t, 3>> kColours = {
    {'#', {0, 0, 0}},       {'X', {64, 64, 64}},  {'D', {127, 51, 0}}, {' ', {255, 255, 255}},
    {'.', {160, 160, 160}}, {'E', {255, 0, 110}}, {'T', {33, 0, 127}}, {'P', {255, 0, 0}},
    {'G', {0, 38, 255}},    {'O', {0, 148, 255}},
};

}  // namespace

void ResetGame() {
  static bool bound = false;
  if (!bound) {
    if (!zglLoad(GG_ENGINE_LIBRARY)) throw std::runtime_error("cannot load " GG_ENGINE_LIBRARY);
    bound = true;
  }
  // Set after the load and again on each reset, so a pointer a test replaced does not leak into
  // the next one.
  key_Down = FakeKeyDown;
  key_Press = FakeKeyPress;
  key_ClearState = FakeKeyClearState;
  mouse_Down = FakeMouseDown;
  mouse_X = FakeMouseX;
  mouse_Y = FakeMouseY;
  HeldButtons.fill(false);
  MouseX = 320;
  MouseY = 240;
  zgl_Exit = FakeExit;
  wnd_IsActive = FakeWindowActive;
  WindowActive = true;
  ResetPause();
  ShowErrorBox = FakeErrorBox;
  ErrorBoxes.clear();
  HeldKeys.fill(false);
  PressedKeys.fill(false);
  ExitCalls = 0;

  CurrentState = gsPlay;
  TickAccumulator = 0;
  TickCount = 0;
  Level = 1;
  IntermissionTimer = IntermissionKind = IntermissionFrame = 0;
  CampaignWon = false;
  MenuHeroMoved = false;
  Map = TMap{};
  Player = TPlayer{};
  for (TGhost& g : Ghosts) g = TGhost{};
  ResetPortalTable();
  ShotCount = 0;
  // A fixed seed makes random choices repeat from one run to the next.
  SeedRandom(1);
}

TBitmap BitmapFromRows(const std::vector<std::string>& rows) {
  TBitmap bmp;
  // An empty list throws here, and a character without a colour throws in the loop. Two rows of
  // three characters give 2 * 3 * 3 = 18 bytes, top row first.
  bmp.width = int32_t(rows.at(0).size());
  bmp.height = int32_t(rows.size());
  for (const std::string& row : rows) {
    if (int32_t(row.size()) != bmp.width) throw std::runtime_error("ragged fixture");
    for (char c : row) {
      const auto& rgb = kColours.at(c);
      bmp.rgb.insert(bmp.rgb.end(), rgb.begin(), rgb.end());
    }
  }
  return bmp;
}

void BuildFromRows(TMap& map, const std::vector<std::string>& rows) {
  BuildMap(map, BitmapFromRows(rows), "fixture");
}

ScratchFolder::ScratchFolder() {
  char buffer[4096];
  previous_ = getcwd(buffer, sizeof buffer) ? buffer : ".";
  std::string tmpl = (std::filesystem::temp_directory_path() / "gobblegate-XXXXXX").string();
  // mkdtemp replaces the six X characters in place, so tmpl then holds the real folder name.
  if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
  path_ = tmpl;
  if (chdir(path_.c_str()) != 0) throw std::runtime_error("chdir failed");
}

ScratchFolder::~ScratchFolder() {
  // The test must step out before the folder is removed; if it cannot, the folder stays. The error
  // code keeps a failed removal from throwing out of the destructor.
  if (chdir(previous_.c_str()) != 0) return;
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

void ScratchFolder::WriteMap(const std::string& name, const std::vector<std::string>& rows) {
  const TBitmap bmp = BitmapFromRows(rows);
  writers::WriteFile(path_ + "/Data/Maps/" + name + ".bmp",
                     writers::EncodeBmp24(bmp.width, bmp.height, bmp.rgb.data()));
}

}  // namespace gg::test
