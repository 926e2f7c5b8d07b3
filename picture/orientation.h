#pragma once

#include "picture/pixels.h"

namespace quemira::picture {

// How a picture's stored pixels are to be turned to show upright, numbered as
// EXIF numbers them: which side of the picture the stored row 0 and column 0
// belong on.
enum class Orientation {
  as_stored = 1,
  mirrored_left_to_right = 2,
  half_turn = 3,
  mirrored_top_to_bottom = 4,
  mirrored_along_leading_diagonal = 5,   // the diagonal from the top left
  turn_clockwise = 6,                    // stored a quarter turn anticlockwise
  mirrored_along_trailing_diagonal = 7,  // the diagonal from the top right
  turn_anticlockwise = 8,                // stored a quarter turn clockwise
};

// The orientations that store the picture on its side.
bool swaps_axes(Orientation orientation);

// An empty surface for the picture as stored, sized so that turning it to the
// orientation fills a width x height box exactly: the picture is stretched
// into this first and then turned, so only box-sized pixels are ever turned.
Surface stored_surface(Orientation orientation, int width, int height);

// Turns and mirrors the stored picture upright into the box. A stored surface
// whose size does not match the box leaves the box as it was.
void turn_upright(const Surface& stored, Orientation orientation, Surface& box);

}  // namespace quemira::picture
