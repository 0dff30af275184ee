// Window icons as the games load them: a picture larger than a desktop takes comes down to its
// size, keeping its shape and its colours; a damaged file is refused with its name.
#include "window_icon.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

namespace desktop {
namespace {

std::string TempName(const char* what) {
  return ::testing::TempDir() + "desktop_icon_" + std::to_string(::getpid()) + "_" + what + ".bmp";
}

// A picture of the given size, red on its left half and blue on its right, saved as a BMP.
std::string SaveHalves(int width, int height, const char* what) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Rect left{0, 0, width / 2, height}, right{width / 2, 0, width - width / 2, height};
  SDL_FillRect(s, &left, SDL_MapRGBA(s->format, 255, 0, 0, 255));
  SDL_FillRect(s, &right, SDL_MapRGBA(s->format, 0, 0, 255, 255));
  const std::string path = TempName(what);
  EXPECT_EQ(SDL_SaveBMP(s, path.c_str()), 0) << SDL_GetError();
  SDL_FreeSurface(s);
  return path;
}

SDL_Color At(SDL_Surface* s, int x, int y) {
  Uint32 pixel = 0;
  SDL_LockSurface(s);
  const auto* row = static_cast<const uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch;
  std::memcpy(&pixel, row + x * s->format->BytesPerPixel, s->format->BytesPerPixel);
  SDL_UnlockSurface(s);
  SDL_Color c;
  SDL_GetRGBA(pixel, s->format, &c.r, &c.g, &c.b, &c.a);
  return c;
}

TEST(WindowIcon, LargePicturesComeDownToWhatADesktopTakes) {
  const struct {
    int width, height, expectedWidth, expectedHeight;
  } cases[] = {
      {64, 64, 64, 64},        // the games' own icons stay as they are
      {256, 256, 256, 256},    // the largest a desktop takes
      {4096, 4096, 256, 256},  // the size that ended every game with an X error
      {1000, 250, 256, 64},    // its shape kept
  };
  for (const auto& c : cases) {
    const std::string path = SaveHalves(c.width, c.height, "halves");
    std::string error;
    SDL_Surface* icon = LoadWindowIcon(path, error);
    ASSERT_NE(icon, nullptr) << error;
    EXPECT_EQ(icon->w, c.expectedWidth) << c.width;
    EXPECT_EQ(icon->h, c.expectedHeight) << c.width;
    const SDL_Color left = At(icon, 1, icon->h / 2), right = At(icon, icon->w - 2, icon->h / 2);
    EXPECT_EQ(left.r, 255) << c.width;
    EXPECT_EQ(left.b, 0) << c.width;
    EXPECT_EQ(right.r, 0) << c.width;
    EXPECT_EQ(right.b, 255) << c.width;
    SDL_FreeSurface(icon);
    std::remove(path.c_str());
  }
}

TEST(WindowIcon, ADamagedFileIsRefusedWithItsName) {
  const std::string path = TempName("damaged");
  std::ofstream(path, std::ios::binary) << "BM not really a picture";
  std::string error;
  EXPECT_EQ(LoadWindowIcon(path, error), nullptr);
  EXPECT_NE(error.find(path), std::string::npos) << error;
  std::remove(path.c_str());
}

}  // namespace
}  // namespace desktop
