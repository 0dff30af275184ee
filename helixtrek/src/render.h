// Drawing: the sprite primitive and its batches, the play and menu screens, and the HUD anchors.
#pragma once

#include <cstdint>
#include <string>

namespace helixtrek {

struct THudAnchors {
  int32_t panelLeft = 0, panelBottom = 0;
  int32_t energyLeft = 0, energyRise = 0;
  int32_t capsuleLeft = 0, capsuleRise = 0;
};
extern THudAnchors HudAnchors;

struct SpriteCentre {
  float x = 0, y = 0;
};
// Where a sprite's centre lies for an anchor laid out like the keypad (7 top-left, 5 centre,
// 3 bottom-right...). Anchors 4 and 6 both put it at x - w/2; any other value leaves (x, y).
SpriteCentre AnchorCentre(uint8_t anchor, float x, float y, float w, float h);
// The sprite primitive: a texture `w` x `h` (negative mirrors) placed by its anchor and
// turned clockwise by `angle` degrees about its centre, in the current colour.
void DrawSprite(uint32_t texture, uint8_t anchor, float x, float y, float w, float h, float angle);
// Unturned sprites of one texture drawn as one batch: the texture bound once and their quads
// given together. A software renderer copies its drawing state at every bind, unbind and turn
// of the matrix, so a row of marks drawn one DrawSprite at a time costs far more than its
// pixels. Each quad covers the pixels DrawSprite's would; once the run ends the state is as
// after DrawSprite. Nothing but Draw and colour changes may come between its start and end.
class SpriteRun {
 public:
  explicit SpriteRun(uint32_t texture);
  ~SpriteRun();
  SpriteRun(const SpriteRun&) = delete;
  SpriteRun& operator=(const SpriteRun&) = delete;
  // A sprite as DrawSprite draws it with no turn, in the current colour.
  void Draw(uint8_t anchor, float x, float y, float w, float h) const;
};

// A rectangle filled with the current colour, blended as set.
void FillRect(float left, float top, float right, float bottom);

// Whether segment i of the energy bar's 50 is lit.
bool EnergySegmentLit(int32_t i, int32_t energy, int32_t maxEnergy);
// The seconds of power mode left as the creature shows them: "0:10" down to "0:01".
std::string PowerModeText(int32_t powerTimer);
// How many occupancy lines the replicator shows for the enemies waiting in it.
int32_t ReplicatorLights(int32_t waiting);

struct FlashColour {
  uint8_t r = 0, g = 0, b = 0;
};
// The replicator's flash in an enemy's colour: every component ANDed with the same random
// byte, so the flicker darkens the colour without changing its hue to another one.
FlashColour ReplicatorFlash(uint8_t red, uint8_t green, uint8_t blue, uint8_t random);
// The tube network and its dots, as the view shows them.
void DrawMap();
// Whether the network is copied from the texture that keeps it (the pixels are the same as
// drawing it cell by cell; tests compare the two).
extern bool UseNetworkCache;

void PlayRender();
void MenuRender();

}  // namespace helixtrek
