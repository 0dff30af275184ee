/*
 * Turns PNG files into OpenGL textures. LoadTexture logs the attempt and passes .png names to
 * LoadPngTexture, which decodes the file into bottom-up RGBA, uploads it and registers the texture
 * name for ReleaseTextures. Decoding makes no GL calls, while uploading and releasing need a
 * current context. A .png that cannot be taken adds its reason to RefusedPictures and leaves the
 * caller's handle as it was.
 */
#include "textures.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>

#include "gamelog.h"
#include "language.h"
#include "platform.h"
#include "render.h"

#ifndef GL_CLAMP_TO_EDGE
// This constant came with OpenGL 1.2, and a gl.h that stops at 1.1 lacks it.
#define GL_CLAMP_TO_EDGE 0x812F
#endif

namespace frostmite {

std::vector<uint32_t> TextureRegistry;

namespace {

// Holds what the decoder changes after setjmp, since plain locals changed there have no dependable
// value after a longjmp. The jump lands in DecodePng itself, so the vectors are still freed by its
// normal return.
struct DecodeState {
  const uint8_t* data = nullptr;
  size_t size = 0;
  size_t pos = 0;
  png_structp png = nullptr;
  png_infop info = nullptr;
  std::vector<uint8_t> image;
  std::vector<png_bytep> rows;
};

void ReadFromMemory(png_structp png, png_bytep out, png_size_t n) {
  auto* st = static_cast<DecodeState*>(png_get_io_ptr(png));
  // pos never exceeds size, so the subtraction cannot wrap as pos + n could. With size 100 and pos
  // 90, a request for 16 bytes exceeds the 10 left and png_error leaves without copying.
  if (n > st->size - st->pos) png_error(png, "unexpected end of file");
  std::memcpy(out, st->data + st->pos, n);
  st->pos += n;
}

void Quiet(png_structp, png_const_charp) {}

// libpng requires that an error handler does not return. The message is dropped, and the caller
// learns only PngResult::Damaged.
void OnError(png_structp png, png_const_charp) {
  png_longjmp(png, 1);
}

}  // namespace

PngResult DecodePng(const uint8_t* data, size_t size, TexturePixels& out) {
  // The length test comes first because png_sig_cmp reads eight bytes. An empty file ends here
  // too; out is written only on the way to Ok.
  if (!data || size < 8 || png_sig_cmp(data, 0, 8) != 0) return PngResult::Damaged;
  DecodeState state;
  DecodeState* const st = &state;
  st->data = data;
  st->size = size;
  st->png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, Quiet);
  if (!st->png) return PngResult::Damaged;
  st->info = png_create_info_struct(st->png);
  if (!st->info) {
    png_destroy_read_struct(&st->png, nullptr, nullptr);
    return PngResult::Damaged;
  }
  // libpng reports a broken file by jumping back here; everything it touches lives in *st.
  if (setjmp(png_jmpbuf(st->png))) {
    png_destroy_read_struct(&st->png, &st->info, nullptr);
    return PngResult::Damaged;
  }
  // The signature test above consumed nothing: pos is still 0, and libpng reads the signature
  // again itself.
  png_set_read_fn(st->png, st, ReadFromMemory);
  png_set_user_limits(st->png, kMaxPngSide, kMaxPngSide);
  // Text, colour profiles, suggested palettes and other ancillary chunks mean nothing to a
  // texture: skipped unread, their claimed lengths cost nothing. What is still read is capped.
  png_set_keep_unknown_chunks(st->png, PNG_HANDLE_CHUNK_NEVER, nullptr, 0);
  // Each entry is four letters and a zero, the last using the literal's own terminator, so
  // dividing the size by 5 gives the count: 85 / 5 = 17. A new name must keep that width.
  static const png_byte kUnused[] =
      "tEXt\0zTXt\0iTXt\0iCCP\0sPLT\0eXIf\0hIST\0pCAL\0sCAL\0tIME\0"
      "bKGD\0cHRM\0gAMA\0sBIT\0sRGB\0pHYs\0oFFs";
  png_set_keep_unknown_chunks(st->png, PNG_HANDLE_CHUNK_NEVER, kUnused, int(sizeof kUnused / 5));
  png_set_chunk_malloc_max(st->png, 1 << 20);
  png_set_chunk_cache_max(st->png, 64);
  png_read_info(st->png, st->info);
  // Deflate packs at most 1032 bytes into one, so stored rows (each with its filter byte) longer
  // than the file could hold are a lie to refuse before allocating for them.
  if ((png_get_rowbytes(st->png, st->info) + 1) * png_get_image_height(st->png, st->info) >
      size * 1032)
    png_error(st->png, "more pixels than the file holds");

