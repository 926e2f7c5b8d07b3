#include "picture/prepared_picture.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <utility>

#include "picture/decode/decoders.h"
#include "picture/decode/exif.h"
#include "picture/orientation.h"

namespace quemira::picture {

namespace {

// Every still format hands its rows straight to the stretch, so only the
// box-sized result is ever made; JPEG even decodes to about the box's size.
Decoded decode_still(decode::Format format, decode::Bytes bytes, int box_width, int box_height,
                     decode::RowSink& sink) {
  using decode::Format;
  switch (format) {
    case Format::bmp:
      return decode::decode_bmp(bytes, sink);
    case Format::jpeg:
      return decode::decode_jpeg(bytes, box_width, box_height, sink);
    case Format::png:
      return decode::decode_png(bytes, sink);
    case Format::icon:
    case Format::cursor:
      return decode::decode_icon(bytes, sink);
    case Format::pcx:
      return decode::decode_pcx(bytes, sink);
    case Format::gif:
    case Format::none:
      return NoImage::unsupported;
  }
  return NoImage::unsupported;
}

// Hands every row to the box's sink and to a thumbnail's: the picture in
// its own proportions, no side longer than `side`, sized once the decoder
// tells the picture's size. A thumbnail that cannot be made leaves the box's
// picture as it is.
class ThumbnailTee final : public decode::RowSink {
 public:
  ThumbnailTee(decode::RowSink& box, Rgb background, int side)
      : box_(box), background_(background), side_(side) {}

  bool begin(int width, int height, bool bottom_up) override {
    if (!box_.begin(width, height, bottom_up)) return false;
    const double scale = std::min(1.0, static_cast<double>(side_) / std::max(width, height));
    stored_ = Surface{std::max(1, static_cast<int>(std::lround(width * scale))),
                      std::max(1, static_cast<int>(std::lround(height * scale))),
                      {}};
    thumbnail_.emplace(background_, Resampling::smooth, stored_);
    if (!thumbnail_->begin(width, height, bottom_up)) thumbnail_.reset();
    return true;
  }
  void row(std::span<const std::uint8_t> rgba) override {
    box_.row(rgba);
    if (thumbnail_) thumbnail_->row(rgba);
  }
  void bgr_row(std::span<const std::uint8_t> bgr) override {
    box_.bgr_row(bgr);
    if (thumbnail_) thumbnail_->bgr_row(bgr);
  }
  void row_on_black(std::int64_t left, std::span<const std::uint8_t> rgba) override {
    box_.row_on_black(left, rgba);
    if (thumbnail_) thumbnail_->row_on_black(left, rgba);
  }
  void black_rows(std::int64_t count) override {
    box_.black_rows(count);
    if (thumbnail_) thumbnail_->black_rows(count);
  }

  // The thumbnail upright, once every row has come.
  std::optional<Surface> finish(Orientation orientation) {
    if (!thumbnail_ || !thumbnail_->finish()) return std::nullopt;
    Surface upright = swaps_axes(orientation) ? Surface{stored_.height, stored_.width, {}}
                                              : Surface{stored_.width, stored_.height, {}};
    turn_upright(stored_, orientation, upright);
    return upright;
  }

 private:
  decode::RowSink& box_;
  Rgb background_;
  int side_;
  Surface stored_;
  std::optional<StretchSink> thumbnail_;
};

// The stretched picture at the box's size, upright: the picture is stretched
// as stored into the box turned back, then turned upright at box size. With
// a thumbnail side, the same rows make the thumbnail too, decoded large
// enough for both.
OrNoImage<Surface> still_picture(decode::Format format, decode::Bytes data, int width, int height,
                                 Rgb background, Resampling resampling, Fit fit, int thumbnail_side,
                                 std::optional<Surface>& thumbnail) {
  const Orientation orientation = decode::exif_orientation(format, data);
  Surface stored = stored_surface(orientation, width, height);
  StretchSink sink(background, resampling, stored, fit);
  std::optional<ThumbnailTee> tee;
  if (thumbnail_side > 0) tee.emplace(sink, background, thumbnail_side);
  decode::RowSink& rows = tee ? static_cast<decode::RowSink&>(*tee) : sink;
  const Decoded decoded = decode_still(format, data, std::max(stored.width, thumbnail_side),
                                       std::max(stored.height, thumbnail_side), rows);
  if (!decoded) return decoded.reason();
  // The decoder said whole, so every row has come.
  if (!sink.finish()) return NoImage::corrupt;
  if (tee) thumbnail = tee->finish(orientation);
  Surface upright{width, height, {}};
  turn_upright(stored, orientation, upright);
  return upright;
}

PreparedPicture prepare(core::SharedBytes bytes, int width, int height, Rgb background,
                        Resampling resampling, Fit fit, int thumbnail_side,
                        std::optional<Surface>& thumbnail) {
  PreparedPicture prepared{std::move(bytes), std::nullopt, std::nullopt, std::nullopt};
  const core::ByteData& data = prepared.bytes.bytes();
  const decode::Format format = decode::recognise(data);
  if (format == decode::Format::none) {
    prepared.no_image = NoImage::unsupported;
    return prepared;
  }
  try {
    if (format == decode::Format::gif) {
      auto animation = decode_gif_animation(data, width, height, background, resampling, fit);
      if (animation)
        prepared.animation = std::move(*animation);
      else
        prepared.no_image = animation.reason();
      return prepared;
    }
    auto still = still_picture(format, data, width, height, background, resampling, fit,
                               thumbnail_side, thumbnail);
    if (still)
      prepared.still = std::move(*still);
    else
      prepared.no_image = still.reason();
  } catch (const std::bad_alloc&) {
    prepared.still.reset();
    prepared.animation.reset();
    prepared.no_image = NoImage::too_large;
    thumbnail.reset();
  }
  return prepared;
}

}  // namespace

// The surface shows the background until the picture has come whole: a
// picture cut short shows nothing of itself.
PreparedPicture prepare_picture(core::SharedBytes bytes, int width, int height, Rgb background,
                                Resampling resampling, Fit fit) {
  std::optional<Surface> no_thumbnail;
  return prepare(std::move(bytes), width, height, background, resampling, fit, 0, no_thumbnail);
}

PreparedWithThumbnail prepare_picture_and_thumbnail(core::SharedBytes bytes, int width, int height,
                                                    Rgb background, Resampling resampling, Fit fit,
                                                    int thumbnail_side) {
  PreparedWithThumbnail result;
  result.prepared = prepare(std::move(bytes), width, height, background, resampling, fit,
                            thumbnail_side, result.thumbnail);
  return result;
}

}  // namespace quemira::picture
