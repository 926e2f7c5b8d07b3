#pragma once

#include <memory>
#include <optional>

#include "controls/control.h"
#include "core/byte_data.h"
#include "picture/animation_timer.h"
#include "picture/gif_animation.h"
#include "picture/pixels.h"
#include "picture/prepared_picture.h"
#include "picture/stretch.h"

namespace quemira::controls {

// Stores the undecoded bytes of one picture, exactly as set, and shows the
// image they hold stretched over the area inside its border. The image is
// decoded once per set picture, straight to the size of that area; a GIF
// keeps every frame it shows ready at that size.
class PictureBox : public Control {
 public:
  PictureBox(int inner_width, int inner_height, picture::Rgb background, bool visible,
             picture::Resampling resampling = picture::Resampling::smooth);

  // Decodes the picture for this box.
  void set_picture(core::SharedBytes bytes);
  // A picture prepared for this box's inner size, background and resampling.
  void set_picture(picture::PreparedPicture prepared);
  // The bytes last set, shared, never copied: they do not change.
  const core::SharedBytes& picture() const { return picture_; }

  // What the area inside the border shows now. A GIF starts playing the first
  // time its box is painted.
  const picture::Surface& paint();

  int inner_width() const { return surface_.width; }
  int inner_height() const { return surface_.height; }
  picture::Rgb background() const { return background_; }
  picture::Resampling resampling() const { return resampling_; }

 private:
  core::SharedBytes picture_;
  picture::Rgb background_;
  picture::Resampling resampling_;
  picture::Surface surface_;
  std::optional<picture::GifAnimation> animation_;
  // Plays animation_ from the first paint on; declared after it, which it
  // reads, so that it stops first.
  std::unique_ptr<picture::FramePlayer> player_;
};

}  // namespace quemira::controls