  const int colourType = png_get_color_type(st->png, st->info);
  // Refused before any pixels are read, so the code below has only grey or RGB samples, with or
  // without alpha, to deal with.
  if (colourType == PNG_COLOR_TYPE_PALETTE) {
    png_destroy_read_struct(&st->png, &st->info, nullptr);
    return PngResult::Palette;
  }
  const int bitDepth = png_get_bit_depth(st->png, st->info);
  if (bitDepth == 16) png_set_strip_16(st->png);
  // Spreads small samples over the full range, one byte each: a 4-bit 15 becomes 255. With the
  // 16-bit strip above, the copy loop can count on one byte per channel.
  if (colourType == PNG_COLOR_TYPE_GRAY && bitDepth < 8) png_set_expand_gray_1_2_4_to_8(st->png);
  png_set_interlace_handling(st->png);
  // The transformations must be set before this call; the getters below then describe the
  // converted rows. A 16-bit RGBA row 100 pixels wide shrinks from 800 to 400 bytes.
  png_read_update_info(st->png, st->info);

  const int width = static_cast<int>(png_get_image_width(st->png, st->info));
  const int height = static_cast<int>(png_get_image_height(st->png, st->info));
  const int channels = png_get_channels(st->png, st->info);
  const size_t rowBytes = png_get_rowbytes(st->png, st->info);
  if (width <= 0 || height <= 0 || rowBytes < static_cast<size_t>(width) * channels)
    png_error(st->png, "bad size");
  // With both sides capped at 4096 and at most four bytes a pixel, this is at most 64 MiB. The row
  // pointers below point into the buffer, so it must not be resized after them.
  st->image.resize(rowBytes * static_cast<size_t>(height));
  st->rows.resize(static_cast<size_t>(height));
  for (int y = 0; y < height; ++y) st->rows[y] = st->image.data() + rowBytes * y;
  png_read_image(st->png, st->rows.data());
  // From here on only the decoder's own buffers are used, and no libpng call can jump back any
  // more.
  png_destroy_read_struct(&st->png, &st->info, nullptr);

  out.width = width;
  out.height = height;
  out.colourType = colourType;
  out.rgba.assign(static_cast<size_t>(width) * height * 4, 0);
  const bool hasAlpha = (colourType & PNG_COLOR_MASK_ALPHA) != 0;
  const bool grey = (colourType & PNG_COLOR_MASK_COLOR) == 0;
  // Textures keep the bottom row first.
  for (int r = 0; r < height; ++r) {
    // With three rows, output row 0 takes source row 2, row 1 takes row 1 and row 2 takes row 0.
    const uint8_t* src = st->rows[static_cast<size_t>(height - 1 - r)];
    uint8_t* dst = out.rgba.data() + static_cast<size_t>(r) * width * 4;
    for (int x = 0; x < width; ++x, src += channels, dst += 4) {
      if (grey) {
        dst[0] = dst[1] = dst[2] = src[0];
      } else {
        dst[0] = src[0];
        dst[1] = src[1];
        dst[2] = src[2];
      }
      // Alpha is the last channel: index 1 for grey with alpha, 3 for RGBA.
      dst[3] = hasAlpha ? src[channels - 1] : 255;
    }
  }
  return PngResult::Ok;
}

PngResult DecodePngFile(const std::string& path, TexturePixels& out) {
  const std::string real = platform::ResolvePath(path);
  FILE* f = std::fopen(real.c_str(), "rb");
  if (!f) return PngResult::Missing;
  // The whole file is gathered first, because DecodePng checks the claimed picture size against
  // the file's length.
  std::vector<uint8_t> bytes;
  uint8_t buf[65536];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.insert(bytes.end(), buf, buf + n);
  std::fclose(f);
  return DecodePng(bytes.data(), bytes.size(), out);
}

std::string WordsPicture(const std::string& name) {
  if (desktop::CurrentLanguage() == desktop::Language::Russian) return name;
  const size_t slash = name.find_last_of('\\');
  // Without a backslash, slash is npos and slash + 1 wraps to 0, so "Win.png" becomes
  // "en\Win.png".
  return name.substr(0, slash + 1) + "en\\" + name.substr(slash + 1);
}

bool LoadTexture(const std::string& name, uint32_t& texture) {
  LogWrite("Loading Texture " + name + ": ", false, true);
  bool result = false;
  // The length test keeps size() - 4 from wrapping on short names. The match is case-sensitive: a
  // name ending in ".PNG" is logged as an error and not opened.
  if (name.size() >= 4 && name.compare(name.size() - 4, 4, ".png") == 0)
    result = LoadPngTexture(name, texture);
  LogWrite(result ? "OK" : "ERROR", true, false);
  return result;
}

std::vector<std::string> RefusedPictures;

