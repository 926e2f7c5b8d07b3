/*
 * Turns a picture stored in one of the EXIF orientations upright into a box. stored_surface gives
 * the stored size, with width and height swapped for the four side-on orientations. turn_upright
 * then copies each stored RGB pixel to the box position that upright_position maps it to.
 */
#include "picture/orientation.h"

#include <algorithm>
#include <cstddef>

namespace quemira::picture {

namespace {

struct Position {
  int x;
  int y;
};

// Where the stored pixel (x, y) of a width x height picture shows.
Position upright_position(Orientation orientation, int x, int y, int width, int height) {
  switch (orientation) {
    case Orientation::as_stored:
      return {x, y};
    case Orientation::mirrored_left_to_right:
      return {width - 1 - x, y};
    case Orientation::half_turn:
      return {width - 1 - x, height - 1 - y};
    case Orientation::mirrored_top_to_bottom:
      return {x, height - 1 - y};
    case Orientation::mirrored_along_leading_diagonal:
      return {y, x};
    // For a stored picture 2 wide and 3 high, pixel (0, 0) goes to (3 - 1 - 0, 0) = (2, 0), the
    // top right of the 3-wide upright box, so stored row 0 becomes the rightmost column.
    case Orientation::turn_clockwise:
      return {height - 1 - y, x};
    case Orientation::mirrored_along_trailing_diagonal:
      return {height - 1 - y, width - 1 - x};
    case Orientation::turn_anticlockwise:
      return {y, width - 1 - x};
  }
  return {x, y};
}

std::size_t pixel_count(const Surface& surface) {
  return static_cast<std::size_t>(surface.width) * static_cast<std::size_t>(surface.height);
}

}  // namespace

bool swaps_axes(Orientation orientation) {
  switch (orientation) {
    case Orientation::mirrored_along_leading_diagonal:
    case Orientation::turn_clockwise:
    case Orientation::mirrored_along_trailing_diagonal:
    case Orientation::turn_anticlockwise:
      return true;
    default:
      return false;
  }
}

Surface stored_surface(Orientation orientation, int width, int height) {
  if (swaps_axes(orientation)) return {height, width, {}};
  return {width, height, {}};
}

void turn_upright(const Surface& stored, Orientation orientation, Surface& box) {
  // Every stored pixel lands inside the box only when the stored size is the box turned back and
  // the data are complete, so any mismatch returns before anything is written.
  const Surface expected = stored_surface(orientation, box.width, box.height);
  if (stored.width != expected.width || stored.height != expected.height ||
      stored.rgb.size() != pixel_count(stored) * 3)
    return;
  // Resizing lets a box passed in with no pixels be filled; the mapping is one to one, so each box
  // pixel is written exactly once.
  box.rgb.resize(pixel_count(box) * 3);
  auto from = stored.rgb.begin();
  for (int y = 0; y < stored.height; ++y) {
    for (int x = 0; x < stored.width; ++x, from += 3) {
      const Position to = upright_position(orientation, x, y, stored.width, stored.height);
      const std::size_t offset = (static_cast<std::size_t>(to.y) * box.width + to.x) * 3;
      std::copy(from, from + 3, box.rgb.begin() + static_cast<std::ptrdiff_t>(offset));
    }
  }
}

}  // namespace quemira::picture
