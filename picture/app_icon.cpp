/*
 * Draws the icon analytically: each pixel centre is mapped onto a 32-unit grid, every shape yields
 * a coverage from 0 to 1, and colours are blended over a vertical gradient in drawing order with
 * mix. The outer rounded square only sets alpha, so whatever lies outside it is drawn but
 * transparent.
 */
#include "picture/app_icon.h"

#include <algorithm>
#include <cmath>

namespace quemira::picture {

namespace {

struct Colour {
  double r, g, b;
};

// Coverage of a rounded square of half-width `half` and corner `radius`
// centred at (cx, cy), for the pixel centre (x, y): 1 inside, 0 outside,
// a soft edge one pixel (`pixel` units) wide between, so that large sizes
// stay as sharp as small ones.
double rounded_square(double x, double y, double cx, double cy, double half, double radius,
                      double pixel) {
  // dx and dy measure how far the point lies beyond the straight part of each edge; their
  // hypotenuse less the radius is the distance outside the rounded outline.
  const double dx = std::max(std::abs(x - cx) - (half - radius), 0.0);
  const double dy = std::max(std::abs(y - cy) - (half - radius), 0.0);
  const double outside = std::hypot(dx, dy) - radius;
  // A pixel centre on the outline gets 0.5, one half a pixel beyond it gets 0.
  return std::clamp(0.5 - outside / pixel, 0.0, 1.0);
}

double disc(double x, double y, double cx, double cy, double radius, double pixel) {
  return std::clamp(0.5 + (radius - std::hypot(x - cx, y - cy)) / pixel, 0.0, 1.0);
}

Colour mix(Colour under, Colour over, double coverage) {
  return {under.r + (over.r - under.r) * coverage, under.g + (over.g - under.g) * coverage,
          under.b + (over.b - under.b) * coverage};
}

}  // namespace

std::vector<std::uint8_t> app_icon_pixels(int size) {
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(size) * size * 4);
  // At size 64, s is 2 and one pixel is half a unit, so the soft edges are half a unit wide.
  const double s = size / 32.0;  // drawn on a 32-unit grid
  const double pixel = 1 / s;
  const Colour white{250, 250, 250}, gold{255, 190, 40}, red{225, 60, 60}, green{40, 170, 90},
      violet{130, 80, 200}, navy{30, 40, 90};
  const double tile_centres[] = {10.5, 21.5};
  for (int py = 0; py < size; ++py) {
    for (int px = 0; px < size; ++px) {
      const double x = (px + 0.5) / s, y = (py + 0.5) / s;
      const double body = rounded_square(x, y, 16, 16, 15.5, 5, pixel);
      // Runs from (40, 110, 220) at the top to (80, 170, 220) at the bottom.
      Colour c{40 + 40 * y / 32, 110 + 60 * y / 32, 220};
      for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < 2; ++column) {
          const double cx = tile_centres[column], cy = tile_centres[row];
          const bool picked = row == 1 && column == 1;
          c = mix(c, picked ? gold : white, rounded_square(x, y, cx, cy, 4.8, 1.5, pixel));
          const Colour motif = picked ? navy : row == 0 ? (column == 0 ? red : green) : violet;
          // The picked tile's mark is a ring, the larger disc less the smaller; the other tiles
          // get a solid disc.
          const double mark = picked
                                  ? disc(x, y, cx, cy, 2.6, pixel) - disc(x, y, cx, cy, 1.3, pixel)
                                  : disc(x, y, cx, cy, 2.4, pixel);
          c = mix(c, motif, std::clamp(mark, 0.0, 1.0));
        }
      }
      std::uint8_t* p = &pixels[(static_cast<std::size_t>(py) * size + px) * 4];
      // mix keeps each channel between its two inputs, all within 0 to 255, so these casts
      // truncate without wrapping.
      p[0] = static_cast<std::uint8_t>(c.r);
      p[1] = static_cast<std::uint8_t>(c.g);
      p[2] = static_cast<std::uint8_t>(c.b);
      p[3] = static_cast<std::uint8_t>(std::lround(body * 255));
    }
  }
  return pixels;
}

}  // namespace quemira::picture
