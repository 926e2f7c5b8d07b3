#include "picture/stretch.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <tuple>
#include <utility>
#include <vector>

namespace quemira::picture {

namespace {

// Larger than any side the pixel cap lets through, and small enough for the
// weight totals below.
constexpr int max_picture_side = 1 << 26;

// The source pixels that make one destination pixel along one axis: the first
// and the last with weights of their own and every pixel between them with
// middle_weight. A span of one pixel (first == last) has only first_weight.
struct Span {
  std::int64_t first = 0;
  std::int64_t last = 0;
  std::uint64_t first_weight = 0;
  std::uint64_t middle_weight = 0;
  std::uint64_t last_weight = 0;
};

// The spans of every destination pixel along one axis. The weights of each
// span add up to total, so a destination value is its weighted sum / total.
// Totals stay below 2^27 (a side of a picture, or twice a side of a surface),
// so 255 x the product of two totals fits a signed 64 bits with no overflow.
struct Axis {
  std::vector<Span> spans;
  std::uint64_t total = 1;
};

Axis nearest(std::int64_t source, std::int64_t destination) {
  Axis axis;
  for (std::int64_t d = 0; d < destination; ++d) {
    const std::int64_t i = d * source / destination;
    axis.spans.push_back({i, i, 1, 0, 0});
  }
  return axis;
}

// Measured in 1/destination of a source pixel, destination pixel d covers
// [d x source, (d + 1) x source): the overlaps with the source pixels are then
// whole numbers, and the average is exact.
Axis area_average(std::int64_t source, std::int64_t destination) {
  Axis axis;
  axis.total = static_cast<std::uint64_t>(source);
  for (std::int64_t d = 0; d < destination; ++d) {
    const std::int64_t start = d * source;
    const std::int64_t end = start + source;
    const std::int64_t first = start / destination;
    const std::int64_t last = (end - 1) / destination;
    axis.spans.push_back({first, last,
                          static_cast<std::uint64_t>((first + 1) * destination - start),
                          static_cast<std::uint64_t>(destination),
                          static_cast<std::uint64_t>(end - last * destination)});
  }
  return axis;
}

// Each destination pixel centre lands between two source pixel centres and
// takes from both by nearness; beyond the outermost centres the edge pixel
// repeats. Positions count in 1/(2 x destination) of a source pixel from the
// first source centre.
Axis bilinear(std::int64_t source, std::int64_t destination) {
  Axis axis;
  const std::int64_t step = 2 * destination;
  axis.total = static_cast<std::uint64_t>(step);
  for (std::int64_t d = 0; d < destination; ++d) {
    const std::int64_t position = (2 * d + 1) * source - destination;
    const std::int64_t i = position <= 0 ? 0 : position / step;
    if (position <= 0 || i >= source - 1) {
      const std::int64_t edge = position <= 0 ? 0 : source - 1;
      axis.spans.push_back({edge, edge, axis.total, 0, 0});
      continue;
    }
    const std::int64_t right = position % step;
    axis.spans.push_back(
        {i, i + 1, static_cast<std::uint64_t>(step - right), 0, static_cast<std::uint64_t>(right)});
  }
  return axis;
}

Axis axis_for(std::int64_t source, std::int64_t destination, Resampling resampling) {
  if (resampling == Resampling::plain || source == destination) {
    return nearest(source, destination);
  }
  return destination < source ? area_average(source, destination) : bilinear(source, destination);
}

// The weight of source pixel s in a span that holds it.
std::uint64_t weight_in(const Span& span, std::int64_t s) {
  if (s == span.first) return span.first_weight;
  return s == span.last ? span.last_weight : span.middle_weight;
}

// The weight of source pixels [from, to] together in a span.
std::uint64_t weight_in(const Span& span, std::int64_t from, std::int64_t to) {
  std::uint64_t weight = from <= span.first && span.first <= to ? span.first_weight : 0;
  if (span.last == span.first) return weight;
  if (from <= span.last && span.last <= to) weight += span.last_weight;
  const std::int64_t middle = std::min(to, span.last - 1) - std::max(from, span.first + 1) + 1;
  if (middle > 0) weight += static_cast<std::uint64_t>(middle) * span.middle_weight;
  return weight;
}

// The destination pixels whose spans hold any of source pixels [first, last]:
// spans move forward with the destination, so they form one run, found by
// halving.
std::pair<std::size_t, std::size_t> spans_holding(const Axis& axis, std::int64_t first,
                                                  std::int64_t last) {
  const auto begin = std::partition_point(axis.spans.begin(), axis.spans.end(),
                                          [&](const Span& span) { return span.last < first; });
  const auto end = std::partition_point(begin, axis.spans.end(),
                                        [&](const Span& span) { return span.first <= last; });
  return {static_cast<std::size_t>(begin - axis.spans.begin()),
          static_cast<std::size_t>(end - axis.spans.begin())};
}

using Sums = std::array<std::uint64_t, 3>;

// Pixel layouts rows come in: four bytes with straight alpha, or the three
// bytes of an opaque BMP pixel, blue first.
struct Rgba {
  static constexpr int size = 4, red = 0, green = 1, blue = 2;
  static constexpr bool has_alpha = true;
};
struct Bgr {
  static constexpr int size = 3, red = 2, green = 1, blue = 0;
  static constexpr bool has_alpha = false;
};

// Adds one source pixel, laid over the background, weight times.
template <typename Pixel>
void add_pixel(Sums& sums, const std::uint8_t* pixel, Rgb background, std::uint64_t weight) {
  const std::uint8_t alpha = Pixel::has_alpha ? pixel[3] : 255;
  if (alpha == 255) {
    sums[0] += weight * pixel[Pixel::red];
    sums[1] += weight * pixel[Pixel::green];
    sums[2] += weight * pixel[Pixel::blue];
    return;
  }
  sums[0] += weight * blend(pixel[Pixel::red], alpha, background.red);
  sums[1] += weight * blend(pixel[Pixel::green], alpha, background.green);
  sums[2] += weight * blend(pixel[Pixel::blue], alpha, background.blue);
}

// The pixels of a run, each laid over the background, added up. Most
// pictures are opaque, and plain sums of an opaque run need no blending, so
// they are tried first, in a loop the compiler turns into vector code.
template <typename Pixel>
Sums add_run(const std::uint8_t* pixels, std::int64_t count, Rgb background) {
  // Blocks of 2^16 pixels keep 32-bit sums from overflowing.
  constexpr std::int64_t block = std::int64_t{1} << 16;
  Sums opaque{};
  std::uint8_t alpha = 255;
  for (std::int64_t start = 0; start < count; start += block) {
    const std::uint8_t* p = pixels + start * Pixel::size;
    const std::int64_t end = std::min(count - start, block);
    std::uint32_t red = 0, green = 0, blue = 0;
    for (std::int64_t x = 0; x < end; ++x) {
      red += p[x * Pixel::size + Pixel::red];
      green += p[x * Pixel::size + Pixel::green];
      blue += p[x * Pixel::size + Pixel::blue];
      if constexpr (Pixel::has_alpha) alpha &= p[x * Pixel::size + 3];
    }
    opaque[0] += red;
    opaque[1] += green;
    opaque[2] += blue;
  }
  if (alpha == 255) return opaque;
  Sums sums{};
  for (std::int64_t x = 0; x < count; ++x)
    add_pixel<Pixel>(sums, pixels + x * Pixel::size, background, 1);
  return sums;
}

}  // namespace

struct StretchSums::Axes {
  Axis columns, rows;
};

// NOTE: every sum is an exact integer, so the order in which rows arrive (top
// down, bottom up, or only a part) cannot change a single result.
StretchSums::StretchSums(std::int64_t picture_width, std::int64_t picture_height, Rgb background,
                         Resampling resampling, int surface_width, int surface_height)
    : axes_(std::make_unique<Axes>(Axes{axis_for(picture_width, surface_width, resampling),
                                        axis_for(picture_height, surface_height, resampling)})),
      background_(background),
      surface_width_(surface_width),
      row_(static_cast<std::size_t>(surface_width) * 3),
      sums_(static_cast<std::size_t>(surface_width) * surface_height * 3),
      plain_row_sums_(static_cast<std::size_t>(surface_height) * 3) {}

StretchSums::~StretchSums() = default;

void StretchSums::add(std::int64_t y, std::int64_t left, std::span<const std::uint8_t> rgba,
                      Rgb around) {
  add_pixels<Rgba>(y, left, rgba, around);
}

void StretchSums::add_bgr(std::int64_t y, std::span<const std::uint8_t> bgr) {
  add_pixels<Bgr>(y, 0, bgr, background_);
}

template <typename Pixel>
void StretchSums::add_pixels(std::int64_t y, std::int64_t left, std::span<const std::uint8_t> bytes,
                             Rgb around) {
  const auto [first_row, end_row] = spans_holding(axes_->rows, y, y);
  if (first_row == end_row) return;  // a row that plain resampling drops

  const std::int64_t right = left + static_cast<std::int64_t>(bytes.size() / Pixel::size);
  auto [first_column, end_column] = spans_holding(axes_->columns, left, right - 1);
  if (bytes.empty()) end_column = first_column;
  const std::int64_t background[3] = {background_.red, background_.green, background_.blue};
  const std::int64_t fill[3] = {around.red, around.green, around.blue};
  const auto column_total = static_cast<std::int64_t>(axes_->columns.total);
  // Columns the pixels do not reach hold only the colour around them, which
  // adds nothing where it is the background.
  std::size_t from = first_column, to = end_column;
  if (around != background_) {
    from = 0;
    to = static_cast<std::size_t>(surface_width_);
    for (std::size_t i = 0; i < row_.size(); ++i)
      row_[i] = column_total * (fill[i % 3] - background[i % 3]);
  }

  auto pixel = [&](std::int64_t x) { return bytes.data() + (x - left) * Pixel::size; };
  for (std::size_t column = first_column; column < end_column; ++column) {
    const Span& span = axes_->columns.spans[column];
    Sums sums{};
    std::uint64_t weight = 0;
    if (span.first >= left) {
      add_pixel<Pixel>(sums, pixel(span.first), background_, span.first_weight);
      weight += span.first_weight;
    }
    if (span.last != span.first) {
      const std::int64_t middle_from = std::max(span.first + 1, left);
      const std::int64_t middle_to = std::min(span.last, right);
      if (middle_from < middle_to) {
        const Sums middle =
            add_run<Pixel>(pixel(middle_from), middle_to - middle_from, background_);
        for (std::size_t c = 0; c < 3; ++c) sums[c] += middle[c] * span.middle_weight;
        weight += static_cast<std::uint64_t>(middle_to - middle_from) * span.middle_weight;
      }
      if (span.last < right) {
        add_pixel<Pixel>(sums, pixel(span.last), background_, span.last_weight);
        weight += span.last_weight;
      }
    }
    const std::int64_t rest = column_total - static_cast<std::int64_t>(weight);
    std::int64_t* out = row_.data() + column * 3;
    for (std::size_t c = 0; c < 3; ++c) {
      out[c] = static_cast<std::int64_t>(sums[c]) + rest * fill[c] - column_total * background[c];
    }
  }

  const std::size_t count = (to - from) * 3;
  const std::int64_t* row = row_.data() + from * 3;
  for (std::size_t d = first_row; d < end_row; ++d) {
    const auto weight = static_cast<std::int64_t>(weight_in(axes_->rows.spans[d], y));
    std::int64_t* sums = sums_.data() + (d * static_cast<std::size_t>(surface_width_) + from) * 3;
    for (std::size_t i = 0; i < count; ++i) sums[i] += weight * row[i];
  }
}

void StretchSums::add_plain_rows(std::int64_t first, std::int64_t end, Rgb colour) {
  if (first >= end) return;
  const auto [first_row, end_row] = spans_holding(axes_->rows, first, end - 1);
  const std::int64_t difference[3] = {colour.red - background_.red,
                                      colour.green - background_.green,
                                      colour.blue - background_.blue};
  for (std::size_t d = first_row; d < end_row; ++d) {
    const auto weight = static_cast<std::int64_t>(weight_in(axes_->rows.spans[d], first, end - 1));
    for (std::size_t c = 0; c < 3; ++c) plain_row_sums_[d * 3 + c] += weight * difference[c];
  }
}

void StretchSums::write(Surface& surface) const {
  const auto column_total = static_cast<std::int64_t>(axes_->columns.total);
  const auto total = column_total * static_cast<std::int64_t>(axes_->rows.total);
  const std::int64_t background[3] = {background_.red, background_.green, background_.blue};
  const std::size_t row_size = static_cast<std::size_t>(surface_width_) * 3;
  surface.rgb.resize(sums_.size());
  for (std::size_t i = 0; i < sums_.size(); ++i) {
    const std::size_t c = i % 3;
    const std::int64_t sum =
        total * background[c] + sums_[i] + column_total * plain_row_sums_[i / row_size * 3 + c];
    surface.rgb[i] = static_cast<std::uint8_t>((sum + total / 2) / total);
  }
}

StretchSink::StretchSink(Rgb background, Resampling resampling, Surface& surface, Fit fit)
    : background_(background), resampling_(resampling), surface_(surface), fit_(fit) {}

bool StretchSink::begin(int width, int height, bool bottom_up) {
  if (sums_ || width <= 0 || height <= 0 || surface_.width <= 0 || surface_.height <= 0)
    return false;
  placement_ = placement(width, height, surface_.width, surface_.height, fit_);
  sums_.emplace(width, height, background_, resampling_, placement_.width, placement_.height);
  width_ = width;
  height_ = height;
  bottom_up_ = bottom_up;
  return true;
}

bool StretchSink::take_rows(std::int64_t count) {
  if (!sums_ || broken_ || count < 0 || count > height_ - rows_) {
    broken_ = true;
    return false;
  }
  first_ = bottom_up_ ? height_ - rows_ - count : rows_;
  end_ = first_ + count;
  rows_ += count;
  return true;
}

void StretchSink::row(std::span<const std::uint8_t> rgba) {
  if (rgba.size() != static_cast<std::size_t>(width_) * 4) broken_ = true;
  if (take_rows(1)) sums_->add(first_, 0, rgba, background_);
}

void StretchSink::bgr_row(std::span<const std::uint8_t> bgr) {
  if (bgr.size() != static_cast<std::size_t>(width_) * 3) broken_ = true;
  if (take_rows(1)) sums_->add_bgr(first_, bgr);
}

void StretchSink::row_on_black(std::int64_t left, std::span<const std::uint8_t> rgba) {
  if (left < 0 || left > width_ || rgba.size() % 4 != 0 ||
      rgba.size() / 4 > static_cast<std::size_t>(width_ - left))
    broken_ = true;
  if (!take_rows(1)) return;
  if (rgba.empty())
    sums_->add_plain_rows(first_, end_, Rgb{0, 0, 0});
  else
    sums_->add(first_, left, rgba, Rgb{0, 0, 0});
}

void StretchSink::black_rows(std::int64_t count) {
  if (take_rows(count)) sums_->add_plain_rows(first_, end_, Rgb{0, 0, 0});
}

bool StretchSink::finish() {
  if (!sums_ || broken_ || rows_ != height_) return false;
  if (placement_.width == surface_.width && placement_.height == surface_.height) {
    sums_->write(surface_);
    return true;
  }
  Surface part{placement_.width, placement_.height, {}};
  sums_->write(part);
  surface_ = framed_by_background(part, placement_, surface_.width, surface_.height, background_);
  return true;
}

void stretch(const Bitmap& image, Rgb background, Resampling resampling, Surface& surface) {
  if (image.width <= 0 || image.height <= 0) return;
  if (image.rgba.size() != static_cast<std::size_t>(image.width) * image.height * 4) return;
  StretchSink sink(background, resampling, surface);
  if (!sink.begin(image.width, image.height, false)) return;
  const std::size_t stride = static_cast<std::size_t>(image.width) * 4;
  for (std::size_t y = 0; y < static_cast<std::size_t>(image.height); ++y)
    sink.row(std::span(image.rgba).subspan(y * stride, stride));
  sink.finish();
}

void stretch_part(const Bitmap& part, int left, int top, int picture_width, int picture_height,
                  Rgb background, Resampling resampling, Surface& surface) {
  if (picture_width <= 0 || picture_height <= 0 || surface.width <= 0 || surface.height <= 0)
    return;
  if (picture_width > max_picture_side || picture_height > max_picture_side) return;
  if (part.width < 0 || part.height < 0 ||
      part.rgba.size() != static_cast<std::size_t>(part.width) * part.height * 4)
    return;
  StretchSums sums(picture_width, picture_height, background, resampling, surface.width,
                   surface.height);
  // Only what lies inside the picture counts.
  const std::int64_t from_x = std::max<std::int64_t>(left, 0);
  const std::int64_t to_x = std::min<std::int64_t>(std::int64_t{left} + part.width, picture_width);
  const std::int64_t from_y = std::max<std::int64_t>(top, 0);
  const std::int64_t to_y = std::min<std::int64_t>(std::int64_t{top} + part.height, picture_height);
  if (from_x < to_x) {
    const std::size_t stride = static_cast<std::size_t>(part.width) * 4;
    for (std::int64_t y = from_y; y < to_y; ++y) {
      const std::size_t offset =
          static_cast<std::size_t>(y - top) * stride + static_cast<std::size_t>(from_x - left) * 4;
      sums.add(y, from_x,
               std::span(part.rgba).subspan(offset, static_cast<std::size_t>(to_x - from_x) * 4),
               background);
    }
  }
  sums.write(surface);
}

}  // namespace quemira::picture
