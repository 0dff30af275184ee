/*
 * Fires and flies the gun's shots, opens portals where they strike, and draws the portals and the
 * views through them. Live shots fill the first ShotCount slots of Shots: FireShot adds one,
 * UpdateShots moves it, PassPortals may carry it to a partner portal, and EndShot may open a
 * portal before freeing the slot. Movement subtracts the cosine and sine of a heading, while a
 * portal faces along plus the cosine and sine of its direction, so a shot flying straight into a
 * portal has a heading equal to that direction. DrawPortalViews stores the glow that DrawPortals
 * paints.
 */
#include "u_portals.h"

#include <cmath>
#include <cstdlib>

#include "u_game.h"

namespace gg {

namespace {

constexpr uint32_t kMouseLeft = 0, kMouseRight = 2;
constexpr int32_t kViewSize = kPortalViewSize;

// Adds or takes 360 until the angle lies in 0..360, both ends kept.
int32_t IntoFullTurn(int32_t angle) {
  while (angle < 0) angle += 360;
  while (angle > 360) angle -= 360;
  return angle;
}

// Straight pieces and ends take a portal; corners, lone blocks and crossings do not.
bool MaskTakesPortal(uint8_t m) {
  return (m & 9) == 9 || (m & 6) == 6 || m == 1 || m == 2 || m == 4 || m == 8;
}

// EndShot asks this only after MaskTakesPortal has accepted the mask, so false there means a wall
// running along x, whose portal faces up or down.
bool MaskIsVertical(uint8_t m) {
  return (m & 9) == 9 || m == 1 || m == 8;
}

// The last shot fills the gap, so order is not kept, and a reference to this slot must not be used
// afterwards.
void RemoveShot(int32_t index) {
  Shots[index] = Shots[ShotCount - 1];
  --ShotCount;
}

// The shot has reached the middle band of the wall it flies into.
void EndShot(int32_t index, const TCell& cell) {
  TShot& shot = Shots[index];
  if (MaskTakesPortal(cell.mask) && cell.kind == ckWall) {
    TPortal& portal = Portals[shot.portal];
    portal.open = true;
    portal.x = float(RoundI(shot.x));
    portal.y = float(RoundI(shot.y));
    PlaySound(sndPortalOpen[1 + Random(3)]);
    // The portal faces the side the shot came from.
    if (MaskIsVertical(cell.mask))
      portal.direction = shot.x > portal.x ? 0 : 180;
    else
      portal.direction = shot.y > portal.y ? 90 : 270;
  }
  // Read the shot before RemoveShot overwrites its slot. The effect plays even when the wall takes
  // no portal.
  EmitEffectSet(Particles, Portals[shot.portal].touchSet, shot.x * 16, shot.y * 16,
                float(shot.heading));
  RemoveShot(index);
}

void PassPortals(TShot& shot, uint8_t mask) {
  // The entry cell is fixed before the loop, so a partner in another cell does not match later in
  // the loop and send the shot straight back.
  const int32_t cx = RoundI(shot.x), cy = RoundI(shot.y);
  for (int32_t i = 1; i <= 6; ++i) {
    if (!PairOpen(i)) continue;
    const TPortal& p = Portals[i];
    if (RoundI(p.x) != cx || RoundI(p.y) != cy || !TouchesWall(Map, mask, shot.x, shot.y)) continue;
    const TPortal& q = Portals[p.partner];
    shot.x = q.x;
    shot.y = q.y;
    // The shot must leave along the partner's facing. Heading 0 into a portal facing 0 with a
    // partner facing 90 gives -90, which moves towards plus y. When the directions are equal or
    // opposite the difference alone points back into the wall, hence the extra 180.
    shot.heading += p.direction - q.direction;
    if ((q.direction - p.direction) % 180 == 0) shot.heading += 180;
    shot.x += m_Cos(q.direction) * kShotExitOffset;
    shot.y += m_Sin(q.direction) * kShotExitOffset;
    PlaySound(sndPortalFly);
  }
}

}  // namespace

bool AddShot(float x, float y, int32_t heading, int32_t portal) {
  if (ShotCount >= kMaxShots) return false;
  Shots[ShotCount++] = TShot{x, y, heading, portal};
  return true;
}

void FireShot(TPlayer& player) {
  static constexpr struct {
    uint32_t button;
    int32_t portal;
  } kGuns[] = {{kMouseLeft, 1}, {kMouseRight, 2}};
  for (const auto& gun : kGuns) {
    TPortal& portal = Portals[gun.portal];
    if (!mouse_Down(uint8_t(gun.button)) || portal.cooldown > 0) continue;
    const int32_t heading =
        RoundI(m_Angle(320, 240, float(mouse_X()), float(mouse_Y()))) - player.viewAngle;
    // A refused shot sets no cooldown, so a button still held tries again on the next call.
    if (!AddShot(player.x, player.y, heading, gun.portal)) continue;
    PlaySound(sndShoot[gun.portal]);
    portal.cooldown = kGunCooldown;
  }
}

void UpdateShots() {
  // Runs backwards because RemoveShot moves the last shot into slot i, and that shot has already
  // had its update.
  for (int32_t i = ShotCount - 1; i >= 0; --i) {
    TShot& shot = Shots[i];
    shot.x -= m_Cos(shot.heading) * kShotSpeed;
    shot.y -= m_Sin(shot.heading) * kShotSpeed;
    const TCell* cell = CellAt(Map, RoundI(shot.x), RoundI(shot.y));
    if (!cell) {
      // Out of the maze through a gap in its outer wall: nothing is there to hit.
      RemoveShot(i);
      continue;
    }
    PassPortals(shot, cell->mask);
    if (TickCount % kFlyEffectEvery == 0)
      EmitEffectSet(Particles, Portals[shot.portal].flySet, shot.x * 16, shot.y * 16,
                    float(shot.heading));
    // PassPortals may have moved the shot to another cell, so the wall tests need a fresh lookup.
    cell = CellAt(Map, RoundI(shot.x), RoundI(shot.y));
    if (!cell) {
      RemoveShot(i);
      continue;
    }
    if (IsPassable(Map, shot.heading, false, shot.x, shot.y)) continue;
    if (TouchesWall(Map, cell->mask, shot.x, shot.y)) EndShot(i, *cell);
  }
}

void UpdatePortals() {
  for (int32_t i = 1; i <= 6; ++i) {
    TPortal& p = Portals[i];
    if (PairOpen(i) && TickCount % kStayEffectEvery == 0)
      EmitEffectSet(Particles, p.staySet, p.x * 16, p.y * 16, float(p.direction));
    if (p.cooldown > 0) --p.cooldown;
  }
}

void DrawPortals() {
  for (int32_t i = 1; i <= 6; ++i) {
    const TPortal& p = Portals[i];
    if (!p.open) continue;
    // Centres the sprite half a cell from the wall's centre, on the side the portal faces.
    const float x = (p.x - 0.5f + 0.5f * m_Cos(p.direction)) * 16;
    const float y = (p.y - 1 + 0.5f * m_Sin(p.direction)) * 16;
    asprite2d_Draw(txPortals, x, y, 16, 32, float(p.direction), uint16_t(i), 255, FX_BLEND);
    asprite2d_Draw(txPortals, x, y, 16, 32, float(p.direction), uint16_t(i + 6), p.glow, FX_BLEND);
  }
}

TPortalLook LookAtPortal(int32_t index, float heroX, float heroY) {
  TPortalLook look;
  const TPortal& p = Portals[index];
  if (!p.open || !PairOpen(index)) return look;
  const int32_t a = IntoFullTurn(p.direction);
  const int32_t b = IntoFullTurn(RoundI(m_Angle(heroX, heroY, p.x, p.y)));
  const float dist = m_Distance(heroX, heroY, p.x, p.y);
  if (dist >= kViewRange) return look;
  look.partnerOpen = true;
  // A hero straight in front has b equal to a, so e is his distance off the axis. It can wrap: 350
  // against 0 is really 10 degrees off, which is why the tests also look near 360.
  const int32_t e = std::abs(b - a);
  look.render = e < kViewCone || e > 360 - kViewCone || dist < 0.5f;
  if (dist <= kGlowRange) {
    float f = 0;
    if (e < kGlowCone)
      f = 1 - float(e) / kGlowCone;
    else if (e > 360 - kGlowCone)
      f = 1 - float(360 - e) / kGlowCone;
    // Fades with both angle and distance: 30 degrees off at 1.5 cells gives 255 * 0.5 * 0.5, about
    // 64.
    look.glow = uint8_t(RoundI(255 * f * (1 - dist / kGlowRange)));
  }
  return look;
}

void DrawPortalViews(TMap& map, const zglTCamera2D& camera) {
  const int32_t last = CurrentState == gsMenu ? 2 : 6;
  for (int32_t i = 1; i <= last; ++i) {
    const TPortal& p = Portals[i];
    if (!p.open) continue;
    TPortal& q = Portals[p.partner];
    const TPortalLook look = LookAtPortal(i, Player.x, Player.y);
    if (!look.partnerOpen) {
      q.glow = 0;
      continue;
    }
    if (look.render) {
      rtarget_Set(rtViews[i]);
      DrawMaze(map, 1, q.x * 16 - kViewSize / 2, q.y * 16 - kViewSize / 2, 0);
      // Only what lies in front of the partner shows: the mask cuts the view's alpha.
      fx_SetColorMask(false, false, false, true);
      fx_SetBlendMode(FX_BLEND_MULT);
      ssprite2d_Draw(txZeroMask, 0, 0, kViewSize, kViewSize, float(q.direction), 255, FX_BLEND);
      fx_SetBlendMode(FX_BLEND_NORMAL);
      fx_SetColorMask(true, true, true, true);
      ssprite2d_Draw(txPortalEnd, 0, 0, kViewSize, kViewSize, float(q.direction), 255, FX_BLEND);
      rtarget_Set(nullptr);
      // Back on the main target, the view is placed in maze coordinates, so the caller's camera
      // has to be set again.
      cam2d_Set(&camera);
      ssprite2d_Draw(
          txViews[i], p.x * 16 - kViewSize / 2, p.y * 16 - kViewSize / 2, kViewSize, kViewSize,
          camera.Angle + 180 + float(p.direction - q.direction - Player.viewAngle), 255, FX_BLEND);
    }
    q.glow = look.glow;
  }
}

}  // namespace gg
