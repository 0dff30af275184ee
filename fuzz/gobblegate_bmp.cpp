// Maze bitmaps from anywhere, in every BMP form: the reader must refuse what it cannot read,
// naming the fault, and never read outside the data, and a maze built from whatever it accepts
// must stay inside its grid.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "u_game.h"
#include "u_map.h"

namespace {

float Cos(int32_t a) {
  return float(std::cos(a * M_PI / 180));
}
float Sin(int32_t a) {
  return float(std::sin(a * M_PI / 180));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  gg::m_Cos = Cos;
  gg::m_Sin = Sin;
  std::string error;
  const auto bmp = gg::DecodeBmp(data, size, &error);
  if (!bmp) {
    if (error.empty()) __builtin_trap();  // a refusal names its fault
    return 0;
  }
  if (bmp->width < 1 || bmp->height < 1 || bmp->width > 4096 || bmp->height > 4096 ||
      bmp->rgb.size() != size_t(bmp->width) * bmp->height * 3)
    __builtin_trap();
  if (bmp->width > 256 || bmp->height > 256) return 0;
  gg::ResetPortalTable();
  gg::BuildMap(gg::Map, *bmp, "fuzz");
  for (int i = 3; i <= 6; ++i) {
    const gg::TPortal& p = gg::Portals[i];
    if (p.open && !gg::CellAt(gg::Map, gg::RoundI(p.x), gg::RoundI(p.y))) __builtin_trap();
  }
  for (int y = -1; y <= gg::Map.height; ++y)
    for (int x = -1; x <= gg::Map.width; ++x) gg::IsPassable(gg::Map, 90, true, float(x), float(y));
  return 0;
}
