/*
 * Decodes Ogg Vorbis held in memory to 16-bit samples through libvorbisfile. Open hands the
 * library callbacks over a Source cursor and keeps the new state only once the format is accepted;
 * Read and Rewind then move that same decoder. DecodeOgg runs the whole path in one go, appending
 * blocks until Read gives 0.
 */
#include "zgl_ogg.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace zgl {
namespace {

// libvorbisfile reads through these from the bytes in memory, seeking as it would in a file.
struct Source {
  const uint8_t* data;
  size_t size;
  size_t position;
};

size_t Read(void* to, size_t itemSize, size_t items, void* from) {
  Source& s = *static_cast<Source*>(from);
  if (itemSize == 0) return 0;
  // Whole items only: with 10 bytes left and items of 4, two are copied and the last 2 bytes stay
  // unread.
  const size_t n = std::min(items, (s.size - s.position) / itemSize);
  std::memcpy(to, s.data + s.position, n * itemSize);
  s.position += n * itemSize;
  return n;
}

int Seek(void* from, ogg_int64_t offset, int whence) {
  Source& s = *static_cast<Source*>(from);
  ogg_int64_t base = 0;
  switch (whence) {
    case SEEK_SET: base = 0; break;
    case SEEK_CUR: base = ogg_int64_t(s.position); break;
    case SEEK_END: base = ogg_int64_t(s.size); break;
    default: return -1;
  }
  // Checked before adding, so a huge offset cannot overflow the sum. In 100 bytes, SEEK_END with
  // -10 lands on 90, +1 is refused, and 0 is allowed as the end.
  if (offset < -base || offset > ogg_int64_t(s.size) - base) return -1;
  s.position = size_t(base + offset);
  return 0;
}

long Tell(void* from) {
  return long(static_cast<Source*>(from)->position);
}

}  // namespace

// The decoder keeps a pointer to its source: both live together, apart from the stream object.
struct OggStream::State {
  Source source{nullptr, 0, 0};
  OggVorbis_File file{};
  ~State() { ov_clear(&file); }
};

OggStream::OggStream() = default;
OggStream::~OggStream() = default;

bool OggStream::Open(const uint8_t* data, size_t size) {
  state_.reset();
  rate_ = channels_ = 0;
  std::snprintf(error_, sizeof error_, "not Ogg Vorbis");
  auto state = std::make_unique<State>();
  state->source = Source{data, size, 0};
  if (ov_open_callbacks(&state->source, &state->file, nullptr, 0,
                        ov_callbacks{zgl::Read, Seek, nullptr, Tell}) != 0) {
    // A failed open leaves nothing to clear.
    std::memset(&state->file, 0, sizeof state->file);
    return false;
  }
  const vorbis_info* info = ov_info(&state->file, -1);
  if (!info) return false;
  if (info->channels < 1 || info->channels > 2) {
    std::snprintf(error_, sizeof error_,
                  "Ogg Vorbis of %d channels; the engine plays one or two channels",
                  info->channels);
    return false;
  }
  error_[0] = '\0';
  rate_ = int(info->rate);
  channels_ = info->channels;
  // Moving the pointer leaves the State at its heap address, so the decoder's pointer to its
  // source stays valid.
  state_ = std::move(state);
  return true;
}

bool OggStream::IsOpen() const {
  return state_ != nullptr;
}

size_t OggStream::Read(int16_t* out, size_t count) {
  if (!state_) return 0;
  count -= count % size_t(channels_);
  size_t done = 0;
  int section = 0;
  while (done < count) {
    // Asks for little-endian signed 16-bit samples, at most 1 MiB at a time so the length fits an
    // int. One call may return less than asked, hence the loop; the result is in bytes, halved to
    // count samples.
    const long n = ov_read(&state_->file, reinterpret_cast<char*>(out + done),
                           int(std::min<size_t>((count - done) * 2, 1 << 20)), 0, 2, 1, &section);
    if (n <= 0) break;
    done += size_t(n) / 2;
  }
  return done;
}

bool OggStream::Rewind() {
  return state_ && ov_pcm_seek(&state_->file, 0) == 0;
}

std::optional<Pcm> DecodeOgg(const uint8_t* data, size_t size) {
  OggStream stream;
  if (!stream.Open(data, size)) return std::nullopt;
  Pcm pcm;
  pcm.sampleRate = stream.SampleRate();
  pcm.channels = stream.Channels();
  int16_t buffer[8192];
  while (const size_t n = stream.Read(buffer, std::size(buffer)))
    pcm.samples.insert(pcm.samples.end(), buffer, buffer + n);
  return pcm;
}

}  // namespace zgl
