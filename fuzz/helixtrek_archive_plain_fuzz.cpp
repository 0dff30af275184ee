// The archive's directory and entries, reached directly: the input is the inflated image (the
// entries' bytes, then the 56-byte directory records) and the entry count in its last two bytes.
// It is compressed here before the reader sees it, so every mutation lands in a record instead of
// breaking the compressed stream the plain archive target starts from.
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "archive.h"

namespace {
struct Missing : std::runtime_error {
  using std::runtime_error::runtime_error;
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace helixtrek;
  static const bool handler = [] {
    SetMissingResourceHandler([](const std::string& text) { throw Missing(text); });
    return true;
  }();
  (void)handler;
  if (size < 2) return 0;
  const size_t imageSize = size - 2;
  uLongf packedSize = compressBound(imageSize);
  std::vector<uint8_t> file(packedSize + 2);
  if (compress2(file.data(), &packedSize, data, imageSize, 1) != Z_OK) __builtin_trap();
  file.resize(packedSize + 2);
  file[packedSize] = data[imageSize];
  file[packedSize + 1] = data[imageSize + 1];
  try {
    UseArchive(ParseArchive(file.data(), file.size(), "fuzz.scd"));
  } catch (const ArchiveError&) {
    return 0;
  }
  const Archive& archive = OpenedArchive();
  // What was compressed comes back whole, and every entry it accepted lies inside it.
  if (archive.image.size() != imageSize) __builtin_trap();
  for (size_t i = 0; i < imageSize; ++i)
    if (archive.image[i] != data[i]) __builtin_trap();
  for (const TFiledata& entry : archive.directory)
    if (entry.offset < 0 || entry.size < 0 ||
        static_cast<uint64_t>(entry.offset) + static_cast<uint64_t>(entry.size) > imageSize)
      __builtin_trap();
  MemoryStream stream;
  for (const TFiledata& entry : archive.directory) {
    try {
      const std::vector<uint8_t> bytes = FetchResourceBuffer(entry.name);
      FetchResourceStream(entry.name, stream);
      if (bytes.size() != stream.bytes.size() || stream.position != 0) __builtin_trap();
      const int found = FindEntry(archive, entry.name);
      if (found < 0 || archive.directory[size_t(found)].name != entry.name) __builtin_trap();
    } catch (const Missing&) {
      // Names with capitals are stored but never found.
    }
  }
  return 0;
}
