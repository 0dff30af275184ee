// The resource archive cr.scd: one zlib stream holding every entry's bytes followed by a
// directory of 56-byte records, and the entry count in the file's last two bytes. It is
// inflated once at start-up; every fetch afterwards is a memory copy.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace helixtrek {

inline constexpr size_t kDirectoryRecordSize = 56;
inline constexpr size_t kMaxNameLength = 39;
// No archive of ours comes near this; a damaged one must not make us inflate without end.
inline constexpr size_t kMaxImageSize = size_t{512} << 20;

struct TFiledata {
  std::string name;  // stored as written, lower case
  int64_t offset = 0;
  int64_t size = 0;
};
using TAFiledata = std::vector<TFiledata>;

// A memory stream: its bytes and a read position.
struct MemoryStream {
  std::vector<uint8_t> bytes;
  size_t position = 0;
};

struct Archive {
  std::vector<uint8_t> image;  // the inflated bytes, directory included
  TAFiledata directory;
};

// A damaged archive; what() names the file and the fault.
struct ArchiveError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Builds an archive from a file's bytes. Throws ArchiveError when the data is cut short, zlib
// rejects it, the directory does not fit in the image or an entry reaches outside it.
Archive ParseArchive(const uint8_t* data, size_t size, const std::string& fileName);
// The first directory record whose stored name equals the request with A-Z lowered; -1 when none.
int FindEntry(const Archive& archive, std::string_view name);

// Opens the one archive of the run; a file that is missing or damaged ends the program with a
// message naming the file and the fault.
void OpenArchive(const std::string& fileName);
// Replaces the target's bytes with the entry's and puts its position at 0.
void FetchResourceStream(const std::string& name, MemoryStream& target);
// A fresh buffer of exactly the entry's size.
std::vector<uint8_t> FetchResourceBuffer(const std::string& name);

// What happens when a name is not in the archive. The game's handler shows the box and ends the
// program; tests put their own in place. Returns the previous handler.
using MissingResourceHandler = std::function<void(const std::string& boxText)>;
MissingResourceHandler SetMissingResourceHandler(MissingResourceHandler handler);
// The same for an entry that is there but cannot be used (a level with nothing to play): the
// game's handler shows an error box naming the entry and the fault and ends with status 1.
MissingResourceHandler SetDamagedResourceHandler(MissingResourceHandler handler);
void ReportDamagedResource(const std::string& text);
// For tests and benchmarks: puts an already parsed archive in place of the open one.
void UseArchive(Archive archive);
const Archive& OpenedArchive();

}  // namespace helixtrek
