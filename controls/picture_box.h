#pragma once

#include <memory>
#include <optional>

#include "controls/control.h"
#include "core/byte_data.h"
#include "picture/animation_timer.h"
#include "picture/fit.h"
#include "picture/gif_animation.h"
#include "picture/pixels.h"
#include "picture/prepared_picture.h"
#include "picture/stretch.h"

namespace quemira::controls {

// Stores the undecoded bytes of one picture, exactly as set, and shows the
// image they hold stretched over the area inside its border, or whole in its
// proportions. The image is
// decoded once per set picture, straight to the size of that area; a GIF
// keeps every frame it shows ready at that size.
class PictureBox : public Control {
 public:
  PictureBox(int inner_width, int inner_height, picture::Rgb background, bool visible,
             picture::Resampling resampling = picture::Resampling::smooth);

  // Decodes the picture for this box.
  void set_picture(core::SharedBytes bytes);
  // A picture prepared for this box's inner size, background, resampling and
  // fit.
  // The very bytes the box holds, prepared again for a new size, go on
  // playing from where they stood.
  void set_picture(picture::PreparedPicture prepared);
  // The bytes last set, shared, never copied: they do not change.
  const core::SharedBytes& picture() const { return picture_; }

  // Stretched over the box, or whole in its proportions; a picture held is
  // prepared again at once for the new fit.
  void set_fit(picture::Fit fit);
  picture::Fit fit() const { return fit_; }

  // A mark shows the player where a picture stood: a thick frame round the
  // cell that was the answer, a thick dashed frame round the cell guessed
  // instead. They differ in shape, not only in colour.
  enum class Mark { none, answer, guess };
  Mark mark() const { return mark_; }
  void set_mark(Mark mark);

  // What the area inside the border shows now. A GIF starts playing the first
  // time its box is painted.
  const picture::Surface& paint();

  // The area inside the border takes a new size. An empty box, or one whose
  // bytes show nothing, shows its background at that size at once; a picture
  // shows as it was prepared, stretched, until one prepared for the new size
  // is set.
  void set_inner_size(int width, int height);
  // Whether the bytes held a picture that the box shows.
  bool has_image() const { return has_image_; }
  // Whether that picture was prepared for another size than the box's now.
  bool prepared_for_another_size() const;
  int inner_width() const { return inner_width_; }
  int inner_height() const { return inner_height_; }
  picture::Rgb background() const { return background_; }
  picture::Resampling resampling() const { return resampling_; }

 private:
  core::SharedBytes picture_;
  int inner_width_;
  int inner_height_;
  picture::Rgb background_;
  picture::Resampling resampling_;
  picture::Fit fit_ = picture::Fit::stretch;
  Mark mark_ = Mark::none;
  picture::Surface surface_;
  bool has_image_ = false;
  std::optional<picture::GifAnimation> animation_;
  // Plays animation_ from the first paint on; declared after it, which it
  // reads, so that it stops first.
  std::unique_ptr<picture::FramePlayer> player_;
};

}  // namespace quemira::controls
