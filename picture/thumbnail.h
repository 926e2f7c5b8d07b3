#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/byte_data.h"
#include "picture/fit.h"
#include "picture/pixels.h"

namespace quemira::picture {

// The longest side of a thumbnail of each size that the desktop's thumbnail
// cache keeps.
inline constexpr int normal_thumbnail_side = 128;
inline constexpr int large_thumbnail_side = 256;

// What a thumbnail PNG says of itself: its size, and the URI and the
// modification time (whole seconds, as written) of the picture it shows.
struct ThumbnailFacts {
  int width = 0;
  int height = 0;
  std::string uri;
  std::string modification_time;
};

// Read from the PNG's header and its uncompressed text chunks, no pixel
// decoded; nothing when the bytes are no PNG or lack either key.
std::optional<ThumbnailFacts> thumbnail_facts(std::span<const std::uint8_t> png);

// The surface as a PNG bearing the keys by which the cache knows whose
// thumbnail it is and whether it is still the picture's; empty when libpng
// could not make it.
core::ByteData thumbnail_png(const Surface& surface, std::string_view uri,
                             std::int64_t modification_time);

// Whether a thumbnail of that size has at least the pixels, each way, that
// the picture takes in a box of that size.
bool thumbnail_covers(int thumbnail_width, int thumbnail_height, int box_width, int box_height,
                      Fit fit);

}  // namespace quemira::picture
