#include "picture/orientation.h"

#include <algorithm>
#include <cstddef>

namespace quemira::picture {

namespace {

struct Position {
  int x;
  int y;
};

// Where the stored pixel (x, y) of a width x height picture shows, following
// the meaning EXIF gives each orientation: which side of the picture the
// stored row 0 and column 0 belong on.
Position upright_position(int orientation, int x, int y, int width, int height) {
  switch (orientation) {
    case 2:  // mirrored left to right
      return {width - 1 - x, y};
    case 3:  // half turn
      return {width - 1 - x, height - 1 - y};
    case 4:  // mirrored top to bottom
      return {x, height - 1 - y};
    case 5:  // mirrored along the diagonal from the top left
      return {y, x};
    case 6:  // stored a quarter turn anticlockwise, so turned clockwise
      return {height - 1 - y, x};
    case 7:  // mirrored along the diagonal from the top right
      return {height - 1 - y, width - 1 - x};
    case 8:  // stored a quarter turn clockwise, so turned anticlockwise
      return {y, width - 1 - x};
    default:
      return {x, y};
  }
}

std::size_t pixel_count(const Surface& surface) {
  return static_cast<std::size_t>(surface.width) * static_cast<std::size_t>(surface.height);
}

}  // namespace

bool swaps_axes(int orientation) { return orientation >= 5 && orientation <= 8; }

Surface stored_surface(int orientation, int width, int height) {
  if (swaps_axes(orientation)) return {height, width, {}};
  return {width, height, {}};
}

void turn_upright(const Surface& stored, int orientation, Surface& box) {
  const Surface expected = stored_surface(orientation, box.width, box.height);
  if (stored.width != expected.width || stored.height != expected.height ||
      stored.rgb.size() != pixel_count(stored) * 3)
    return;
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
