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
  if (offset < -base || offset > ogg_int64_t(s.size) - base) return -1;
  s.position = size_t(base + offset);
  return 0;
}

long Tell(void* from) {
  return long(static_cast<Source*>(from)->position);
}

}  // namespace

std::optional<Pcm> DecodeOgg(const uint8_t* data, size_t size) {
  Source source{data, size, 0};
  OggVorbis_File vf;
  if (ov_open_callbacks(&source, &vf, nullptr, 0, ov_callbacks{Read, Seek, nullptr, Tell}) != 0)
    return std::nullopt;
  Pcm pcm;
  const vorbis_info* info = ov_info(&vf, -1);
  pcm.sampleRate = int(info->rate);
  pcm.channels = info->channels;
  char buffer[16384];
  int section = 0;
  for (;;) {
    const long n = ov_read(&vf, buffer, sizeof buffer, 0, 2, 1, &section);
    if (n <= 0) break;
    const int16_t* s = reinterpret_cast<const int16_t*>(buffer);
    pcm.samples.insert(pcm.samples.end(), s, s + n / 2);
  }
  ov_clear(&vf);
  if (pcm.channels < 1 || pcm.channels > 2) return std::nullopt;
  return pcm;
}

}  // namespace zgl
