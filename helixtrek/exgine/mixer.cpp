#include "mixer.h"

#include <algorithm>
#include <cmath>

namespace exgine {

// The limiter lets go over about 80 ms: fast enough that a burst does not duck what follows,
// slow enough that the gain does not follow the waveform itself.
Mixer::Mixer(int rate, int channels, int voices)
    : rate_(std::max(1, rate)),
      channels_(std::max(1, channels)),
      voiceLimit_(static_cast<size_t>(std::max(1, voices))),
      release_(1.0f - std::exp(-1.0f / (0.08f * static_cast<float>(std::max(1, rate))))) {
  const size_t frames =
      std::max<size_t>(1, static_cast<size_t>(kLookAheadMs * static_cast<double>(rate_) / 1000));
  ahead_.assign(frames * static_cast<size_t>(channels_), 0.0f);
  aheadGain_.assign(frames, 1.0f);
}

bool Mixer::Play(const int16_t* samples, size_t frames, bool loop, float left, float right,
                 int keepMs) {
  if (!samples || frames == 0) return true;
  std::lock_guard<std::mutex> hold(lock_);
  if (voices_.size() >= voiceLimit_) return false;
  Voice v;
  v.samples = samples;
  v.frames = frames;
  v.loop = loop;
  v.left = left;
  v.right = right;
  if (keepMs > 0 && !loop)
    v.keep = std::max<size_t>(1, static_cast<size_t>(keepMs) * static_cast<size_t>(rate_) / 1000);
  voices_.push_back(v);
  return true;
}

void Mixer::Mix(int16_t* out, int frames) {
  std::lock_guard<std::mutex> hold(lock_);
  const size_t n = static_cast<size_t>(std::max(0, frames)), ch = static_cast<size_t>(channels_);
  sum_.assign(n * ch, 0.0f);
  for (Voice& v : voices_) {
    for (size_t f = 0; f < n; ++f) {
      if (v.at >= v.frames) {
        if (!v.loop) break;
        v.at = 0;
      }
      if (v.keep && v.at >= v.keep) {
        v.at = v.frames;  // faded out
        break;
      }
      float g = 1.0f / 32768.0f;
      if (v.keep) g *= 1.0f - static_cast<float>(v.at) / static_cast<float>(v.keep);
      const int16_t* in = v.samples + v.at * ch;
      for (size_t c = 0; c < ch; ++c) {
        const float side = ch == 2 ? (c == 0 ? v.left : v.right) : 1.0f;
        sum_[f * ch + c] += static_cast<float>(in[c]) * g * side;
      }
      ++v.at;
    }
  }
  voices_.erase(std::remove_if(voices_.begin(), voices_.end(),
                               [](const Voice& v) { return !v.loop && v.at >= v.frames; }),
                voices_.end());
  // The limiter. Each frame mixed waits a moment in `ahead_` with the gain it needs to stay
  // under the ceiling; the gain applied to the frame going out heads down in a straight line
  // towards every lower need still waiting, fast enough to arrive there half way before that
  // frame goes out (a rise is held under the ceiling, not flattened against it), and creeps back
  // up once nothing needs it lower.
  const size_t depth = aheadGain_.size();
  for (size_t f = 0; f < n; ++f) {
    float peak = 0;
    for (size_t c = 0; c < ch; ++c) peak = std::max(peak, std::fabs(sum_[f * ch + c]));
    float* slot = &ahead_[next_ * ch];
    for (size_t c = 0; c < ch; ++c) std::swap(slot[c], sum_[f * ch + c]);  // sum_ takes the old
    const float outNeeds = aheadGain_[next_];
    aheadGain_[next_] = peak > kCeiling ? kCeiling / peak : 1.0f;
    next_ = (next_ + 1) % depth;
    // The frame going out first, then the waiting ones in the order they go out.
    float gain = std::min(gain_ + (1.0f - gain_) * release_, outNeeds);
    for (size_t k = 0; k < depth; ++k) {
      const float needs = aheadGain_[(next_ + k) % depth];
      if (needs < gain_)
        gain = std::min(gain, gain_ + (needs - gain_) / (0.5f * static_cast<float>(k + 2)));
    }
    gain_ = gain;
    for (size_t c = 0; c < ch; ++c) {
      const float s = std::clamp(sum_[f * ch + c] * gain_, -kCeiling, kCeiling);
      out[f * ch + c] = static_cast<int16_t>(std::lround(s * 32767.0f));
    }
  }
}

void Mixer::StopAll() {
  std::lock_guard<std::mutex> hold(lock_);
  voices_.clear();
}

int Mixer::Playing() {
  std::lock_guard<std::mutex> hold(lock_);
  return static_cast<int>(voices_.size());
}

}  // namespace exgine
