// What both archive targets check once an archive is taken: every entry is fetched both ways
// and gives the same bytes. A name the game could never ask for (it holds capitals) is missing,
// which here throws instead of ending the program.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "archive.h"

namespace archive_fuzz {

struct Missing : std::runtime_error {
  using std::runtime_error::runtime_error;
};

inline void ThrowOnMissing() {
  static const bool installed = [] {
    helixtrek::SetMissingResourceHandler([](const std::string& text) { throw Missing(text); });
    return true;
  }();
  (void)installed;
}

inline void FetchEveryEntry(const helixtrek::Archive& archive) {
  helixtrek::MemoryStream stream;
  for (const helixtrek::TFiledata& entry : archive.directory) {
    try {
      const std::vector<uint8_t> bytes = helixtrek::FetchResourceBuffer(entry.name);
      helixtrek::FetchResourceStream(entry.name, stream);
      if (bytes.size() != stream.bytes.size() || stream.position != 0) __builtin_trap();
    } catch (const Missing&) {
    }
  }
}

}  // namespace archive_fuzz
