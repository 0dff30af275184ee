// Where each tile sits in the two ground atlases data/gfx/snow.png and data/gfx/snow2.png.
// Both are 4 columns x 8 rows of 28-pixel tiles (112 x 224), with the same layout:
//   snow.png  walls are ice blocks,             ground is moonlit snow;
//   snow2.png walls are snow-laden fir hedges,  ground is the frozen pond (blue ice floor).
// The level converter picks tiles from here, so the map and the art agree on one table.
#pragma once

namespace frostmite_atlas {

constexpr int kTile = 28;
constexpr int kColumns = 4;
constexpr int kRows = 8;

struct TilePos {
  int col;
  int row;
};

// Neighbour bits of a wall cell: which of its four neighbours is wall of the same kind.
// Cells outside the map count as open (no wall), so a tunnel mouth reads as an opening.
constexpr int kNorth = 1;
constexpr int kEast = 2;
constexpr int kSouth = 4;
constexpr int kWest = 8;

// Rows 0..3: the sixteen wall joins, mask = row * 4 + col.
constexpr TilePos Wall(int mask) {
  return {mask & 3, (mask >> 2) & 3};
}

// Row 4: open ground. Column 0 is plain; 1..3 are variants with faint sparkles (mix them in to
// break up large areas).
constexpr TilePos Ground(int variant) {
  return {variant & 3, 4};
}

// Row 5: ground in the shadow of walls (light comes from the top left, so a wall casts its
// shadow onto the cell below it and the cell to its right).
constexpr TilePos kShadowNorth = {0, 5};      // wall above
constexpr TilePos kShadowWest = {1, 5};       // wall to the left
constexpr TilePos kShadowNorthWest = {2, 5};  // walls above and to the left
constexpr TilePos kShadowCorner = {3, 5};     // only the upper-left diagonal cell is wall

// Row 6: marked ground.
constexpr TilePos kFootprints = {0, 6};  // trodden snow with footprints
constexpr TilePos kTreeBed = {1, 6};     // a snow mound for a tree to stand on
constexpr TilePos kBonusPad = {2, 6};    // ring of lantern stones where bonuses appear
constexpr TilePos kSpiritDen = {3, 6};   // frosted rune circle where the spirits start

// Row 7: more ground.
constexpr TilePos kPlayerStart = {0, 7};  // a wooden mat where the player starts
constexpr TilePos kPath = {1, 7};         // packed path snow (tunnels, corridors)
constexpr TilePos kPebbles = {2, 7};      // snow with a few stones
constexpr TilePos kTwigs = {3, 7};        // snow with a fallen twig

}  // namespace frostmite_atlas
