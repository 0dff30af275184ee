// Turns the maze layouts in assets/mazes/*.txt (one character a cell) into the maze bitmaps
// the game reads, and refuses layouts a player could not finish.
//
//   make_mazes <game folder> <layout>...   writes <game folder>/Data/Maps/<name>.bmp
//
// Characters: '#' wall, 'X' wall that takes no portal, 'D' door, ' ' floor, '.' pellet,
// 'E' energizer, 'T' tutorial trigger, 'P' the hero's start, 'G' a ghost's home,
// 'O' a fixed portal marker. A line "!link x1 y1 x2 y2" tells the reachability check about a
// way the player opens with the gun (the training maze's lesson).
#include <array>
#include <cstdio>
#include <fstream>
#include <map>
#include <queue>
#include <stdexcept>
#include <string>
#include <vector>

#include "writers.h"

namespace {

const std::map<char, writers::Rgb> kColours = {
    {'#', {0, 0, 0}},       {'X', {64, 64, 64}},  {'D', {127, 51, 0}}, {' ', {255, 255, 255}},
    {'.', {160, 160, 160}}, {'E', {255, 0, 110}}, {'T', {33, 0, 127}}, {'P', {255, 0, 0}},
    {'G', {0, 38, 255}},    {'O', {0, 148, 255}},
};

struct Layout {
  std::string name;
  std::vector<std::string> rows;
  std::vector<std::array<int, 4>> links;
  int Width() const { return int(rows[0].size()); }
  int Height() const { return int(rows.size()); }
  char At(int x, int y) const {
    if (x < 0 || y < 0 || x >= Width() || y >= Height()) return '#';
    return rows[y][x];
  }
};

[[noreturn]] void Fail(const Layout& l, const std::string& why) {
  throw std::runtime_error(l.name + ": " + why);
}

Layout Read(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error(path + ": cannot open");
  Layout l;
  const size_t slash = path.find_last_of('/');
  l.name = path.substr(slash == std::string::npos ? 0 : slash + 1);
  l.name = l.name.substr(0, l.name.find('.'));
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.rfind(";", 0) == 0) continue;  // a comment line
    if (line.empty()) continue;
    if (line.rfind("!link", 0) == 0) {
      std::array<int, 4> link{};
      if (std::sscanf(line.c_str(), "!link %d %d %d %d", &link[0], &link[1], &link[2], &link[3]) !=
          4)
        throw std::runtime_error(path + ": !link needs four numbers");
      l.links.push_back(link);
      continue;
    }
    // Layout lines are framed by '|' so trailing floor survives editors.
    if (line.front() != '|' || line.back() != '|' || line.size() < 2)
      throw std::runtime_error(path + ": a layout line must start and end with '|'");
    l.rows.push_back(line.substr(1, line.size() - 2));
  }
  if (l.rows.empty()) Fail(l, "no rows");
  for (const auto& r : l.rows)
    if (int(r.size()) != l.Width()) Fail(l, "rows of different lengths");
  return l;
}

bool Blocks(char c) {
  return c == '#' || c == 'X' || c == 'D';
}

// The wall cell a fixed portal marker opens its portal in, found as the game finds it: the
// portal faces the marker's first open side, looking down, up, left, then right.
std::pair<int, int> PortalOfMarker(const Layout& l, int x, int y) {
  auto wall = [&](int cx, int cy) {
    const char c = l.At(cx, cy);
    return c == '#' || c == 'X';
  };
  if (!wall(x, y + 1)) return {x, y - 1};
  if (!wall(x, y - 1)) return {x, y + 1};
  if (!wall(x - 1, y)) return {x + 1, y};
  return {x - 1, y};
}

