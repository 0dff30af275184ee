// The archive's directory and entries, reached directly: the input is the inflated image (the
// entries' bytes, then the 56-byte directory records) and the entry count in its last two bytes.
// It is compressed here before the reader sees it, so every mutation lands in a record instead of
// breaking the compressed stream the plain archive target starts from.
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "archive.h"
#include "helixtrek_archive_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace helixtrek;
  archive_fuzz::ThrowOnMissing();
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
  archive_fuzz::FetchEveryEntry(archive);
  // A name the game can ask for (no capitals) finds an entry of that name.
  for (const TFiledata& entry : archive.directory) {
    if (entry.name.find_first_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ") != std::string::npos) continue;
    const int found = FindEntry(archive, entry.name);
    if (found < 0 || archive.directory[size_t(found)].name != entry.name) __builtin_trap();
  }
  return 0;
}
