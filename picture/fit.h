#pragma once

#include <cstdint>

#include "picture/pixels.h"

namespace quemira::picture {

// How a picture takes its box: stretched over all of it, or whole in its own
// proportions, as large as fits, centred on the box's background.
enum class Fit { stretch, whole };

// A rectangle of a box's surface.
struct Placement {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  bool operator==(const Placement&) const = default;
};

// Where a picture of picture_width x picture_height lands in a box of
// box_width x box_height: the whole box when stretched; else the largest
// rectangle of the picture's proportions that fits, rounded to whole pixels,
// never thinner than one, centred (an odd pixel left over goes right or
// below). Sides that are not positive give the whole box.
Placement placement(std::int64_t picture_width, std::int64_t picture_height, int box_width,
                    int box_height, Fit fit);

// The box's surface of box_width x box_height: the background with `part`
// laid at `where`, which must lie inside the box and match the part's size.
Surface framed_by_background(const Surface& part, const Placement& where, int box_width,
                             int box_height, Rgb background);

}  // namespace quemira::picture
