#pragma once

#include <cstdint>
#include <span>

#include "picture/no_image.h"
#include "picture/pixels.h"

namespace quemira::picture::decode {

// Where a decoder puts its pixels, one row at a time, so that no decoder needs
// the whole picture in memory: four bytes a pixel (red, green, blue, straight
// alpha), width x 4 bytes a row.
class RowSink {
 public:
  virtual ~RowSink() = default;

  // Once, before any row. The rows then come top to bottom, or bottom to top
  // when bottom_up. False refuses the picture, as one it has no memory for,
  // and the decoder gives up.
  virtual bool begin(int width, int height, bool bottom_up) = 0;
  // The next row.
  virtual void row(std::span<const std::uint8_t> rgba) = 0;
  // The next row of an opaque picture whose pixels are stored as three bytes,
  // blue, green, red, as BMP keeps them: taken straight from the file, with
  // no pass to turn them into four bytes first.
  virtual void bgr_row(std::span<const std::uint8_t> bgr) = 0;
  // The next row, opaque black except for the pixels in rgba, which start at
  // column left. Run-length codes leave most of a row at that; handing over
  // only what they drew keeps a few bytes of codes from costing whole rows.
  virtual void row_on_black(std::int64_t left, std::span<const std::uint8_t> rgba) = 0;
  // The next `count` rows, opaque black all over.
  virtual void black_rows(std::int64_t count) = 0;
};

// No row is wider than this, so that no decoder's row buffer passes 4 MiB.
inline constexpr std::int64_t max_row_pixels = std::int64_t{1} << 20;

// Begins the sink unless the picture has no pixels or is past the pixel cap
// or the row width cap, which every decoder applies before it allocates
// anything for a row.
inline Decoded begin_rows(RowSink& sink, std::int64_t width, std::int64_t height, bool bottom_up) {
  if (width <= 0 || height <= 0) return NoImage::corrupt;
  if (!rgba_size(width, height) || width > max_row_pixels) return NoImage::too_large;
  if (!sink.begin(static_cast<int>(width), static_cast<int>(height), bottom_up))
    return NoImage::too_large;
  return Decoded::whole();
}

}  // namespace quemira::picture::decode
