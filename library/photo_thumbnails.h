#pragma once

#include <optional>
#include <string>

#include "controls/pictures_prepared_aside.h"
#include "core/text.h"

namespace quemira::library {

// The desktop's thumbnail cache, where the thumbnails of the player's own
// photos are looked for and kept: its folder, holding "normal" and "large".
struct ThumbnailCache {
  std::string folder;
};

// The cache under the desktop's cache folder, or nothing without a home.
std::optional<ThumbnailCache> desktop_thumbnail_cache();

// A photo of the player's prepared for a box of that look: drawn from the
// smallest thumbnail in the cache that is the photo's (its URI, and the
// photo's modification time) and has the pixels the box shows; else decoded
// from its bytes, and its large thumbnail then kept in the cache for the
// next time, where the cache takes it. A GIF is decoded as it is, to play.
// The picture holds the photo's own bytes either way.
picture::PreparedPicture prepare_photo(const ThumbnailCache& cache, const core::Text& path,
                                       core::SharedBytes bytes, const controls::BoxLook& look);

// prepare_photo for the photo at that path, as a board fill takes it; no
// preparation of its own without a cache.
controls::Preparation photo_preparation(const std::optional<ThumbnailCache>& cache,
                                        const core::Text& path);

}  // namespace quemira::library
