#pragma once

#include "picture/pixels.h"

namespace quemira::picture {

// Orientations are numbered as EXIF numbers them (1 to 8, see
// decode::exif_orientation); anything else counts as 1, shown as stored.

// Orientations 5 to 8 store the picture on its side.
bool swaps_axes(int orientation);

// An empty surface for the picture as stored, sized so that turning it to the
// orientation fills a width x height box exactly: the picture is stretched
// into this first and then turned, so only box-sized pixels are ever turned.
Surface stored_surface(int orientation, int width, int height);

// Turns and mirrors the stored picture upright into the box. A stored surface
// whose size does not match the box leaves the box as it was.
void turn_upright(const Surface& stored, int orientation, Surface& box);

}  // namespace quemira::picture
