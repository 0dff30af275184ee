// The portal gun, its shots and the six portals: firing, flight, opening, passing a pair, the
// periodic portal effects, and the drawing of portals and of the views through them.
//
// The operations are declared where their callers look for them: FireShot in u_player.h,
// UpdateShots and UpdatePortals in u_game.h, DrawPortals and DrawPortalViews in u_map.h. This
// header adds the constants and the pieces the tests look at on their own.
#pragma once

#include <cstdint>

namespace gg {

struct TShot;
struct TPortal;

inline constexpr float kShotSpeed = 0.02f;        // cells per tick
inline constexpr int32_t kGunCooldown = 800;      // ticks between two shots of one portal
inline constexpr int32_t kFlyEffectEvery = 10;    // ticks
inline constexpr int32_t kStayEffectEvery = 128;  // ticks
inline constexpr float kShotExitOffset = 0.501f;  // out of the partner, onto its floor
inline constexpr float kViewRange = 8;            // cells
inline constexpr int32_t kViewCone = 20;          // degrees either side of a portal's axis
inline constexpr float kGlowRange = 3;            // cells
inline constexpr int32_t kGlowCone = 60;          // degrees

// Appends a shot; false when the air is already full of shots (the new one is not fired).
bool AddShot(float x, float y, int32_t heading, int32_t portal);

// What the view of portal p needs, from where the hero stands.
struct TPortalLook {
  bool partnerOpen = false;  // the partner is open and p lies within view range
  bool render = false;       // the view through p is drawn
  uint8_t glow = 0;          // the partner's glow
};
TPortalLook LookAtPortal(int32_t p, float heroX, float heroY);

}  // namespace gg
