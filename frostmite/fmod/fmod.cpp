#include "fmod.h"

#include <SDL.h>
#include <SDL_mixer.h>

namespace {
int lastError = FMOD_ERR_NONE;
bool open = false;
}  // namespace

bool FSOUND_Init(int mixrate, int maxChannels, unsigned int) {
  if (open) {
    lastError = FMOD_ERR_BUSY;
    return false;
  }
  if (mixrate <= 0 || maxChannels <= 0) {
    lastError = FMOD_ERR_INVALID_PARAM;
    return false;
  }
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    lastError = FMOD_ERR_INIT;
    return false;
  }
  if (Mix_OpenAudio(mixrate, AUDIO_S16SYS, 2, 1024) != 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    lastError = FMOD_ERR_INIT;
    return false;
  }
  Mix_AllocateChannels(maxChannels);
  open = true;
  lastError = FMOD_ERR_NONE;
  return true;
}

void FSOUND_Close() {
  if (!open) return;
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  open = false;
}

int FSOUND_GetError() {
  return lastError;
}
