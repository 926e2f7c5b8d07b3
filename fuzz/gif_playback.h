#pragma once

#include "picture/animation_timer.h"
#include "picture/gif_animation.h"

// Makes a GIF ready for a cell the way a picture box does, and looks up the
// frame due at a few moments of its loop.
inline void play_gif(quemira::picture::decode::Bytes data) {
  const auto animation = quemira::picture::decode_gif_animation(
      data, 113, 128, quemira::picture::white, quemira::picture::Resampling::smooth);
  if (!animation) return;
  for (const std::int64_t elapsed :
       {std::int64_t{0}, animation->ends.back() - 1, std::int64_t{1} << 40}) {
    const auto position = quemira::picture::frame_at(animation->ends, elapsed);
    if (position.index >= animation->frames.size() || position.next_due <= elapsed)
      __builtin_trap();
  }
}
