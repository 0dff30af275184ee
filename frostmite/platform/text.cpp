/*
 * Converts strings between Windows-1251 and UTF-8 one character at a time, with a Unicode code
 * point as the step between. Both directions rest on the same byte-to-code-point function: one
 * calls it directly, the other searches it backwards for what its shortcuts don't cover. Nothing
 * is kept between calls.
 */
#include "text.h"

namespace frostmite::platform {

namespace {

// 0x80..0xBF; 0xC0..0xFF are А..я in order.
constexpr char16_t kHigh[64] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409,
    0x2039, 0x040A, 0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x0000, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0,
    0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB,
    0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6,
    0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457};

// Three bytes are enough because no code point from the table or the letter range exceeds 0xFFFF.
// 0x0410 takes the middle branch and gives 0xD0 0x90.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace

char32_t Cp1251ToUnicode(uint8_t byte) {
  if (byte < 0x80) return byte;
  if (byte >= 0xC0) return 0x0410 + (byte - 0xC0);
  return kHigh[byte - 0x80];
}

std::string Cp1251ToUtf8(std::string_view text) {
  std::string out;
  for (char ch : text) {
    const char32_t c = Cp1251ToUnicode(static_cast<uint8_t>(ch));
    AppendUtf8(out, c ? c : U'?');
  }
  return out;
}

std::string Utf8ToCp1251(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size();) {
    const uint8_t b = static_cast<uint8_t>(text[i]);
    char32_t c = b;
    size_t len = 1;
    if (b >= 0xF0) {
      len = 4;
      c = b & 0x07;
    } else if (b >= 0xE0) {
      len = 3;
      c = b & 0x0F;
    } else if (b >= 0xC0) {
      len = 2;
      c = b & 0x1F;
    }
    // A sequence cut short by the end of the text stops the conversion; what was converted before
    // it is still returned.
    if (i + len > text.size()) break;
    for (size_t k = 1; k < len; ++k) c = (c << 6) | (static_cast<uint8_t>(text[i + k]) & 0x3F);
    i += len;
    if (c < 0x80) {
      out += static_cast<char>(c);
      continue;
    }
    // А..я, most of a Russian text, lie in order on both sides.
    if (c >= 0x0410 && c <= 0x044F) {
      out += static_cast<char>(0xC0 + (c - 0x0410));
      continue;
    }
    char mapped = '?';
    // c is at least 0x80 here, so the 0 of the unassigned byte can't match. The counter is an int
    // because a uint8_t would wrap and never pass 0xFF.
    for (int v = 0x80; v <= 0xFF; ++v)
      if (Cp1251ToUnicode(static_cast<uint8_t>(v)) == c) {
        mapped = static_cast<char>(v);
        break;
      }
    out += mapped;
  }
  return out;
}

}  // namespace frostmite::platform
