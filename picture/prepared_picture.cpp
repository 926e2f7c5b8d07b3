#include "picture/prepared_picture.h"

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

// The stretched picture at the box's size, upright: the picture is stretched
// as stored into the box turned back, then turned upright at box size.
OrNoImage<Surface> still_picture(decode::Format format, decode::Bytes data, int width, int height,
                                 Rgb background, Resampling resampling, Fit fit) {
  const Orientation orientation = decode::exif_orientation(format, data);
  Surface stored = stored_surface(orientation, width, height);
  StretchSink sink(background, resampling, stored, fit);
  const Decoded decoded = decode_still(format, data, stored.width, stored.height, sink);
  if (!decoded) return decoded.reason();
  // The decoder said whole, so every row has come.
  if (!sink.finish()) return NoImage::corrupt;
  Surface upright{width, height, {}};
  turn_upright(stored, orientation, upright);
  return upright;
}

}  // namespace

// The surface shows the background until the picture has come whole: a
// picture cut short shows nothing of itself.
PreparedPicture prepare_picture(core::SharedBytes bytes, int width, int height, Rgb background,
                                Resampling resampling, Fit fit) {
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
    auto still = still_picture(format, data, width, height, background, resampling, fit);
    if (still)
      prepared.still = std::move(*still);
    else
      prepared.no_image = still.reason();
  } catch (const std::bad_alloc&) {
    prepared.still.reset();
    prepared.animation.reset();
    prepared.no_image = NoImage::too_large;
  }
  return prepared;
}

}  // namespace quemira::picture
