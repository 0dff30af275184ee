/*
 * Inflates the resource archive into one image in memory and serves entries out of it by name.
 * OpenArchive reads the file, ParseArchive inflates and checks it, and the result lands in
 * `g_archive`, which both fetch functions copy from. Offsets and sizes are checked while parsing,
 * so the fetches slice the image without checks of their own. Parsing reports faults as
 * ArchiveError, which OpenArchive turns into a message and an exit, whereas a missing or damaged
 * resource goes to a replaceable handler.
 */
#include "archive.h"

#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "exgine.h"
#include "replay.h"

namespace helixtrek {
namespace {

// Empty until OpenArchive or UseArchive fills it; a fetch before that finds no entry and goes to
// `g_missing`.
Archive g_archive;

// The box keeps its text and its warning look, but the program ends with a failure status, so
// whatever started it learns that the game could not run.
void DefaultMissing(const std::string& text) {
  MessageBox(nullptr, text.c_str(), "!!!", MB_OK | MB_ICONWARNING);
  std::exit(1);
}

void DefaultDamaged(const std::string& text) {
  MessageBox(nullptr, text.c_str(), "Helixtrek", MB_OK | MB_ICONERROR);
  std::exit(1);
}

MissingResourceHandler g_missing = DefaultMissing;
MissingResourceHandler g_damaged = DefaultDamaged;

// Little-endian: starts at the highest byte, p[7], and shifts each lower one in, so 2C 01 and six
// zeros give 0x012C = 300. A set top bit makes the result negative, which ParseArchive rejects.
int64_t S64(const uint8_t* p) {
  uint64_t v = 0;
  for (int i = 7; i >= 0; --i) v = (v << 8) | p[i];
  return static_cast<int64_t>(v);
}

std::vector<uint8_t> Inflate(const uint8_t* data, size_t size, const std::string& fileName) {
  z_stream z{};
  if (inflateInit(&z) != Z_OK) throw ArchiveError(fileName + ": zlib did not start");
  // The image stays in memory for the whole run, so it must not carry slack: room is reserved for
  // a guess at its size (pages nobody writes cost nothing), but the bytes are only made, and
  // zeroed, a piece at a time just ahead of what zlib writes.
  constexpr size_t kPiece = size_t{256} << 10;
  std::vector<uint8_t> out;
  // A 3 MiB file reserves 6 MiB and 1 KiB. An image that outgrows the guess still works, at the
  // price of a reallocation.
  out.reserve(std::min(size * 2 + 1024, kMaxImageSize));
  z.next_in = const_cast<Bytef*>(data);
  size_t fed = 0;
  int rc = Z_OK;
  while (true) {
    // zlib counts in 32 bits: feed the input in pieces it can take.
    if (z.avail_in == 0 && fed < size) {
      const size_t piece = std::min<size_t>(size - fed, 1u << 30);
      z.next_in = const_cast<Bytef*>(data + fed);
      z.avail_in = static_cast<uInt>(piece);
      fed += piece;
    }
    // The buffer is full, or still empty on the first pass: zlib needs room to write before it is
    // called again.
    if (z.total_out == out.size()) {
      if (out.size() >= kMaxImageSize) {
        inflateEnd(&z);
        throw ArchiveError(fileName + ": the archive inflates to more than " +
                           std::to_string(kMaxImageSize >> 20) + " MiB");
      }
      out.resize(std::min(out.size() + kPiece, kMaxImageSize));
    }
    z.next_out = out.data() + z.total_out;
    z.avail_out = static_cast<uInt>(out.size() - z.total_out);
    rc = inflate(&z, Z_NO_FLUSH);
    if (rc == Z_STREAM_END) break;
    // Z_BUF_ERROR only says that zlib could not get further. With all input fed and output room to
    // spare, the stream is cut short; otherwise the next pass supplies what was lacking.
    if (rc == Z_BUF_ERROR && z.avail_in == 0 && fed == size && z.avail_out > 0) {
      inflateEnd(&z);
      throw ArchiveError(fileName + ": the compressed data ends before the archive does");
    }
    if (rc != Z_OK && rc != Z_BUF_ERROR) {
      const std::string why = z.msg ? z.msg : "error " + std::to_string(rc);
      inflateEnd(&z);
      throw ArchiveError(fileName + ": damaged compressed data (" + why + ")");
    }
  }
  // Drops the unwritten tail of the last piece. The size must be exact, because ParseArchive finds
  // the directory by counting back from the end of the image.
  out.resize(z.total_out);
  inflateEnd(&z);
  return out;
}

// The rest of a file opened at its end, in one buffer of the file's own size.
bool ReadFromEnd(std::ifstream& file, std::vector<uint8_t>& bytes) {
  // Gives the length only because the caller opened the file with `ate`; it is -1 when the stream
  // has failed.
  const std::streamoff size = file.tellg();
  if (size < 0) return false;
  bytes.resize(static_cast<size_t>(size));
  file.seekg(0);
  return static_cast<bool>(file.read(reinterpret_cast<char*>(bytes.data()), size));
}

}  // namespace

Archive ParseArchive(const uint8_t* data, size_t size, const std::string& fileName) {
  if (size < 2)
    throw ArchiveError(fileName + ": too short to be an archive (" + std::to_string(size) +
                       " bytes)");
  // Little-endian: bytes 05 01 mean 0x0105 = 261 entries. Two bytes give at most 65535, so the
  // product with the record size below cannot overflow.
  const size_t count = data[size - 2] | (data[size - 1] << 8);
  Archive archive;
  archive.image = Inflate(data, size - 2, fileName);
  const size_t imageSize = archive.image.size();
  if (count * kDirectoryRecordSize > imageSize)
    throw ArchiveError(fileName + ": a directory of " + std::to_string(count) +
                       " entries does not fit in an image of " + std::to_string(imageSize) +
                       " bytes");
  archive.directory.resize(count);
  // The directory is the tail of the image: 3 records in an image of 1000 bytes start at 1000 -
  // 168 = 832.
  const uint8_t* record = archive.image.data() + imageSize - count * kDirectoryRecordSize;
  for (size_t i = 0; i < count; ++i, record += kDirectoryRecordSize) {
    TFiledata& entry = archive.directory[i];
    // A record is a length byte, 39 bytes for the name, the offset at 40 and the size at 48; a
    // longer name would run into the offset.
    const size_t length = record[0];
    if (length > kMaxNameLength)
      throw ArchiveError(fileName + ": entry " + std::to_string(i) + " has a name of " +
                         std::to_string(length) + " characters (at most 39)");
    entry.name.assign(reinterpret_cast<const char*>(record + 1), length);
    entry.offset = S64(record + 40);
    entry.size = S64(record + 48);
    // The order matters: signs are settled before the casts, and the offset is known to lie within
    // the image before it is subtracted, so the difference cannot wrap. Offset + size, which could
    // overflow, is never formed. In an image of 1000 bytes, offset 900 allows a size up to 100.
    const bool inside = entry.offset >= 0 && entry.size >= 0 &&
                        static_cast<uint64_t>(entry.offset) <= imageSize &&
                        static_cast<uint64_t>(entry.size) <= imageSize - entry.offset;
    if (!inside)
      throw ArchiveError(fileName + ": entry \"" + entry.name + "\" (offset " +
                         std::to_string(entry.offset) + ", size " + std::to_string(entry.size) +
                         ") reaches outside the image of " + std::to_string(imageSize) + " bytes");
  }
  return archive;
}

// Only the request is lowered, so a name stored with a capital is never found.
int FindEntry(const Archive& archive, std::string_view name) {
  std::string wanted(name);
  for (char& c : wanted)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  for (size_t i = 0; i < archive.directory.size(); ++i)
    if (archive.directory[i].name == wanted) return static_cast<int>(i);
  return -1;
}

void OpenArchive(const std::string& fileName) {
  std::ifstream file(fileName, std::ios::binary | std::ios::ate);
  if (!file.is_open()) replay::Trace("missing-file", fileName);
  std::vector<uint8_t> bytes;
  try {
    // A file that did not open throws as well, so it ends in the same box and exit status as a
    // damaged one.
    if (!file.is_open() || !ReadFromEnd(file, bytes))
      throw ArchiveError(fileName + ": cannot read the resource archive (is it beside the game?)");
    g_archive = ParseArchive(bytes.data(), bytes.size(), fileName);
  } catch (const ArchiveError& e) {
    MessageBox(nullptr, e.what(), "Helixtrek", MB_OK | MB_ICONERROR);
    std::exit(1);
  }
}

void FetchResourceStream(const std::string& name, MemoryStream& target) {
  const int i = FindEntry(g_archive, name);
  if (i < 0) {
    g_missing("No " + name + " resource!");
    // Reached only when a replaced handler returns, as the default one exits; the target then
    // keeps its earlier bytes and position.
    return;
  }
  const TFiledata& entry = g_archive.directory[i];
  target.bytes.assign(g_archive.image.begin() + entry.offset,
                      g_archive.image.begin() + entry.offset + entry.size);
  target.position = 0;
}

std::vector<uint8_t> FetchResourceBuffer(const std::string& name) {
  // FindEntry lowers the name itself; it is done here too because the message shows the lowered
  // name.
  std::string lower = name;
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  const int i = FindEntry(g_archive, lower);
  if (i < 0) {
    g_missing("No " + lower + " resource!");
    return {};
  }
  const TFiledata& entry = g_archive.directory[i];
  return std::vector<uint8_t>(g_archive.image.begin() + entry.offset,
                              g_archive.image.begin() + entry.offset + entry.size);
}

MissingResourceHandler SetMissingResourceHandler(MissingResourceHandler handler) {
  MissingResourceHandler old = std::move(g_missing);
  // An empty handler brings the default back, so there is something to call at all times.
  g_missing = handler ? std::move(handler) : DefaultMissing;
  return old;
}

MissingResourceHandler SetDamagedResourceHandler(MissingResourceHandler handler) {
  MissingResourceHandler old = std::move(g_damaged);
  g_damaged = handler ? std::move(handler) : DefaultDamaged;
  return old;
}

void ReportDamagedResource(const std::string& text) {
  g_damaged(text);
}

void UseArchive(Archive archive) {
  g_archive = std::move(archive);
}
// Refers to `g_archive` itself, so a later UseArchive changes what the caller sees through it.
const Archive& OpenedArchive() {
  return g_archive;
}

}  // namespace helixtrek
