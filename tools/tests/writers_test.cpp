// Every writer is read back through a decoder we did not write: libpng for PNG, SDL for BMP and
// WAV. TGA has no such reader here, so its bytes are checked against the format by hand.
#include "writers.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <png.h>

#include <cstring>

using writers::Bytes;
using writers::PngColor;

namespace {

// What libpng says about a file: the pixels converted to RGBA, and beside them the colour type,
// depth and tRNS flag as they are stored.
struct Decoded {
  png_uint_32 width = 0, height = 0;
  int colorType = -1, bitDepth = 0;
  bool hasTrns = false;
  std::vector<uint8_t> rgba;
};

// Reads the file twice, first through the simplified API for the pixels and then through the
// classic one for the header. A failed EXPECT in the first pass is recorded but does not end the
// function.
Decoded DecodeWithLibpng(const Bytes& file) {
  Decoded d;
  png_image img;
  // The simplified API wants a zeroed struct with its version set before the first call.
  std::memset(&img, 0, sizeof img);
  img.version = PNG_IMAGE_VERSION;
  EXPECT_TRUE(png_image_begin_read_from_memory(&img, file.data(), file.size())) << img.message;
  // Asking for RGBA makes libpng expand grey, palette and missing alpha, so every colour type can
  // be compared in one form. This has to come after the begin call, which sets the format to the
  // file's own, and before PNG_IMAGE_SIZE, which depends on it.
  img.format = PNG_FORMAT_RGBA;
  d.width = img.width;
  d.height = img.height;
  d.rgba.resize(PNG_IMAGE_SIZE(img));
  // No background is needed as the output keeps its alpha, and a row stride of 0 means tightly
  // packed rows.
  EXPECT_TRUE(png_image_finish_read(&img, nullptr, d.rgba.data(), 0, nullptr)) << img.message;

  // The simplified API hides the stored colour type, so read the header too.
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  struct Reader {
    const Bytes* data;
    size_t at;
  } reader{&file, 0};
  // libpng asks for the file in pieces; each call copies n bytes and moves the position on. The
  // lambda captures nothing, so that it converts to a plain function pointer, and reaches its
  // state through the io pointer.
  png_set_read_fn(png, &reader, [](png_structp p, png_bytep out, png_size_t n) {
    auto* r = static_cast<Reader*>(png_get_io_ptr(p));
    std::memcpy(out, r->data->data() + r->at, n);
    r->at += n;
  });
  // Reads the chunks up to the first IDAT. PLTE and tRNS stand before that, so the queries below
  // already see them.
  png_read_info(png, info);
  d.colorType = png_get_color_type(png, info);
  d.bitDepth = png_get_bit_depth(png, info);
  d.hasTrns = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
  png_destroy_read_struct(&png, &info, nullptr);
  return d;
}

// One colour type with its input and expected output. libpngType is libpng's own constant, which
// checks the enum value that the encoder writes straight into the header.
struct PngCase {
  PngColor type;
  int libpngType;
  std::vector<uint8_t> pixels;      // 3 x 2, as the writer takes them
  std::vector<uint8_t> expectRgba;  // what libpng gives back
};

}  // namespace

// Encodes a 3 x 2 picture in each colour type and compares header and pixels. Width and height
// differ, so mixing them up would show.
TEST(PngWriter, EveryColourTypeDecodesToTheSamePixels) {
  const std::vector<PngCase> cases = {
      {PngColor::Grey,
       PNG_COLOR_TYPE_GRAY,
       {0, 128, 255, 10, 20, 30},
       {0,  0,  0,  255, 128, 128, 128, 255, 255, 255, 255, 255,
        10, 10, 10, 255, 20,  20,  20,  255, 30,  30,  30,  255}},
      {PngColor::Rgb,
       PNG_COLOR_TYPE_RGB,
       {255, 0, 0, 0, 255, 0, 0, 0, 255, 1, 2, 3, 4, 5, 6, 7, 8, 9},
       {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 1, 2, 3, 255, 4, 5, 6, 255, 7, 8, 9, 255}},
      {PngColor::Palette, PNG_COLOR_TYPE_PALETTE, {0, 1, 2, 2, 1, 0}, {10, 20,  30, 255, 40, 50,
                                                                       60, 255, 70, 80,  90, 255,
                                                                       70, 80,  90, 255, 40, 50,
                                                                       60, 255, 10, 20,  30, 255}},
      {PngColor::GreyAlpha,
       PNG_COLOR_TYPE_GRAY_ALPHA,
       {0, 0, 255, 128, 100, 255, 1, 2, 3, 4, 5, 6},
       {0, 0, 0, 0, 255, 255, 255, 128, 100, 100, 100, 255, 1, 1, 1, 2, 3, 3, 3, 4, 5, 5, 5, 6}},
      {PngColor::Rgba,
       PNG_COLOR_TYPE_RGB_ALPHA,
       {255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 0, 9, 8, 7, 6, 5, 4, 3, 2, 1, 1, 1, 1},
       {255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 0, 9, 8, 7, 6, 5, 4, 3, 2, 1, 1, 1, 1}},
  };
  // The indices 0 to 2 of the palette case pick these entries: index 1 must come back as 40, 50,
  // 60 with alpha 255.
  writers::PngOptions palette;
  palette.palette = {{10, 20, 30}, {40, 50, 60}, {70, 80, 90}};
  for (const PngCase& c : cases) {
    // All cases share the same checks, so a failure message needs the colour type to tell them
    // apart.
    SCOPED_TRACE(static_cast<int>(c.type));
    const Bytes file =
        writers::EncodePng(3, 2, c.type, c.pixels.data(),
                           c.type == PngColor::Palette ? palette : writers::PngOptions{});
    Decoded d = DecodeWithLibpng(file);
    EXPECT_EQ(d.width, 3u);
    EXPECT_EQ(d.height, 2u);
    EXPECT_EQ(d.colorType, c.libpngType);
    EXPECT_EQ(d.bitDepth, 8);
    // No case sets trns, so the chunk must be absent.
    EXPECT_FALSE(d.hasTrns);
    // libpng may drop precision on grey+alpha only through gamma; we asked for none.
    EXPECT_EQ(d.rgba, c.expectRgba);
  }
}

