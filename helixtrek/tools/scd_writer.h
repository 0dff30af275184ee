// Writes the resource archive cr.scd: the entries' bytes one after another, then the directory,
// all deflated into one zlib stream, then the entry count as two bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace helixtrek::tools {

struct ArchiveEntry {
  std::string name;
  std::vector<uint8_t> bytes;
};

// The inflated image: entries in the given order, then one 56-byte record per entry. Names are
// stored in lower case. Throws std::invalid_argument for a name longer than 39 characters or
// more than 65535 entries.
std::vector<uint8_t> BuildImage(const std::vector<ArchiveEntry>& entries);
// The bytes of a cr.scd file holding `image` (already laid out) with `count` entries.
std::vector<uint8_t> PackImage(const std::vector<uint8_t>& image, uint16_t count);
// BuildImage then PackImage.
std::vector<uint8_t> WriteArchive(const std::vector<ArchiveEntry>& entries);
// One directory record as it lies in the image; the name is written unchanged (tests use this
// to store names the writer would lower-case).
std::vector<uint8_t> DirectoryRecord(const std::string& name, int64_t offset, int64_t size);

}  // namespace helixtrek::tools
