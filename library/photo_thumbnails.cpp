/*
 * Prepares the player's photos for a board box, drawing them from a matching thumbnail in the
 * desktop cache instead of decoding the full file where it can. A thumbnail is used only when its
 * recorded URI and modification time match the photo's and its size covers the box. Otherwise the
 * photo is decoded, and unless a current large thumbnail already exists, a large one is made
 * alongside and written back. photo_preparation wraps this as a per-path callback for board fills.
 */
#include "library/photo_thumbnails.h"

#include <cstdint>
#include <string>
#include <utility>

#include "core/encoding.h"
#include "core/thumbnail_cache.h"
#include "picture/decode/decoders.h"
#include "picture/thumbnail.h"

namespace quemira::library {

namespace {

// Far more than a thumbnail of 256 pixels needs: anything larger is no
// thumbnail worth reading.
constexpr std::size_t most_thumbnail_bytes = std::size_t{4} << 20;

struct CacheSize {
  const char* folder;
  int side;
};
// Smallest first: the first that covers the box is the cheapest to draw.
constexpr CacheSize cache_sizes[] = {{"normal", picture::normal_thumbnail_side},
                                     {"large", picture::large_thumbnail_side}};

}  // namespace

std::optional<ThumbnailCache> desktop_thumbnail_cache() {
  const std::optional<std::string> folder = core::thumbnail_cache_folder();
  if (!folder) return std::nullopt;
  return ThumbnailCache{*folder};
}

picture::PreparedPicture prepare_photo(const ThumbnailCache& cache, const core::Text& path,
                                       core::SharedBytes bytes, const controls::BoxLook& look) {
  // Deferred so the full decode runs only on the paths that need it; it captures bytes by
  // reference, so it is called only while bytes still holds the photo.
  const auto decoded = [&] {
    return picture::prepare_picture(std::move(bytes), look.width, look.height, look.background,
                                    look.resampling, look.fit);
  };
  const std::string on_disk = core::utf8_from_text(path);
  const std::optional<std::int64_t> modified = core::modification_time(on_disk);
  // Without a modification time no thumbnail can be matched or written; a GIF bypasses the cache
  // so it is decoded as it is, to play.
  if (!modified || picture::decode::recognise(bytes.bytes()) == picture::decode::Format::gif)
    return decoded();
  const std::string uri = core::file_uri(on_disk);
  const std::string modified_text = std::to_string(*modified);

  bool large_is_current = false;
  for (const CacheSize& size : cache_sizes) {
    const std::optional<core::ByteData> thumbnail = core::read_small_file(
        core::thumbnail_path(cache.folder, size.folder, uri), most_thumbnail_bytes);
    if (!thumbnail) continue;
    const std::optional<picture::ThumbnailFacts> facts = picture::thumbnail_facts(*thumbnail);
    if (!facts || facts->uri != uri || facts->modification_time != modified_text) continue;
    // Set before the coverage check: a current large thumbnail that is too small for this box
    // still means nothing new needs writing.
    if (size.side == picture::large_thumbnail_side) large_is_current = true;
    if (!picture::thumbnail_covers(facts->width, facts->height, look.width, look.height, look.fit))
      continue;
    picture::PreparedPicture drawn =
        picture::prepare_picture(core::ByteData(*thumbnail), look.width, look.height,
                                 look.background, look.resampling, look.fit);
    if (!drawn.still) {
      // Its keys are right but its pixels are not: made again below.
      if (size.side == picture::large_thumbnail_side) large_is_current = false;
      continue;
    }
    drawn.bytes = std::move(bytes);
    return drawn;
  }
  // A current large thumbnail exists but cannot serve this box, so the photo is decoded and the
  // cache is left as it is.
  if (large_is_current) return decoded();

  picture::PreparedWithThumbnail made = picture::prepare_picture_and_thumbnail(
      std::move(bytes), look.width, look.height, look.background, look.resampling, look.fit,
      picture::large_thumbnail_side);
  if (made.thumbnail) {
    const core::ByteData png = picture::thumbnail_png(*made.thumbnail, uri, *modified);
    // A cache that cannot be written only means decoding again next time.
    if (!png.empty())
      core::write_private_file(core::thumbnail_path(cache.folder, "large", uri), png);
  }
  return std::move(made.prepared);
}

controls::Preparation photo_preparation(const std::optional<ThumbnailCache>& cache,
                                        const core::Text& path) {
  if (!cache) return nullptr;
  // The cache and path are copied into the callback so it can run after this call returns.
  return [cache = *cache, path](core::SharedBytes bytes, const controls::BoxLook& look) {
    return prepare_photo(cache, path, std::move(bytes), look);
  };
}

}  // namespace quemira::library