bool LoadPngTexture(const std::string& name, uint32_t& texture) {
  if (!platform::FileExists(name)) {
    platform::ReportMissingFile(name);
    RefusedPictures.push_back(name + ": missing");
    return false;
  }
  TexturePixels pixels;
  // A damaged file is refused like a missing one: the game goes on with an empty slot.
  switch (DecodePngFile(name, pixels)) {
    case PngResult::Ok: break;
    case PngResult::Palette:
      RefusedPictures.push_back(name + ": a palette picture, which the game does not take");
      return false;
    default:
      RefusedPictures.push_back(name + ": damaged, or wider or taller than " +
                                std::to_string(kMaxPngSide) + " pixels");
      return false;
  }
  // The casts lose nothing, since DecodePng lets no side exceed kMaxPngSide.
  texture = UploadTexture(static_cast<uint16_t>(pixels.width), static_cast<uint16_t>(pixels.height),
                          GL_RGBA, pixels.rgba.data(), TextureLevels::FirstOnly);
  RegisterTexture(texture);
  return true;
}

namespace {

bool PowerOfTwo(int n) {
  // n & (n - 1) clears the lowest set bit: 64 & 63 is 0, but 96 & 95 leaves 64.
  return n > 0 && (n & (n - 1)) == 0;
}

// The first level gluBuild2DMipmaps makes, uploaded alone into the bound texture. Sides that are
// powers of two already are taken as they are; other pictures go through a scratch chain, so
// that the scaling is the library's own to the last bit.
void UploadFirstLevel(uint16_t width, uint16_t height, uint32_t format, GLint components,
                      const void* pixels) {
  if (PowerOfTwo(width) && PowerOfTwo(height)) {
    glTexImage2D(GL_TEXTURE_2D, 0, components, width, height, 0, format, GL_UNSIGNED_BYTE, pixels);
    return;
  }
  // The caller's texture is remembered and bound again below, because the final upload goes into
  // whichever texture is bound.
  GLint bound = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  GLuint scratch = 0;
  glGenTextures(1, &scratch);
  glBindTexture(GL_TEXTURE_2D, scratch);
  gluBuild2DMipmaps(GL_TEXTURE_2D, components, width, height, format, GL_UNSIGNED_BYTE, pixels);
  // The sizes are asked for, not computed, since GLU chooses them: 100 goes up to 128, 80 goes
  // down to 64.
  GLint scaledWidth = 0, scaledHeight = 0;
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &scaledWidth);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &scaledHeight);
  const size_t channels = format == GL_RGBA ? 4 : 3;
  std::vector<uint8_t> scaled(static_cast<size_t>(scaledWidth) * scaledHeight * channels);
  GLint packAlignment = 4;
  glGetIntegerv(GL_PACK_ALIGNMENT, &packAlignment);
  // Rows are read back without padding to match the buffer. At an alignment of 4, an RGB row two
  // pixels wide would take 8 bytes instead of 6 and overrun it.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  if (!scaled.empty()) glGetTexImage(GL_TEXTURE_2D, 0, format, GL_UNSIGNED_BYTE, scaled.data());
  glPixelStorei(GL_PACK_ALIGNMENT, packAlignment);
  glDeleteTextures(1, &scratch);
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
  if (!scaled.empty())
    glTexImage2D(GL_TEXTURE_2D, 0, components, scaledWidth, scaledHeight, 0, format,
                 GL_UNSIGNED_BYTE, scaled.data());
}

}  // namespace

// Returns with the new texture still bound. It is not registered here, so a caller that wants
// ReleaseTextures to delete it must pass it to RegisterTexture.
uint32_t UploadTexture(uint16_t width, uint16_t height, uint32_t format, const void* pixels,
                       TextureLevels levels) {
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // GL's default minifying filter needs a full mipmap chain; without this line a FirstOnly texture
  // would be incomplete and not be drawn.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  // Rows arrive unpadded: an RGB row three pixels wide is 9 bytes, where the default alignment of
  // 4 would step 12.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  const GLint components = format == GL_RGBA ? GL_RGBA : 3;
  if (levels == TextureLevels::FirstOnly)
    UploadFirstLevel(width, height, format, components, pixels);
  else
    gluBuild2DMipmaps(GL_TEXTURE_2D, components, width, height, format, GL_UNSIGNED_BYTE, pixels);
  return texture;
}

void RegisterTexture(uint32_t texture) {
  TextureRegistry.push_back(texture);
}

// Must run while the GL context is still current; KillGameWindow therefore releases the resources
// before it deletes the context.
void ReleaseTextures() {
  for (uint32_t t : TextureRegistry) {
    const GLuint name = t;
    glDeleteTextures(1, &name);
  }
  // Emptied so that a second call does not delete names that GL may have handed out again.
  TextureRegistry.clear();
  ReleaseDrawingCaches();
}

}  // namespace frostmite
