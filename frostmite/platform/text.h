// Windows-1251, the code page of every text the player sees.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace frostmite::platform {

// The Unicode code point of a Windows-1251 byte (0 for the one unassigned byte, 0x98).
char32_t Cp1251ToUnicode(uint8_t byte);
std::string Cp1251ToUtf8(std::string_view text);
// Characters without a Windows-1251 byte become '?'.
std::string Utf8ToCp1251(std::string_view text);

}  // namespace frostmite::platform
