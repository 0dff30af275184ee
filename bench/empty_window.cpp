// The baseline for the frame-time and start-up benchmarks: an SDL2 window with a GL context that
// draws nothing, run under the replay harness exactly like a game.
#include <SDL.h>
#include <SDL_opengl.h>

#include <cstdlib>
#include <iostream>

#include "replay.h"

int main(int argc, char** argv) {
  const int width = argc > 1 ? std::atoi(argv[1]) : 800;
  const int height = argc > 2 ? std::atoi(argv[2]) : 600;
  replay::Init();
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::cerr << "empty_window: " << SDL_GetError() << "\n";
    return 1;
  }
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_Window* window = SDL_CreateWindow("empty", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        width, height, SDL_WINDOW_OPENGL);
  SDL_GLContext gl = window ? SDL_GL_CreateContext(window) : nullptr;
  if (!gl) {
    std::cerr << "empty_window: " << SDL_GetError() << "\n";
    return 1;
  }
  auto grab = [&] {
    replay::Image img;
    img.width = width, img.height = height;
    img.rgba.resize(static_cast<size_t>(width) * height * 4);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, img.rgba.data());
    return img;
  };
  for (bool running = true; running;) {
    for (SDL_Event e; SDL_PollEvent(&e);)
      if (e.type == SDL_QUIT) running = false;
    replay::TakeDueInput();
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    replay::FinishFrame(grab);
    SDL_GL_SwapWindow(window);
    if (!replay::Active()) SDL_Delay(16);
    replay::AdvanceClock();
    if (replay::QuitRequested()) running = false;
  }
  SDL_GL_DeleteContext(gl);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
