#pragma once

#include <memory>
#include <optional>

#include "core/byte_data.h"
#include "core/control.h"
#include "ui/animation_timer.h"
#include "ui/gif_animation.h"
#include "ui/stretch.h"
#include "ui/surface.h"

namespace quemira::ui {

// The undecoded bytes of a picture with everything a box of one size and
// background shows for them, made ready away from the box.
struct PreparedPicture {
  core::SharedBytes bytes;
  // A still picture at the box's size, or a GIF's frames at that size;
  // neither when the bytes hold no picture the box can show.
  std::optional<Surface> still;
  std::optional<GifAnimation> animation;
};

// Decodes the bytes straight to a width x height box on that background.
// A pure function of its arguments, so it may run on any thread, several at
// once; memory refused while decoding leaves no picture to show.
PreparedPicture prepare_picture(core::SharedBytes bytes, int width, int height, Rgb background,
                                Resampling resampling);

// Stores the undecoded bytes of one picture, exactly as set, and shows the
// image they hold stretched over the area inside its border. The image is
// decoded once per set picture, straight to the size of that area; a GIF
// keeps every frame it shows ready at that size.
class PictureBox : public core::Control {
 public:
  PictureBox(int inner_width, int inner_height, Rgb background, bool visible);

  // Decodes the picture for this box, with the program's resampling.
  void set_picture(core::SharedBytes bytes);
  // A picture prepared for this box's inner size and background.
  void set_picture(PreparedPicture prepared);
  // The bytes last set, shared, never copied: they do not change.
  const core::SharedBytes& picture() const { return picture_; }

  // What the area inside the border shows now. A GIF starts playing the first
  // time its box is painted.
  const Surface& paint();

  int inner_width() const { return surface_.width; }
  int inner_height() const { return surface_.height; }
  Rgb background() const { return background_; }

 private:
  void fill_background();

  core::SharedBytes picture_;
  Rgb background_;
  Surface surface_;
  std::optional<GifAnimation> animation_;
  // Plays animation_ from the first paint on; declared after it, which it
  // reads, so that it stops first.
  std::unique_ptr<FramePlayer> player_;
};

}  // namespace quemira::ui
