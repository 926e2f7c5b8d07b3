/*
 * Computes where a picture lands in a box, then builds the box's surface around an already scaled
 * part. placement keeps the picture's proportions by comparing cross products in 64 bits and
 * rounding to the nearest pixel. framed_by_background then copies the part's rows into a
 * background-filled box at that placement.
 */
#include "picture/fit.h"

#include <algorithm>
#include <cstddef>

namespace quemira::picture {

Placement placement(std::int64_t picture_width, std::int64_t picture_height, int box_width,
                    int box_height, Fit fit) {
  const Placement whole_box{0, 0, box_width, box_height};
  if (fit == Fit::stretch || picture_width <= 0 || picture_height <= 0 || box_width <= 0 ||
      box_height <= 0)
    return whole_box;
  // The picture is relatively wider than the box when w / h > W / H; then the
  // width fills the box and the height follows, rounded to the nearest pixel.
  std::int64_t width = box_width, height = box_height;
  // For a 3x2 picture in a 100x100 box, 300 > 200, so the width is 100 and the height is
  // (2·100·2+3)/6 = 67, the nearest to 66.67. The top is then (100−67)/2 = 16, with the odd pixel
  // going below.
  if (picture_width * box_height > picture_height * box_width)
    height = (picture_height * box_width * 2 + picture_width) / (picture_width * 2);
  else
    width = (picture_width * box_height * 2 + picture_height) / (picture_height * 2);
  // Clamping keeps an extreme shape visible: a 10000x1 picture in a 100x100 box rounds to height 0
  // and is raised to 1.
  width = std::clamp<std::int64_t>(width, 1, box_width);
  height = std::clamp<std::int64_t>(height, 1, box_height);
  return {static_cast<int>((box_width - width) / 2), static_cast<int>((box_height - height) / 2),
          static_cast<int>(width), static_cast<int>(height)};
}

Surface framed_by_background(const Surface& part, const Placement& where, int box_width,
                             int box_height, Rgb background) {
  Surface box{box_width, box_height, {}};
  fill(box, background);
  const std::size_t part_row = static_cast<std::size_t>(where.width) * 3;
  const std::size_t box_row = static_cast<std::size_t>(box_width) * 3;
  // Rows of part are packed at three bytes a pixel with no gap, so row y starts at y × width × 3;
  // only the where rectangle of the filled box is overwritten.
  for (int y = 0; y < where.height; ++y)
    std::copy_n(
        part.rgb.begin() + static_cast<std::ptrdiff_t>(y * part_row), part_row,
        box.rgb.begin() + static_cast<std::ptrdiff_t>((where.top + y) * box_row + where.left * 3));
  return box;
}

}  // namespace quemira::picture
