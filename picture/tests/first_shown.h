#pragma once

#include <utility>

#include "core/byte_data.h"
#include "picture/prepared_picture.h"

namespace quemira::picture {

// What a box of that size and background shows first for the bytes: the
// still picture, a GIF's first frame, or the background alone.
inline Surface first_shown(core::ByteData bytes, int width, int height, Rgb background) {
  PreparedPicture prepared =
      prepare_picture(std::move(bytes), width, height, background, Resampling::smooth);
  if (prepared.still) return std::move(*prepared.still);
  if (prepared.animation) return std::move(prepared.animation->frames.front());
  Surface blank{width, height, {}};
  fill(blank, background);
  return blank;
}

}  // namespace quemira::picture
