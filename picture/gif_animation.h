#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "picture/decode/decoders.h"
#include "picture/fit.h"
#include "picture/no_image.h"
#include "picture/pixels.h"
#include "picture/stretch.h"

namespace quemira::picture {

// The most that the kept frames of one box may take. A cell frame takes
// 42 KiB and a target frame 166 KiB, so a cell keeps up to 193 frames and the
// target up to 49; a longer animation keeps every n-th frame, shown for the
// n frames' delays together, so that a loop still lasts as long.
inline constexpr std::size_t kept_frames_budget = std::size_t{8} << 20;

// A GIF made ready for one box: every frame composed and stretched to the
// box, on its background, so that showing a frame costs no more than the box.
struct GifAnimation {
  std::vector<Surface> frames;
  // ends[i]: milliseconds from the start of a loop at which frame i gives way
  // to the next; the last is the length of the loop.
  std::vector<std::int64_t> ends;
};

// Decodes the whole GIF at once, or none when it has no frame or cannot be
// read anywhere: a GIF cut short or corrupt in a late frame would otherwise
// play its first frames and then stop. Frames are composed by the GIF rules
// on a canvas that covers only where frames fall; the rest of the logical
// screen is background anyway. Fitted whole, the logical screen is what keeps
// its proportions. A pure function, so it may run on any thread.
OrNoImage<GifAnimation> decode_gif_animation(decode::Bytes data, int width, int height,
                                             Rgb background, Resampling resampling,
                                             Fit fit = Fit::stretch);

}  // namespace quemira::picture
