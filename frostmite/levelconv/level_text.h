// Turns a level drawn as text (a character per cell) into the game's level file, choosing the
// ground and wall tiles from the atlases so that walls join their neighbours.
//
//   #  ice-block wall            %  fir-hedge wall        T  fir tree on a snow mound (blocks)
//   .  point on snow             ,  point on pond ice     o  super point
//   ' ' open snow                _  open pond ice         =  packed path (tunnel mouths)
//   E  enemy start               B  bonus cell            P  player start
// Lines starting with ';' are comments. Every other line is a row; all rows are equally long.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace frostmite::levelconv {

struct LevelTextError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

std::vector<uint8_t> ConvertLevelText(const std::string& text);

}  // namespace frostmite::levelconv
