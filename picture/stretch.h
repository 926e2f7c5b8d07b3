#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "picture/decode/row_sink.h"
#include "picture/fit.h"
#include "picture/pixels.h"

namespace quemira::picture {

// Smooth resampling averages the source area under each pixel when an axis
// shrinks and interpolates between neighbours when it grows; plain resampling
// drops or repeats whole pixels, which is all a screen of 16 bits a pixel or
// fewer can show without banding anyway.
enum class Resampling { smooth, plain };

// One channel of a straight-alpha pixel laid over the background. The
// division truncates rather than rounds: that is how the picture box shows
// translucent pictures, to the last bit.
constexpr std::uint8_t blend(std::uint8_t value, std::uint8_t alpha, std::uint8_t background) {
  return static_cast<std::uint8_t>((alpha * value + (255 - alpha) * background) / 255);
}

// The weighted sums of a picture being stretched over a surface, gathered row
// by row in any order, so the picture itself is never held. Rows or parts of
// rows never added count as the background colour.
class StretchSums {
 public:
  StretchSums(std::int64_t picture_width, std::int64_t picture_height, Rgb background,
              Resampling resampling, int surface_width, int surface_height);
  ~StretchSums();
  StretchSums(const StretchSums&) = delete;
  StretchSums& operator=(const StretchSums&) = delete;

  // Picture row y: the pixels in rgba from column left on, and the opaque
  // colour `around` in the rest of the row. Every pixel must lie inside the
  // picture, and each row may be added once.
  void add(std::int64_t y, std::int64_t left, std::span<const std::uint8_t> rgba, Rgb around);
  // Picture row y whole, as opaque pixels of three bytes, blue first.
  void add_bgr(std::int64_t y, std::span<const std::uint8_t> bgr);
  // Picture rows [first, end) in one opaque colour, at a cost that does not
  // grow with their number.
  void add_plain_rows(std::int64_t first, std::int64_t end, Rgb colour);
  // The stretched picture, replacing the surface's pixels.
  void write(Surface& surface) const;

 private:
  struct Axes;
  template <typename Pixel>
  void add_pixels(std::int64_t y, std::int64_t left, std::span<const std::uint8_t> bytes,
                  Rgb around);

  std::unique_ptr<Axes> axes_;
  Rgb background_;
  int surface_width_;
  // The row being added, resampled to the surface's width, less the
  // background it displaces.
  std::vector<std::int64_t> row_;
  // What the picture adds to each surface pixel's channels beyond the
  // background, not yet divided by the weight total.
  std::vector<std::int64_t> sums_;
  // The same for rows of one colour, which add alike to a whole surface row:
  // one value per surface row and channel, to be multiplied by the column
  // weight total.
  std::vector<std::int64_t> plain_row_sums_;
};

// Stretches a picture that a decoder hands over row by row over a surface,
// or, fitted whole, over its placement there with the background around it.
// The surface changes only when the picture has come whole.
class StretchSink final : public decode::RowSink {
 public:
  StretchSink(Rgb background, Resampling resampling, Surface& surface, Fit fit = Fit::stretch);

  bool begin(int width, int height, bool bottom_up) override;
  void row(std::span<const std::uint8_t> rgba) override;
  void bgr_row(std::span<const std::uint8_t> bgr) override;
  void row_on_black(std::int64_t left, std::span<const std::uint8_t> rgba) override;
  void black_rows(std::int64_t count) override;

  // Writes the stretched picture over the surface if every row has come, and
  // says whether it had.
  bool finish();

 private:
  // Takes the next `count` rows, or marks the picture broken when fewer are
  // due; then says the picture rows [first, end) they fill.
  bool take_rows(std::int64_t count);
  std::int64_t first_ = 0, end_ = 0;

  Rgb background_;
  Resampling resampling_;
  Surface& surface_;
  Fit fit_;
  Placement placement_;
  std::optional<StretchSums> sums_;
  std::int64_t width_ = 0, height_ = 0;
  bool bottom_up_ = false;
  std::int64_t rows_ = 0;
  bool broken_ = false;
};

// Lays the image over the background and stretches it over the whole surface,
// keeping the surface's width and height and not the image's aspect ratio.
// A bitmap whose pixel buffer does not match its size leaves the surface as
// it was.
void stretch(const Bitmap& image, Rgb background, Resampling resampling, Surface& surface);

// Stretches a picture of picture_width x picture_height that is the background
// colour everywhere except for `part` (opaque or not, blended like any
// picture), whose top-left corner stands at (left, top) inside the picture,
// over the whole surface. Costs in proportion to the part's pixels plus the
// surface's, not the picture's area, so a small frame on a huge GIF screen is
// cheap. Equals stretch() of the full picture with the background outside the
// part; whatever of the part lies outside the picture is left out. A picture
// with a side past 2^26 pixels, or a part whose pixel buffer does not match
// its size, leaves the surface as it was.
void stretch_part(const Bitmap& part, int left, int top, int picture_width, int picture_height,
                  Rgb background, Resampling resampling, Surface& surface);

}  // namespace quemira::picture