// Every pellet, energizer and tutorial cell must be reachable by the hero: through the edges
// (left out comes in at column width - 2, right out at column 2, the same for rows) and through
// the fixed portal pairs (marker to partner marker).
void CheckReachable(const Layout& l) {
  const int w = l.Width(), h = l.Height();
  std::vector<std::pair<int, int>> markers, starts;
  int ghosts = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const char c = l.rows[y][x];
      if (!kColours.count(c)) Fail(l, std::string("unknown character '") + c + "'");
      if (c == 'O') markers.emplace_back(x, y);
      if (c == 'P') starts.emplace_back(x, y);
      if (c == 'G') ++ghosts;
    }
  if (starts.size() != 1) Fail(l, "needs exactly one hero start 'P'");
  if (ghosts > 4) Fail(l, "more than four ghost homes");
  if (markers.size() > 4 || markers.size() % 2)
    Fail(l, "fixed portal markers come in 1 or 2 pairs");
  // A portal on the outer rows or columns cannot be walked into: the edge throws the hero through
  // the tunnel before he reaches its centre.
  for (const auto& [mx, my] : markers) {
    const auto [px, py] = PortalOfMarker(l, mx, my);
    if (px < 1 || py < 1 || px > w - 2 || py > h - 2)
      Fail(l, "the portal of the marker at " + std::to_string(mx) + "," + std::to_string(my) +
                  " lies on the edge at " + std::to_string(px) + "," + std::to_string(py));
  }
  std::vector<std::vector<bool>> seen(w, std::vector<bool>(h));
  std::queue<std::pair<int, int>> todo;
  todo.push(starts[0]);
  seen[starts[0].first][starts[0].second] = true;
  auto visit = [&](int x, int y) {
    if (x < 0 || y < 0 || x >= w || y >= h || seen[x][y] || Blocks(l.rows[y][x])) return;
    seen[x][y] = true;
    todo.push({x, y});
  };
  while (!todo.empty()) {
    auto [x, y] = todo.front();
    todo.pop();
    const int dx[4] = {1, -1, 0, 0}, dy[4] = {0, 0, 1, -1};
    for (int d = 0; d < 4; ++d) {
      int nx = x + dx[d], ny = y + dy[d];
      if (nx < 0 || ny < 0 || nx >= w || ny >= h || Blocks(l.rows[ny][nx])) continue;
      const int fromX = nx, fromY = ny;
      if (nx < 1) nx = w - 2;
      if (nx > w - 2) nx = 2;
      if (ny < 1) ny = h - 2;
      if (ny > h - 2) ny = 2;
      if ((nx != fromX || ny != fromY) && Blocks(l.rows[ny][nx]))
        Fail(l, "the way out at " + std::to_string(fromX) + "," + std::to_string(fromY) +
                    " comes in inside a wall at " + std::to_string(nx) + "," + std::to_string(ny));
      visit(nx, ny);
    }
    for (size_t i = 0; i < markers.size(); ++i)
      if (markers[i] == std::make_pair(x, y)) visit(markers[i ^ 1].first, markers[i ^ 1].second);
    for (const auto& k : l.links)
      if (k[0] == x && k[1] == y) visit(k[2], k[3]);
  }
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const char c = l.rows[y][x];
      if ((c == '.' || c == 'E' || c == 'T') && !seen[x][y])
        Fail(l, "cell " + std::to_string(x) + "," + std::to_string(y) + " cannot be reached");
      if ((c == '.' || c == 'E' || c == 'T') && (x == 0 || y == 0 || x == w - 1 || y == h - 1))
        Fail(l, "items on the outer rows and columns are never reached");
    }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: make_mazes <game folder> <layout.txt>...\n");
    return 2;
  }
  try {
    for (int i = 2; i < argc; ++i) {
      const Layout l = Read(argv[i]);
      CheckReachable(l);
      std::vector<uint8_t> rgb;
      for (const auto& row : l.rows)
        for (char c : row) {
          const auto& colour = kColours.at(c);
          rgb.insert(rgb.end(), colour.begin(), colour.end());
        }
      writers::WriteFile(std::string(argv[1]) + "/Data/Maps/" + l.name + ".bmp",
                         writers::EncodeBmp24(l.Width(), l.Height(), rgb.data()));
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "make_mazes: %s\n", e.what());
    return 1;
  }
  return 0;
}
