#pragma once

// The stretch written the slow way, straight from its definitions: every
// destination pixel sums its source pixels with integer weights. Tests hold
// the streaming stretch to it exactly.

#include <cstdint>
#include <utility>
#include <vector>

#include "picture/stretch.h"

namespace quemira::picture::reference {

struct Taps {
  std::vector<std::vector<std::pair<std::int64_t, std::int64_t>>> sources;  // per destination
  std::int64_t total = 1;
};

// Plain: the source pixel under each destination pixel's left or top edge.
// Smooth, shrinking: each source pixel weighs what it overlaps, in units of
// 1/destination. Smooth, growing: the two nearest source centres, in units
// of 1/(2 x destination), the edge pixel repeating beyond the outer centres.
inline Taps taps(std::int64_t source, std::int64_t destination, Resampling resampling) {
  Taps taps;
  taps.sources.resize(static_cast<std::size_t>(destination));
  for (std::int64_t d = 0; d < destination; ++d) {
    auto& out = taps.sources[static_cast<std::size_t>(d)];
    if (resampling == Resampling::plain || source == destination) {
      out.push_back({d * source / destination, 1});
    } else if (destination < source) {
      taps.total = source;
      for (std::int64_t s = 0; s < source; ++s) {
        const std::int64_t overlap = std::min((d + 1) * source, (s + 1) * destination) -
                                     std::max(d * source, s * destination);
        if (overlap > 0) out.push_back({s, overlap});
      }
    } else {
      const std::int64_t step = 2 * destination;
      taps.total = step;
      const std::int64_t position = (2 * d + 1) * source - destination;
      if (position <= 0) {
        out.push_back({0, step});
      } else if (position / step >= source - 1) {
        out.push_back({source - 1, step});
      } else {
        out.push_back({position / step, step - position % step});
        out.push_back({position / step + 1, position % step});
      }
    }
  }
  return taps;
}

inline std::vector<std::uint8_t> stretch(const Bitmap& image, Rgb background, Resampling resampling,
                                         int width, int height) {
  const Taps columns = taps(image.width, width, resampling);
  const Taps rows = taps(image.height, height, resampling);
  const std::int64_t total = columns.total * rows.total;
  const std::uint8_t channels[3] = {background.red, background.green, background.blue};
  std::vector<std::uint8_t> rgb;
  for (const auto& row_taps : rows.sources) {
    for (const auto& column_taps : columns.sources) {
      for (int c = 0; c < 3; ++c) {
        std::int64_t sum = 0;
        for (const auto& [y, wy] : row_taps) {
          for (const auto& [x, wx] : column_taps) {
            const std::uint8_t* p = &image.rgba[(static_cast<std::size_t>(y) * image.width +
                                                 static_cast<std::size_t>(x)) *
                                                4];
            sum += wy * wx * blend(p[c], p[3], channels[c]);
          }
        }
        rgb.push_back(static_cast<std::uint8_t>((sum + total / 2) / total));
      }
    }
  }
  return rgb;
}

}  // namespace quemira::picture::reference
