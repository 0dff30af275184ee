/*
 * Renders one drawing at several sizes with cairo and writes the results as PNG files and one BMP.
 * Main checks the arguments and calls Write, which draws each size on a fresh surface, converts
 * its pixels with StraightRgba and passes them to the encoders. Failures travel as exceptions up
 * to Main, which turns them into an exit status.
 */
#include "icons.h"

#include <cstdio>
#include <cstring>
#include <exception>

#include "writers.h"

namespace icons {

std::vector<uint8_t> StraightRgba(cairo_surface_t* surface) {
  // Cairo may hold drawing back, so the pixels are read only after a flush.
  cairo_surface_flush(surface);
  const int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  const uint8_t* data = cairo_image_surface_get_data(surface);
  std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint32_t argb;
      // An ARGB32 pixel is a native-endian word, so it is copied whole and split by shifts,
      // whatever the byte order.
      std::memcpy(&argb, data + static_cast<size_t>(y) * stride + x * 4, 4);
      const uint32_t a = argb >> 24;
      uint8_t* out = &rgba[(static_cast<size_t>(y) * w + x) * 4];
      for (int c = 0; c < 3; ++c) {
        const uint32_t premultiplied = (argb >> (16 - 8 * c)) & 0xFF;
        // Undoes the premultiplication, rounding to nearest: 64 at alpha 128 gives (16320 + 64) /
        // 128 = 128. Alpha 0 cannot be divided by, so such pixels become black.
        out[c] = a == 0 ? 0 : static_cast<uint8_t>((premultiplied * 255 + a / 2) / a);
      }
      out[3] = static_cast<uint8_t>(a);
    }
  return rgba;
}

void Write(const std::string& name, const std::string& gameDir, const std::string& themeDir,
           const std::function<void(cairo_t* cr, int size)>& draw) {
  for (int size : kSizes) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
    cairo_t* cr = cairo_create(surface);
    draw(cr, size);
    cairo_destroy(cr);
    const std::vector<uint8_t> rgba = StraightRgba(surface);
    cairo_surface_destroy(surface);
    const std::string n = std::to_string(size);
    writers::WriteFile(themeDir + "/" + n + "x" + n + "/apps/" + name + ".png",
                       writers::EncodePng(size, size, writers::PngColor::Rgba, rgba.data()));
    if (size == kWindowIconSize)
      writers::WriteFile(gameDir + "/icon.bmp", writers::EncodeBmp32(size, size, rgba.data()));
  }
}

int Main(int argc, char** argv, const std::string& name,
         const std::function<void(cairo_t* cr, int size)>& draw) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <game folder> <icon theme folder>\n", argv[0]);
    return 2;
  }
  try {
    Write(name, argv[1], argv[2], draw);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s icons: %s\n", name.c_str(), e.what());
    return 1;
  }
  return 0;
}

}  // namespace icons
