// Pictures for looking at the art: every texture as PNG, a contact sheet, and a mock play screen
// drawn the way the game draws (level tint multiplied in, glows added, sprites turned).
#pragma once

#include <string>
#include <vector>

namespace helixart {

// `levels`: level texts to show as mock screens besides the built-in sample ("level-1" is shown
// as the menu).
void WritePreviews(const std::string& dir, const std::vector<std::string>& levels);

}  // namespace helixart
