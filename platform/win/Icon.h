// Icon.h - the Windows icon (.ico) format, as icon resources hold it: a
// directory of images, each a bitmap (BITMAPINFOHEADER with twice the
// height, palette, colour bits) followed by its transparency mask.
#pragma once

#include "Backend.h"

#include <cstdint>
#include <span>

// The largest image of an icon, its pixels 0xAARRGGBB: alpha 0 where the
// mask makes the pixel transparent, 0xFF elsewhere. Colour depths as the
// bitmaps' (1, 4, 8 and 24 bits); raises EReadError "Icon image is not
// valid" for anything malformed, cut short, compressed or of another kind.
TSurface ReadIcon(std::span<const std::uint8_t> Data);
