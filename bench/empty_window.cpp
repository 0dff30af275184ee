// The baselines for the frame-time and start-up benchmarks, run exactly like a game (under the
// replay harness, or alone in real time):
//   empty_window [--fill] [--fullscreen] [WIDTH HEIGHT]
// An SDL2 window with a GL context that draws nothing, or with --fill one opaque, linearly
// filtered textured quad over the whole window each frame: the least a frame that redraws the
// whole window can cost. Alone it paces itself to 60 frames a second with a sleep, as a game that
// honours vsync would; under the harness it runs as fast as it can.
#include <SDL.h>
#include <SDL_opengl.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <thread>
#include <vector>

#include "replay.h"

namespace {

// A picture with detail everywhere, so the filter has something to do.
GLuint MakeFillTexture(int width, int height) {
  std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
      p[0] = static_cast<uint8_t>(x * 255 / width);
      p[1] = static_cast<uint8_t>(y * 255 / height);
      p[2] = static_cast<uint8_t>((x ^ y) * 37);
      p[3] = 255;
    }
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  return texture;
}

void DrawFill(int width, int height) {
  glViewport(0, 0, width, height);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(0, width, height, 0, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glEnable(GL_TEXTURE_2D);
  glBegin(GL_QUADS);
  glTexCoord2f(0, 0);
  glVertex2f(0, 0);
  glTexCoord2f(1, 0);
  glVertex2f(static_cast<float>(width), 0);
  glTexCoord2f(1, 1);
  glVertex2f(static_cast<float>(width), static_cast<float>(height));
  glTexCoord2f(0, 1);
  glVertex2f(0, static_cast<float>(height));
  glEnd();
}

}  // namespace

int main(int argc, char** argv) {
  bool fill = false, fullScreen = false;
  std::vector<int> size;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--fill") == 0)
      fill = true;
    else if (std::strcmp(argv[i], "--fullscreen") == 0)
      fullScreen = true;
    else
      size.push_back(std::atoi(argv[i]));
  }
  int width = size.size() == 2 ? size[0] : 800;
  int height = size.size() == 2 ? size[1] : 600;
  replay::Init();
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::cerr << "empty_window: " << SDL_GetError() << "\n";
    return 1;
  }
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_Window* window =
      SDL_CreateWindow("empty", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                       SDL_WINDOW_OPENGL | (fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0));
  SDL_GLContext gl = window ? SDL_GL_CreateContext(window) : nullptr;
  if (!gl) {
    std::cerr << "empty_window: " << SDL_GetError() << "\n";
    return 1;
  }
  SDL_GL_GetDrawableSize(window, &width, &height);
  if (fill) MakeFillTexture(width, height);
  auto grab = [&] {
    replay::Image img;
    img.width = width, img.height = height;
    img.rgba.resize(static_cast<size_t>(width) * height * 4);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, img.rgba.data());
    return img;
  };
  using Clock = std::chrono::steady_clock;
  const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::seconds(1)) / 60;
  auto next = Clock::now();
  for (bool running = true; running;) {
    for (SDL_Event e; SDL_PollEvent(&e);)
      if (e.type == SDL_QUIT) running = false;
    replay::TakeDueInput();
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    if (fill) DrawFill(width, height);
    replay::FinishFrame(grab);
    SDL_GL_SwapWindow(window);
    if (!replay::Active()) {
      // Sleep to the next 60 Hz tick; after a late frame, start counting again from now.
      next += period;
      const auto now = Clock::now();
      if (next < now) next = now;
      std::this_thread::sleep_until(next);
    }
    replay::AdvanceClock();
    if (replay::QuitRequested()) running = false;
  }
  SDL_GL_DeleteContext(gl);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