TEST(PngWriter, WritesATrnsChunkWhenAskedAndRefusesBadInput) {
  writers::PngOptions options;
  // PNG stores the transparent colour as one 16-bit value per channel, hence six bytes for RGB.
  options.trns = {0, 0, 0, 0, 0, 0};  // RGB: black is the transparent colour
  const uint8_t px[3] = {1, 2, 3};
  EXPECT_TRUE(DecodeWithLibpng(writers::EncodePng(1, 1, PngColor::Rgb, px, options)).hasTrns);
  EXPECT_THROW(writers::EncodePng(0, 1, PngColor::Rgb, px), std::invalid_argument);
  // Default options hold no palette entries, which a palette image cannot do without.
  EXPECT_THROW(writers::EncodePng(1, 1, PngColor::Palette, px), std::invalid_argument);
}

namespace {

// The 1 makes SDL close the stream. The surface has its own pixels, so the file bytes may be a
// temporary that ends with the call; the caller frees the surface.
SDL_Surface* LoadBmpWithSdl(const Bytes& file) {
  SDL_RWops* rw = SDL_RWFromConstMem(file.data(), static_cast<int>(file.size()));
  SDL_Surface* s = SDL_LoadBMP_RW(rw, 1);
  EXPECT_NE(s, nullptr) << SDL_GetError();
  return s;
}

// Reads pixel (x, y) as RGB whatever the surface's format.
std::array<uint8_t, 3> SdlPixel(SDL_Surface* s, int x, int y) {
  // Rows are pitch bytes apart, which can be more than the pixels of a row take up.
  const uint8_t* row = static_cast<const uint8_t*>(s->pixels) + y * s->pitch;
  Uint32 value = 0;
  // Copies just the pixel's own bytes, 1 for an index or 3 for 24 bits, and leaves the rest 0.
  // SDL_GetRGB then looks up the palette or applies the masks.
  std::memcpy(&value, row + x * s->format->BytesPerPixel, s->format->BytesPerPixel);
  std::array<uint8_t, 3> rgb{};
  SDL_GetRGB(value, s->format, &rgb[0], &rgb[1], &rgb[2]);
  return rgb;
}

}  // namespace

// The picture read back must be the same for either row order, as the order changes only how the
// file is stored.
TEST(BmpWriter, SdlReadsBothDepthsInBothRowOrders) {
  // 5 x 3 makes the row padding matter for both depths.
  const int w = 5, h = 3;
  // Here a 24-bit row takes 15 bytes padded to 16, and an 8-bit row 5 padded to 8.
  std::vector<uint8_t> rgb(w * h * 3), idx(w * h);
  std::vector<writers::Rgb> palette = {{0, 0, 0}, {255, 0, 0}, {0, 200, 0}, {0, 0, 150}};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = &rgb[(y * w + x) * 3];
      // Each channel follows something different, so swapped channels or axes show up: (3, 1) is
      // 150, 100, 7.
      p[0] = static_cast<uint8_t>(x * 50), p[1] = static_cast<uint8_t>(y * 100), p[2] = 7;
      idx[y * w + x] = static_cast<uint8_t>((x + y) % 4);
    }
  for (bool topDown : {false, true}) {
    SCOPED_TRACE(topDown ? "top-down" : "bottom-up");
    SDL_Surface* s24 = LoadBmpWithSdl(writers::EncodeBmp24(w, h, rgb.data(), topDown));
    SDL_Surface* s8 = LoadBmpWithSdl(writers::EncodeBmp8(w, h, idx.data(), palette, topDown));
    // LoadBmpWithSdl only records a failed load, so the test has to stop here before the pointers
    // are used.
    ASSERT_TRUE(s24 && s8);
    EXPECT_EQ(s24->format->BitsPerPixel, 24);
    EXPECT_EQ(s8->format->BitsPerPixel, 8);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const uint8_t* p = &rgb[(y * w + x) * 3];
        EXPECT_EQ(SdlPixel(s24, x, y), (std::array<uint8_t, 3>{p[0], p[1], p[2]})) << x << "," << y;
        EXPECT_EQ(SdlPixel(s8, x, y), palette[idx[y * w + x]]) << x << "," << y;
      }
    SDL_FreeSurface(s24);
    SDL_FreeSurface(s8);
  }
}

