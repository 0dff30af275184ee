// The sound mixer: sums the sounds that play into the device's 16-bit frames. Sounds pile up
// (an enemy's touch, a capsule, the exit opening, the ambient loop under them all), so the sum
// goes through a limiter instead of being cut off at full scale.
#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

namespace exgine {

class Mixer {
 public:
  // The loudest a mixed sample gets: 1 dB under full scale.
  static constexpr float kCeiling = 0.891f;
  // How far the limiter looks ahead, so that it turns the gain down smoothly before a loud
  // frame instead of flattening its first rise. Sound comes out this much later.
  static constexpr double kLookAheadMs = 1.5;

  // `channels` interleaved samples a frame, at `rate` frames a second; at most `voices` sounds
  // at once.
  Mixer(int rate, int channels, int voices);

  // Starts a sound: `samples` holds `frames` frames in the mixer's own format and must stay
  // while it plays. `left` and `right` scale the two sides (a stereo output), `keepMs` above 0
  // fades a one-shot out to nothing over that time. False when every voice plays already.
  bool Play(const int16_t* samples, size_t frames, bool loop, float left, float right, int keepMs);
  // Mixes the next `frames` frames of everything that plays into `out`.
  void Mix(int16_t* out, int frames);
  void StopAll();
  int Playing();
  // Frames from a sound's start to its first frame out of Mix(): the limiter's look ahead.
  size_t Latency() const { return aheadGain_.size(); }

 private:
  struct Voice {
    const int16_t* samples = nullptr;
    size_t frames = 0, at = 0;
    size_t keep = 0;  // frames until faded out, 0: no fade
    bool loop = false;
    float left = 1, right = 1;
  };
  const int rate_, channels_;
  const size_t voiceLimit_;
  const float release_;  // share of the way back to full gain the limiter goes each frame
  std::mutex lock_;      // Play on the game's thread, Mix on the device's
  std::vector<Voice> voices_;
  std::vector<float> sum_;
  // The limiter looks a little ahead: the frames mixed but not yet out, with the gain each one
  // needs to stay under the ceiling, a ring whose oldest frame is at `next_`.
  std::vector<float> ahead_, aheadGain_;
  size_t next_ = 0;
  float gain_ = 1;
};

}  // namespace exgine
