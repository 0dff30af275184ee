// The resource archive reader on arbitrary files: it must refuse what it cannot read with a
// message, and every entry it accepts must be fetchable without reading outside the image.
#include <cstddef>
#include <cstdint>

#include "archive.h"
#include "helixtrek_archive_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace helixtrek;
  archive_fuzz::ThrowOnMissing();
  try {
    UseArchive(ParseArchive(data, size, "fuzz.scd"));
  } catch (const ArchiveError&) {
    return 0;
  }
  archive_fuzz::FetchEveryEntry(OpenedArchive());
  return 0;
}
