#pragma once

#include <optional>

#include "core/byte_data.h"
#include "picture/fit.h"
#include "picture/gif_animation.h"
#include "picture/no_image.h"
#include "picture/pixels.h"
#include "picture/stretch.h"

namespace quemira::picture {

// The undecoded bytes of a picture with everything a box of one size and
// background shows for them, made ready away from the box.
struct PreparedPicture {
  core::SharedBytes bytes;
  // A still picture at the box's size, or a GIF's frames at that size;
  // neither when the bytes hold no picture the box can show, and then why.
  std::optional<Surface> still;
  std::optional<GifAnimation> animation;
  std::optional<NoImage> no_image;
};

// Decodes the bytes straight to a width x height box on that background,
// stretched over it or fitted whole.
// A pure function of its arguments, so it may run on any thread, several at
// once. Memory refused while decoding leaves no picture to show, as one too
// large; bytes of no format read here are unsupported.
PreparedPicture prepare_picture(core::SharedBytes bytes, int width, int height, Rgb background,
                                Resampling resampling, Fit fit = Fit::stretch);

// What prepare_picture gives, and the same picture upright in its own
// proportions with no side longer than `thumbnail_side`, from the same decode:
// a thumbnail to keep. No thumbnail for a GIF, or for bytes that show nothing.
struct PreparedWithThumbnail {
  PreparedPicture prepared;
  std::optional<Surface> thumbnail;
};
PreparedWithThumbnail prepare_picture_and_thumbnail(core::SharedBytes bytes, int width, int height,
                                                    Rgb background, Resampling resampling, Fit fit,
                                                    int thumbnail_side);

}  // namespace quemira::picture
