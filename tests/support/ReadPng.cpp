/*
 * Decodes a file through libpng's simplified API into 8-bit RGB, then packs each three bytes into
 * one pixel: 255, 128, 0 becomes 0xFF8000.
 */
#include "ReadPng.h"

#include <png.h>

#include <vector>

TSurface ReadPng(const std::string& Path) {
  png_image Image{};
  Image.version = PNG_IMAGE_VERSION;
  TSurface S;
  if (!png_image_begin_read_from_file(&Image, Path.c_str())) return S;
  // Comes before PNG_IMAGE_SIZE, which depends on it.
  Image.format = PNG_FORMAT_RGB;
  std::vector<png_byte> Bytes(PNG_IMAGE_SIZE(Image));
  if (!png_image_finish_read(&Image, nullptr, Bytes.data(), 0, nullptr)) return S;
  S.Resize(int(Image.width), int(Image.height));
  for (std::size_t I = 0; I < S.Pixels.size(); ++I)
    S.Pixels[I] =
        std::uint32_t(Bytes[I * 3]) << 16 | std::uint32_t(Bytes[I * 3 + 1]) << 8 | Bytes[I * 3 + 2];
  return S;
}
