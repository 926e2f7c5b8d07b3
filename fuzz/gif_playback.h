#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>

#include "picture/animation_timer.h"
#include "picture/decode/gif.h"
#include "picture/gif_animation.h"
#include "picture/manual_animation_clock.h"

// A GIF is composed at the scale of its logical screen and stretched to the
// box for every frame kept, so a few bytes that name a screen of millions of
// pixels cost the fuzzer far more than any other input while reaching no
// code that a small screen does not. Such screens are probed from the header
// and left out; a screen past the decoder's own cap is still decoded, to be
// refused.
inline constexpr std::int64_t most_screen_pixels_played = std::int64_t{1} << 16;

// Moves the clock on by any span, in steps it takes.
inline void advance_by(quemira::picture::ManualAnimationClock& clock, std::int64_t milliseconds) {
  while (milliseconds > 0) {
    const std::int64_t step = std::min<std::int64_t>(milliseconds, std::numeric_limits<int>::max());
    clock.advance(static_cast<int>(step));
    milliseconds -= step;
  }
}

// Makes a GIF ready for a small box the way a picture box does, then plays
// one loop of it under a clock that moves only when told: each frame comes on
// exactly at its moment and stays until the next, the player is told of every
// change, and the shared wake-up call is always set ahead of the present.
// Then the clock stalls, as a busy program's would, and the frame due is the
// one shown.
inline void play_gif(quemira::picture::decode::Bytes data) {
  namespace picture = quemira::picture;
  if (const auto probed = picture::decode::GifReader::open(data);
      probed && std::int64_t{(*probed)->screen_width()} * (*probed)->screen_height() >
                    most_screen_pixels_played)
    return;
  const auto animation =
      picture::decode_gif_animation(data, 16, 16, picture::white, picture::Resampling::smooth);
  if (!animation) return;
  const auto& ends = animation->ends;
  if (ends.size() != animation->frames.size() || ends.front() <= 0) __builtin_trap();

  picture::ManualAnimationClock clock;
  std::size_t changes = 0;
  const picture::FramePlayer player(ends, [&changes] { ++changes; });
  std::int64_t now = 0;
  for (std::size_t frame = 0; frame < ends.size(); ++frame) {
    if (ends[frame] <= now) __builtin_trap();  // ends rise strictly
    advance_by(clock, ends[frame] - 1 - now);
    if (player.frame() != frame || changes != frame) __builtin_trap();
    advance_by(clock, 1);
    now = ends[frame];
    if (!clock.wake_up_pending()) __builtin_trap();
  }
  const std::size_t loop_changes = ends.size() > 1 ? ends.size() : 0;
  if (player.frame() != 0 || changes != loop_changes || clock.shortest_wait() <= 0)
    __builtin_trap();

  const auto late =
      static_cast<int>(std::min<std::int64_t>(ends.back() / 2 + ends.front(), 1 << 30));
  clock.stall(late);
  if (player.frame() != picture::frame_at(ends, ends.back() + late).index) __builtin_trap();
  const auto far = picture::frame_at(ends, std::int64_t{1} << 40);
  if (far.index >= ends.size() || far.next_due <= std::int64_t{1} << 40) __builtin_trap();
}
