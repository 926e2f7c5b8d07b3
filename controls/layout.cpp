#include "controls/layout.h"

#include <algorithm>
#include <cmath>

namespace quemira::controls {

namespace {

int edge(int at, double s) { return static_cast<int>(std::lround(at * s)); }

}  // namespace

int scaled(int length, double s) { return std::max(1, edge(length, s)); }

Rect scaled(const Rect& place, double s) {
  const int left = edge(place.x, s), top = edge(place.y, s);
  return {left, top, edge(place.x + place.w, s) - left, edge(place.y + place.h, s) - top};
}

}  // namespace quemira::controls
