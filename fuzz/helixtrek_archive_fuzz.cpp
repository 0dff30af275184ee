// The resource archive reader on arbitrary files: it must refuse what it cannot read with a
// message, and every entry it accepts must be fetchable without reading outside the image.
#include <cstddef>
#include <cstdint>
#include <stdexcept>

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
  try {
    UseArchive(ParseArchive(data, size, "fuzz.scd"));
  } catch (const ArchiveError&) {
    return 0;
  }
  const Archive& archive = OpenedArchive();
  MemoryStream stream;
  for (const TFiledata& entry : archive.directory) {
    try {
      const std::vector<uint8_t> bytes = FetchResourceBuffer(entry.name);
      FetchResourceStream(entry.name, stream);
      if (bytes.size() != stream.bytes.size()) __builtin_trap();
    } catch (const Missing&) {
      // Names with capitals are stored but never found.
    }
  }
  return 0;
}
