/*
 * Shows one picture's shared bytes as a still surface or a GIF's frames, prepared for the inner
 * size. Every picture goes through set_picture(PreparedPicture), which replaces the animation and
 * its player and lays the background when no still came. paint starts a frame player for a
 * multi-frame animation on the first paint.
 */
#include "controls/picture_box.h"

#include <utility>

namespace quemira::controls {

PictureBox::PictureBox(int inner_width, int inner_height, picture::Rgb background, bool visible,
                       picture::Resampling resampling)
    : Control(visible),
      inner_width_(inner_width),
      inner_height_(inner_height),
      background_(background),
      resampling_(resampling),
      surface_{inner_width, inner_height, {}} {}

void PictureBox::set_picture(core::SharedBytes bytes) {
  set_picture(picture::prepare_picture(std::move(bytes), inner_width_, inner_height_, background_,
                                       resampling_, fit_));
}

void PictureBox::set_fit(picture::Fit fit) {
  if (fit == fit_) return;
  fit_ = fit;
  // Bytes that showed nothing are not prepared again.
  if (has_image_) set_picture(picture_);
}

void PictureBox::set_mark(Mark mark) {
  mark_ = mark;
  changed();
}

void PictureBox::set_picture(picture::PreparedPicture prepared) {
  std::optional<std::int64_t> playing_since;
  // Addresses, not contents, are compared: only the very same bytes keep their start time, which
  // is read before player_ is reset.
  if (player_ && &prepared.bytes.bytes() == &picture_.bytes()) playing_since = player_->start();
  player_.reset();
  animation_.reset();
  picture_ = std::move(prepared.bytes);
  has_image_ = prepared.still || prepared.animation;
  if (prepared.still) {
    surface_ = std::move(*prepared.still);
  } else {
    surface_ = {inner_width_, inner_height_, {}};
    fill(surface_, background_);
  }
  animation_ = std::move(prepared.animation);
  // A single frame needs no player; without a resumed start, the next paint starts one afresh.
  if (playing_since && animation_ && animation_->frames.size() > 1) {
    player_ = std::make_unique<picture::FramePlayer>(
        animation_->ends, [this] { changed(); }, *playing_since);
  }
  changed();
}

bool PictureBox::prepared_for_another_size() const {
  if (!has_image_) return false;
  // The first frame stands for an animation's prepared size.
  const picture::Surface& shown = animation_ ? animation_->frames.front() : surface_;
  return shown.width != inner_width_ || shown.height != inner_height_;
}

void PictureBox::set_inner_size(int width, int height) {
  if (width == inner_width_ && height == inner_height_) return;
  inner_width_ = width;
  inner_height_ = height;
  // A held picture keeps its old surface, and prepared_for_another_size then answers yes.
  if (!has_image()) {
    surface_ = {width, height, {}};
    fill(surface_, background_);
  }
  changed();
}

// A one-frame animation has nothing to play. A new box lays its background
// only now: the game's boxes are made before its window shows, and their
// memory is first touched when the window is drawn.
const picture::Surface& PictureBox::paint() {
  if (!animation_) {
    if (surface_.rgb.empty()) fill(surface_, background_);
    return surface_;
  }
  if (!player_ && animation_->frames.size() > 1) {
    player_ = std::make_unique<picture::FramePlayer>(animation_->ends, [this] { changed(); });
  }
  return animation_->frames[player_ ? player_->frame() : 0];
}

}  // namespace quemira::controls
