/*
 * Sets every pixel of a buffer to one colour, with alpha 255 where pixels have four bytes;
 * trailing bytes too few for a whole pixel stay as they were.
 */
#include "picture/pixels.h"

#include <algorithm>
#include <array>

namespace quemira::picture {

namespace {

template <std::size_t channels>
void fill_pixels(std::vector<std::uint8_t>& bytes, Rgb colour) {
  const std::array<std::uint8_t, 4> pixel{colour.red, colour.green, colour.blue, 255};
  for (std::size_t i = 0; i + channels <= bytes.size(); i += channels)
    std::copy_n(pixel.begin(), channels, bytes.begin() + static_cast<std::ptrdiff_t>(i));
}

}  // namespace

void fill(Surface& surface, Rgb colour) {
  surface.rgb.resize(static_cast<std::size_t>(surface.width) * surface.height * 3);
  fill_pixels<3>(surface.rgb, colour);
}

// Unlike the Surface fill, this keeps the bitmap's byte count, so an empty rgba stays empty.
void fill(Bitmap& bitmap, Rgb colour) { fill_pixels<4>(bitmap.rgba, colour); }

}  // namespace quemira::picture
