#include "window_icon.h"

#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>

namespace desktop {

namespace {

// Each pixel of the small picture is the mean of the block of the large one it stands for, so a
// drawn icon keeps its look rather than a scattering of the pixels that happened to be picked.
SDL_Surface* ScaledDown(SDL_Surface* big, int width, int height) {
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!out) return nullptr;
  const auto* src = static_cast<const uint8_t*>(big->pixels);
  auto* dst = static_cast<uint8_t*>(out->pixels);
  for (int y = 0; y < height; ++y) {
    const int y0 = static_cast<int>(static_cast<int64_t>(y) * big->h / height);
    const int y1 =
        std::max(y0 + 1, static_cast<int>(static_cast<int64_t>(y + 1) * big->h / height));
    for (int x = 0; x < width; ++x) {
      const int x0 = static_cast<int>(static_cast<int64_t>(x) * big->w / width);
      const int x1 =
          std::max(x0 + 1, static_cast<int>(static_cast<int64_t>(x + 1) * big->w / width));
      uint64_t sum[4] = {0, 0, 0, 0};
      for (int sy = y0; sy < y1; ++sy) {
        const uint8_t* row = src + static_cast<size_t>(sy) * big->pitch;
        for (int sx = x0; sx < x1; ++sx)
          for (int c = 0; c < 4; ++c) sum[c] += row[sx * 4 + c];
      }
      const uint64_t n = static_cast<uint64_t>(y1 - y0) * static_cast<uint64_t>(x1 - x0);
      uint8_t* p = dst + static_cast<size_t>(y) * out->pitch + x * 4;
      for (int c = 0; c < 4; ++c) p[c] = static_cast<uint8_t>((sum[c] + n / 2) / n);
    }
  }
  return out;
}

}  // namespace

SDL_Surface* LoadWindowIcon(const std::string& path, std::string& error) {
  SDL_Surface* icon = SDL_LoadBMP(path.c_str());
  if (!icon) {
    error = path + ": " + SDL_GetError();
    return nullptr;
  }
  if (icon->w <= kMaxIconSide && icon->h <= kMaxIconSide) return icon;
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(icon, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(icon);
  if (!argb) {
    error = path + ": " + SDL_GetError();
    return nullptr;
  }
  const int longer = std::max(argb->w, argb->h);
  const int width =
      std::max(1, static_cast<int>(static_cast<int64_t>(argb->w) * kMaxIconSide / longer));
  const int height =
      std::max(1, static_cast<int>(static_cast<int64_t>(argb->h) * kMaxIconSide / longer));
  SDL_Surface* small = ScaledDown(argb, width, height);
  SDL_FreeSurface(argb);
  if (!small) error = path + ": " + SDL_GetError();
  return small;
}

void SetWindowIconFromFile(SDL_Window* window, const std::string& path, const char* program) {
  // No icon beside the program is no trouble: the desktop shows its own.
  if (::access(path.c_str(), F_OK) != 0) return;
  std::string error;
  SDL_Surface* icon = LoadWindowIcon(path, error);
  if (!icon) {
    std::fprintf(stderr, "%s: the window's icon is skipped: %s\n", program, error.c_str());
    return;
  }
  SDL_SetWindowIcon(window, icon);
  SDL_FreeSurface(icon);
}

}  // namespace desktop
