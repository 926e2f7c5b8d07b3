#pragma once

#include "ui/animation_timer.h"
#include "ui/gif_animation.h"

// Makes a GIF ready for a cell the way a picture box does, and looks up the
// frame due at a few moments of its loop.
inline void play_gif(quemira::ui::decode::Bytes data) {
  const auto animation = quemira::ui::decode_gif_animation(data, 113, 128, quemira::ui::white,
                                                           quemira::ui::Resampling::smooth);
  if (!animation) return;
  for (const std::int64_t elapsed :
       {std::int64_t{0}, animation->ends.back() - 1, std::int64_t{1} << 40}) {
    const auto position = quemira::ui::frame_at(animation->ends, elapsed);
    if (position.index >= animation->frames.size() || position.next_due <= elapsed)
      __builtin_trap();
  }
}
