#include "ui/picture_box.h"

#include <new>
#include <optional>

#include "ui/decode/decoders.h"
#include "ui/decode/exif.h"
#include "ui/orientation.h"
#include "ui/stretch.h"

namespace quemira::ui {

namespace {

// JPEG decodes straight to about the box's size; every other format decodes
// whole and is stretched down afterwards.
std::optional<decode::Bitmap> decode_still(decode::Format format, decode::Bytes bytes,
                                           const Surface& surface) {
  using decode::Format;
  switch (format) {
    case Format::bmp:
      return decode::decode_bmp(bytes);
    case Format::jpeg:
      return decode::decode_jpeg(bytes, surface.width, surface.height);
    case Format::png:
      return decode::decode_png(bytes);
    case Format::icon:
    case Format::cursor:
      return decode::decode_icon(bytes);
    case Format::pcx:
      return decode::decode_pcx(bytes);
    case Format::gif:
    case Format::none:
      return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace

PictureBox::PictureBox(int inner_width, int inner_height, Rgb background, bool visible)
    : Control(visible), background_(background), surface_{inner_width, inner_height, {}} {
  fill_background();
}

void PictureBox::set_picture(const core::ByteData& data) {
  player_.reset();
  animation_.reset();
  try {
    picture_ = data;
  } catch (const std::bad_alloc&) {
    picture_ = core::ByteData();
  }
  fill_background();
  if (!picture_.empty()) show_picture();
  changed();
}

// A one-frame animation has nothing to play.
const Surface& PictureBox::paint() {
  if (!animation_) return surface_;
  if (!player_ && animation_->frames.size() > 1) {
    player_ = std::make_unique<FramePlayer>(animation_->ends, [this] { changed(); });
  }
  return animation_->frames[player_ ? player_->frame() : 0];
}

// Only the box-sized result is kept: the decoded pixels go as soon as they
// have been stretched.
void PictureBox::show_picture() {
  const decode::Format format = decode::recognise(picture_);
  try {
    if (format == decode::Format::gif) {
      animation_ = decode_gif_animation(picture_, surface_.width, surface_.height, background_,
                                        resampling());
      return;
    }
    // The picture is stretched as stored into the box turned back, then turned
    // upright at box size.
    const int orientation = decode::exif_orientation(format, picture_);
    Surface stored = stored_surface(orientation, surface_.width, surface_.height);
    const auto image = decode_still(format, picture_, stored);
    if (!image) return;
    stretch(*image, background_, resampling(), stored);
    turn_upright(stored, orientation, surface_);
  } catch (const std::bad_alloc&) {
    animation_.reset();
    fill_background();
  }
}

void PictureBox::fill_background() {
  surface_.rgb.resize(static_cast<std::size_t>(surface_.width) * surface_.height * 3);
  for (std::size_t i = 0; i < surface_.rgb.size(); i += 3) {
    surface_.rgb[i] = background_.red;
    surface_.rgb[i + 1] = background_.green;
    surface_.rgb[i + 2] = background_.blue;
  }
}

}  // namespace quemira::ui
