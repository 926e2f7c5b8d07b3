#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "picture/decode/decoders.h"

namespace quemira::picture::decode {

// What becomes of the area a frame covers before the next frame is drawn:
// left as the frame drew it, given back to the background, or given back
// what it showed before the frame. Unspecified leaves it too, as do the
// values the GIF format reserves.
enum class Disposal { unspecified, keep, background, previous };

// One GIF image block as it lands on the logical screen: already clipped to
// the screen, pixels in RGBA with alpha 0 where the transparent index stood.
struct GifFrame {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
  int delay_centiseconds = 0;
  Disposal disposal = Disposal::unspecified;
};

// Reads a GIF's frames one at a time, in file order, straight from the
// bytes, so that no more than one frame is ever held.
class GifReader {
 public:
  // None when the header or logical screen cannot be read or is too large.
  static OrNoImage<std::unique_ptr<GifReader>> open(Bytes data);
  virtual ~GifReader() = default;

  virtual int screen_width() const = 0;
  virtual int screen_height() const = 0;
  // The next frame, or nothing after the last one (at the trailer, at a zero
  // byte in place of a block, or where the data end between two blocks) and
  // at data that cannot be read, which failure() then tells apart.
  virtual std::optional<GifFrame> next_frame() = 0;
  // As next_frame, but only steps over the pixel data: the frame has its
  // place, size and control values and no pixels.
  virtual std::optional<GifFrame> skip_frame() = 0;
  // Why the data could not be read (truncated inside a block, a frame too
  // large, or corrupt), or nothing while they could.
  virtual std::optional<NoImage> failure() const = 0;
  // Back to the first frame; graphic control values start afresh.
  virtual bool rewind() = 0;
};

}  // namespace quemira::picture::decode
