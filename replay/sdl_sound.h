// Sound on the virtual clock for engines whose mixer sits behind SDL's audio device (SDL_mixer).
#pragma once

namespace replay {

// Call before the engine opens its sound device. With REPLAY_SOUND=1 under the harness, the next
// SDL audio device opened for playback plays silence on its own thread, and its callback, the
// mixer, is handed to CaptureSound() so that the harness mixes each frame's share into
// REPLAY_OUT/sound.wav; closing that device hands the mixer back. Otherwise nothing changes.
void CaptureSdlSound();

}  // namespace replay
