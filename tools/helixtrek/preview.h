// Pictures for looking at the art: every texture as PNG, a contact sheet, and a mock play screen
// drawn the way the game draws (level tint multiplied in, glows added, sprites turned).
#pragma once

#include <string>

namespace helixart {

void WritePreviews(const std::string& dir);

}  // namespace helixart
