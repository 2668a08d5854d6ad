// Png.cpp - PNG writing with libpng.
//
// libpng reports errors by longjmp, so the part that calls it keeps no C++
// object that needs destruction; the exception is raised after it returned.
#include "Png.h"

#include "SysUtils.h"

#include <png.h>

#include <cstdio>
#include <vector>

namespace {

// Writes Rows (Height rows of Width * 3 bytes); false when libpng failed.
bool WriteRows(std::FILE* File, int Width, int Height, png_bytep* Rows) {
  png_structp Png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!Png) return false;
  png_infop Info = png_create_info_struct(Png);
  if (!Info || setjmp(png_jmpbuf(Png))) {
    png_destroy_write_struct(&Png, &Info);
    return false;
  }
  png_init_io(Png, File);
  png_set_IHDR(Png, Info, png_uint_32(Width), png_uint_32(Height), 8, PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(Png, Info);
  png_write_image(Png, Rows);
  png_write_end(Png, nullptr);
  png_destroy_write_struct(&Png, &Info);
  return true;
}

} // namespace

void SavePng(const TSurface& Surface, const std::string& Path) {
  if (Surface.Width <= 0 || Surface.Height <= 0)
    throw EWriteError("Cannot write an empty picture to \"" + Path + "\"");
  std::vector<png_byte> Bytes(std::size_t(Surface.Width) * std::size_t(Surface.Height) * 3);
  std::vector<png_bytep> Rows(std::size_t(Surface.Height));
  for (std::size_t I = 0; I < Surface.Pixels.size(); ++I) {
    std::uint32_t P = Surface.Pixels[I];
    Bytes[I * 3] = png_byte(P >> 16);
    Bytes[I * 3 + 1] = png_byte(P >> 8);
    Bytes[I * 3 + 2] = png_byte(P);
  }
  for (std::size_t Y = 0; Y < Rows.size(); ++Y)
    Rows[Y] = Bytes.data() + Y * std::size_t(Surface.Width) * 3;

  std::FILE* File = std::fopen(Path.c_str(), "wb");
  if (!File) throw EFOpenError("Cannot create file \"" + Path + "\"");
  bool Written = WriteRows(File, Surface.Width, Surface.Height, Rows.data());
  bool Closed = std::fclose(File) == 0;
  if (!Written || !Closed) {
    std::remove(Path.c_str());
    throw EWriteError("Cannot write file \"" + Path + "\"");
  }
}
