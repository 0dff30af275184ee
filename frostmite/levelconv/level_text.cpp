/*
 * Parses a text drawing into rows, checks that they form a rectangle within the size limits, and
 * emits a binary level: two size bytes, then seven bytes per cell, row by row. A cell's character
 * picks its atlas slot, tile, decoration and object. Walls then take their tile from the
 * neighbours of the same kind, and ground cells from nearby walls or a position hash. Bad sizes,
 * uneven rows and unknown characters throw LevelTextError, so no partial level is returned.
 */
#include "level_text.h"

#include "atlas_layout.h"

namespace frostmite::levelconv {

namespace {

namespace atlas = frostmite_atlas;

constexpr uint8_t kSnowAtlas = 1;  // ice walls, snow ground
constexpr uint8_t kIceAtlas = 2;   // hedge walls, pond ground

// The two nonzero kinds stay distinct so that unlike walls do not join; isWall treats both alike
// when shadows are chosen.
int WallKind(char c) {
  return c == '#' ? 1 : c == '%' ? 2 : 0;
}

// A small fixed hash, so the sprinkled ground variants are the same at every build.
uint32_t Hash(int x, int y) {
  uint32_t h = static_cast<uint32_t>(x) * 73856093u ^ static_cast<uint32_t>(y) * 19349663u;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  return h ^ (h >> 15);
}

}  // namespace

std::vector<uint8_t> ConvertLevelText(const std::string& text) {
  std::vector<std::string> rows;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(pos, end - pos);
    // Steps over the newline; for a last line without one, pos ends up past the text and the loop
    // stops.
    pos = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Skipped lines add no row, so the row numbers in error messages count kept rows, not lines of
    // the text.
    if (!line.empty() && line[0] == ';') continue;
    if (line.empty() && pos >= text.size()) break;
    rows.push_back(line);
  }
  while (!rows.empty() && rows.back().empty()) rows.pop_back();
  // Trailing blank lines are gone by now, but a blank line above a later row stays as a
  // zero-length row and fails the checks below.
  if (rows.empty()) throw LevelTextError("the level has no rows");
  const int height = static_cast<int>(rows.size());
  const int width = static_cast<int>(rows[0].size());
  // Each size is stored less one in a single byte, so 256 is the largest that fits, as 255.
  if (width < 1 || width > 256 || height > 256)
    throw LevelTextError("a level is 1 to 256 cells wide and high");
  for (int y = 0; y < height; ++y)
    if (static_cast<int>(rows[y].size()) != width)
      throw LevelTextError("row " + std::to_string(y + 1) + " is " +
                           std::to_string(rows[y].size()) + " cells long, the first is " +
                           std::to_string(width));

  // Outside cells read as open snow, so neighbour lookups may step off the map and its edge casts
  // no shadow.
  auto at = [&](int x, int y) -> char {
    if (x < 0 || y < 0 || x >= width || y >= height) return ' ';
    return rows[y][x];
  };
  auto isWall = [&](int x, int y) { return WallKind(at(x, y)) != 0; };

  std::vector<uint8_t> out;
  out.reserve(2 + 7 * static_cast<size_t>(width) * height);
  out.push_back(static_cast<uint8_t>(width - 1));
  out.push_back(static_cast<uint8_t>(height - 1));
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const char c = at(x, y);
      uint8_t slot = kSnowAtlas, decoration = 0, object = 0;
      atlas::TilePos tile = atlas::Ground(0);
      // Stays true for cells whose tile the shadow and variant choice below may replace; cells
      // with a fixed tile clear it.
      bool ground = true;
      switch (c) {
        case '#':
        case '%': {
          const int kind = WallKind(c);
          // A '#' with '#' to the east and south but '%' to the north gets kEast | kSouth.
          int mask = 0;
          // Outside the map counts as open, so tunnel mouths read as openings.
          if (WallKind(at(x, y - 1)) == kind && y > 0) mask |= atlas::kNorth;
          if (WallKind(at(x + 1, y)) == kind && x + 1 < width) mask |= atlas::kEast;
          if (WallKind(at(x, y + 1)) == kind && y + 1 < height) mask |= atlas::kSouth;
          if (WallKind(at(x - 1, y)) == kind && x > 0) mask |= atlas::kWest;
          slot = c == '#' ? kSnowAtlas : kIceAtlas;
          tile = atlas::Wall(mask);
          object = 7;
          ground = false;
          break;
        }
        // Shares object 7 with the walls, but WallKind gives 0 for it, so it neither joins walls
        // nor casts a shadow.
        case 'T':
          tile = atlas::kTreeBed;
          decoration = 3;
          object = 7;
          ground = false;
          break;
        case '.': object = 1; break;
        case ',':
          slot = kIceAtlas;
          object = 1;
          break;
        case 'o': object = 2; break;
        case ' ': break;
        case '_': slot = kIceAtlas; break;
        case '=':
          tile = atlas::kPath;
          ground = false;
          break;
        case 'E':
          tile = atlas::kSpiritDen;
          object = 3;
          ground = false;
          break;
        case 'B':
          tile = atlas::kBonusPad;
          object = 6;
          ground = false;
          break;
        case 'P':
          tile = atlas::kPlayerStart;
          object = 5;
          ground = false;
          break;
        default:
          throw LevelTextError(std::string("unknown cell '") + c + "' in row " +
                               std::to_string(y + 1) + ", column " + std::to_string(x + 1));
      }
      if (ground) {
        // Light comes from the top left: walls shade the cell below and the cell to the right.
        const bool north = isWall(x, y - 1), west = isWall(x - 1, y);
        // At (0, 0) the hash is 0, so open snow there gets twigs, while a point gets Ground(1), as
        // the sprinkles need object 0.
        const uint32_t h = Hash(x, y);
        if (north && west)
          tile = atlas::kShadowNorthWest;
        else if (north)
          tile = atlas::kShadowNorth;
        else if (west)
          tile = atlas::kShadowWest;
        else if (isWall(x - 1, y - 1))
          tile = atlas::kShadowCorner;
        else if (object == 0 && slot == kSnowAtlas && h % 11 == 0)
          tile = (h >> 8) % 2 ? atlas::kPebbles : atlas::kTwigs;
        else if (object == 0 && slot == kSnowAtlas && h % 11 == 1)
          tile = atlas::kFootprints;
        else
          tile = atlas::Ground(h % 4 == 0 ? 1 + static_cast<int>((h >> 4) % 3) : 0);
      }
      // Cell (x, y) starts at byte 2 + 7 * (y * width + x): in a level 20 wide, (3, 1) starts at
      // 163.
      out.insert(out.end(), {0, slot, static_cast<uint8_t>(tile.col),
                             static_cast<uint8_t>(tile.row), decoration, 0, object});
    }
  }
  return out;
}

}  // namespace frostmite::levelconv