// A window icon: SDL must read the fourth byte as alpha, including the fully transparent and the
// half-transparent pixels of an icon's soft edge.
TEST(BmpWriter, SdlReadsThirtyTwoBitsWithAlpha) {
  const int w = 3, h = 2;
  // The alphas include 0, 1, 128 and 255. The pixel with alpha 0 is blue, and its colour has to
  // survive as well.
  const uint8_t rgba[w * h * 4] = {255, 0,  0,  255, 0,  255, 0,  128, 0,  0,  255, 0,
                                   10,  20, 30, 255, 40, 50,  60, 1,   70, 80, 90,  200};
  SDL_Surface* s = LoadBmpWithSdl(writers::EncodeBmp32(w, h, rgba));
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->format->BitsPerPixel, 32);
  // Without an alpha mask SDL would report every pixel as opaque.
  EXPECT_NE(s->format->Amask, 0u);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const uint8_t* row = static_cast<const uint8_t*>(s->pixels) + y * s->pitch;
      Uint32 value = 0;
      std::memcpy(&value, row + x * 4, 4);
      std::array<uint8_t, 4> got{};
      SDL_GetRGBA(value, s->format, &got[0], &got[1], &got[2], &got[3]);
      const uint8_t* p = &rgba[(y * w + x) * 4];
      EXPECT_EQ(got, (std::array<uint8_t, 4>{p[0], p[1], p[2], p[3]})) << x << "," << y;
    }
  SDL_FreeSurface(s);
}

// The samples include both ends of the 16-bit range and -1, so errors in sign or byte order show
// up.
TEST(WavWriter, SdlReadsFormatAndSamples) {
  const std::vector<int16_t> samples = {0, 32767, -32768, 1234, -1, 5};
  const Bytes file = writers::EncodeWav16(22050, 2, samples);
  SDL_AudioSpec spec;
  Uint8* buf = nullptr;
  Uint32 len = 0;
  SDL_RWops* rw = SDL_RWFromConstMem(file.data(), static_cast<int>(file.size()));
  ASSERT_NE(SDL_LoadWAV_RW(rw, 1, &spec, &buf, &len), nullptr) << SDL_GetError();
  EXPECT_EQ(spec.freq, 22050);
  EXPECT_EQ(spec.channels, 2);
  EXPECT_EQ(spec.format, AUDIO_S16LSB);
  // Two bytes a sample. This is an ASSERT because the copy below fits only if it holds.
  ASSERT_EQ(len, samples.size() * 2);
  std::vector<int16_t> back(samples.size());
  std::memcpy(back.data(), buf, len);
  EXPECT_EQ(back, samples);
  // SDL allocated this buffer, so SDL has to free it.
  SDL_FreeWAV(buf);
}

// A 32-bit bottom-up file and a 24-bit top-down one cover both depths and both row orders.
TEST(TgaWriter, HeaderAndPixelBytesFollowTheFormat) {
  // 2 x 2: red, green / blue, half-transparent white.
  const uint8_t rgba[] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 128};
  const Bytes t32 = writers::EncodeTga(2, 2, 32, rgba);
  // Type 2 is uncompressed true colour. Width and height are 16-bit little-endian, followed by 32
  // bits a pixel and a descriptor with 8 alpha bits.
  const Bytes header32 = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 2, 0, 32, 8};
  ASSERT_EQ(t32.size(), 18u + 16u);
  EXPECT_EQ(Bytes(t32.begin(), t32.begin() + 18), header32);
  // Bottom-up: the blue/white row first, each pixel as B, G, R, A.
  EXPECT_EQ(Bytes(t32.begin() + 18, t32.end()),
            (Bytes{255, 0, 0, 255, 255, 255, 255, 128, 0, 0, 255, 255, 0, 255, 0, 255}));

  const Bytes t24 = writers::EncodeTga(2, 2, 24, rgba, /*topDown=*/true);
  ASSERT_EQ(t24.size(), 18u + 12u);
  EXPECT_EQ(t24[16], 24);
  EXPECT_EQ(t24[17], 0x20) << "top-down rows, no alpha bits";
  // Red, green, blue, white in the order of the input, with the alpha dropped. TGA rows are not
  // padded, so each takes 6 bytes.
  EXPECT_EQ(Bytes(t24.begin() + 18, t24.end()),
            (Bytes{0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255}));
  EXPECT_THROW(writers::EncodeTga(2, 2, 16, rgba), std::invalid_argument);
}
