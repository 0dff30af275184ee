/*
 * Builds a resource archive in memory in two stages. The first joins the entries' bytes while
 * gathering their directory records in a second buffer, which goes on the end; the second deflates
 * that image and appends the entry count uncompressed. Offsets in the records therefore count from
 * the start of the inflated image, not of the file.
 */
#include "scd_writer.h"

#include <zlib.h>

#include <stdexcept>

namespace helixtrek::tools {

std::vector<uint8_t> DirectoryRecord(const std::string& name, int64_t offset, int64_t size) {
  if (name.size() > 39)
    throw std::invalid_argument("archive entry name longer than 39 characters: " + name);
  // Byte 0 is the name's length, 1 to 39 the zero-padded name, 40 to 47 the offset and 48 to 55
  // the size, both little-endian.
  std::vector<uint8_t> record(56, 0);
  record[0] = static_cast<uint8_t>(name.size());
  for (size_t i = 0; i < name.size(); ++i) record[1 + i] = static_cast<uint8_t>(name[i]);
  for (int i = 0; i < 8; ++i) {
    record[40 + i] = static_cast<uint8_t>(static_cast<uint64_t>(offset) >> (8 * i));
    record[48 + i] = static_cast<uint8_t>(static_cast<uint64_t>(size) >> (8 * i));
  }
  return record;
}

std::vector<uint8_t> BuildImage(const std::vector<ArchiveEntry>& entries) {
  if (entries.size() > 0xFFFF) throw std::invalid_argument("more than 65535 archive entries");
  std::vector<uint8_t> image;
  std::vector<uint8_t> directory;
  for (const ArchiveEntry& e : entries) {
    std::string lower = e.name;
    for (char& c : lower)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    // The offset is the image's size before this entry's bytes are added, so the record must be
    // made first.
    const std::vector<uint8_t> record = DirectoryRecord(lower, static_cast<int64_t>(image.size()),
                                                        static_cast<int64_t>(e.bytes.size()));
    directory.insert(directory.end(), record.begin(), record.end());
    image.insert(image.end(), e.bytes.begin(), e.bytes.end());
  }
  image.insert(image.end(), directory.begin(), directory.end());
  return image;
}

std::vector<uint8_t> PackImage(const std::vector<uint8_t>& image, uint16_t count) {
  uLongf length = compressBound(static_cast<uLong>(image.size()));
  std::vector<uint8_t> out(length + 2);
  // `length` goes in as the buffer's capacity and comes back as the compressed size.
  if (compress2(out.data(), &length, image.data(), static_cast<uLong>(image.size()), 9) != Z_OK)
    throw std::runtime_error("zlib could not compress the archive");
  out.resize(length + 2);
  // Low byte first: 300 entries are stored as 2C 01.
  out[length] = static_cast<uint8_t>(count & 0xFF);
  out[length + 1] = static_cast<uint8_t>(count >> 8);
  return out;
}

std::vector<uint8_t> WriteArchive(const std::vector<ArchiveEntry>& entries) {
  return PackImage(BuildImage(entries), static_cast<uint16_t>(entries.size()));
}

}  // namespace helixtrek::tools
