// A game's picture has its own size (its logical size); a window or a full screen has another.
// The picture is drawn whole, centred, with its shape kept and black bars around it.
#pragma once

namespace desktop {

struct Rect {
  int x = 0, y = 0, w = 0, h = 0;  // window pixels, origin top-left
};

// Where the picture goes in a window (drawable) of winW x winH. A whole multiple of the logical
// size is used when it fills at least 85 % of what a smooth scale would, since whole multiples
// keep pixels crisp; otherwise the largest smooth scale that fits.
Rect FitPicture(int winW, int winH, int logicalW, int logicalH);

// True when the picture is shown at a whole multiple of its size (nearest filtering is right).
bool WholeMultiple(const Rect& r, int logicalW, int logicalH);

// A window pixel mapped back to the game's own pixels. Points on the black bars map outside
// 0..logical-1, as a pointer beyond the edge of a window would.
void WindowToPicture(const Rect& r, int logicalW, int logicalH, int wx, int wy, int& px, int& py);

}  // namespace desktop
