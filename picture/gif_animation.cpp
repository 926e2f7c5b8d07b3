#include "picture/gif_animation.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <utility>

#include "picture/decode/gif.h"

namespace quemira::picture {

namespace {

using decode::GifFrame;

// A frame without a delay still stays long enough to be seen.
constexpr int zero_delay_milliseconds = 50;

int delay_milliseconds(const GifFrame& frame) {
  return frame.delay_centiseconds > 0 ? frame.delay_centiseconds * 10 : zero_delay_milliseconds;
}

bool disposal_puts_back(const GifFrame& frame) {
  return frame.disposal == decode::Disposal::background ||
         frame.disposal == decode::Disposal::previous;
}

struct Area {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;

  bool empty() const { return width <= 0 || height <= 0; }
  bool holds(const GifFrame& frame) const {
    return frame.left >= left && frame.top >= top && frame.width <= left + width - frame.left &&
           frame.height <= top + height - frame.top;
  }
};

Area unite(const Area& a, const Area& b) {
  if (a.empty()) return b;
  if (b.empty()) return a;
  const int left = std::min(a.left, b.left);
  const int top = std::min(a.top, b.top);
  const int right = std::max(a.left + a.width, b.left + b.width);
  const int bottom = std::max(a.top + a.height, b.top + b.height);
  return {left, top, right - left, bottom - top};
}

// What a first reading, which steps over all pixel data, learns: how many
// frames there are and the part of the screen that any of them covers.
struct Layout {
  std::size_t frames = 0;
  Area covered;
};

// Frames that end before the first one has come count as a file cut short.
OrNoImage<Layout> lay_out(decode::GifReader& reader) {
  Layout layout;
  while (const auto frame = reader.skip_frame()) {
    ++layout.frames;
    layout.covered = unite(layout.covered, {frame->left, frame->top, frame->width, frame->height});
  }
  if (const auto failure = reader.failure()) return *failure;
  if (layout.frames == 0) return NoImage::truncated;
  return layout;
}

// The part of the logical screen that frames cover, composed frame after
// frame. Outside it the screen only ever shows the background.
class Canvas {
 public:
  static std::optional<Canvas> make(const Area& area, Rgb background) {
    Canvas canvas(area);
    if (area.empty()) return canvas;
    auto pixels = make_bitmap(area.width, area.height);
    if (!pixels) return std::nullopt;
    fill(*pixels, background);
    canvas.pixels_ = std::move(*pixels);
    return canvas;
  }

  // False for a frame that does not lie where the first reading found it,
  // or whose pixels do not match its size: drawing it would write out of
  // bounds.
  bool draw(const GifFrame& frame) {
    if (frame.width > 0 && frame.height > 0 && !area_.holds(frame)) return false;
    if (frame.rgba.size() != static_cast<std::size_t>(frame.width) * frame.height * 4) return false;
    if (put_back_next_) put_back(*put_back_next_);
    put_back_next_.reset();
    if (disposal_puts_back(frame)) put_back_next_ = save(frame);

    for (int y = 0; y < frame.height; ++y) {
      const std::uint8_t* from = frame.rgba.data() + static_cast<std::size_t>(y) * frame.width * 4;
      std::uint8_t* to = pixels_.rgba.data() + offset(frame.left, frame.top + y);
      for (int x = 0; x < frame.width; ++x, from += 4, to += 4) draw_pixel(from, to);
    }
    return true;
  }

  // The whole logical screen as it stands, stretched over the surface.
  void show(int screen_width, int screen_height, Rgb background, Resampling resampling,
            Surface& surface) const {
    if (area_.empty()) {
      fill(surface, background);
      return;
    }
    stretch_part(pixels_, area_.left, area_.top, screen_width, screen_height, background,
                 resampling, surface);
  }

 private:
  // A rectangle of the canvas and the pixels it held before a frame was
  // drawn over it.
  struct SavedArea {
    Area area;
    std::vector<std::uint8_t> rgba;
  };

  explicit Canvas(const Area& area) : area_(area) {}

  // A frame's pixel over the canvas's, which stays as it was where the
  // frame is transparent. The canvas is opaque all over, and so is every
  // pixel of a frame that is not transparent: whole pixels are copied, and
  // the choice is made without a branch, so that the compiler can draw many
  // pixels at once.
  static void draw_pixel(const std::uint8_t* from, std::uint8_t* to) {
    static constexpr auto alpha =
        std::bit_cast<std::uint32_t>(std::array<std::uint8_t, 4>{0, 0, 0, 255});
    std::uint32_t pixel, under;
    std::memcpy(&pixel, from, 4);
    std::memcpy(&under, to, 4);
    const std::uint32_t shown = (pixel & alpha) != 0 ? pixel : under;
    std::memcpy(to, &shown, 4);
  }

  std::size_t offset(int left, int top) const {
    return (static_cast<std::size_t>(top - area_.top) * pixels_.width + (left - area_.left)) * 4;
  }

  SavedArea save(const GifFrame& frame) const {
    SavedArea saved{{frame.left, frame.top, frame.width, frame.height}, {}};
    const std::size_t row_bytes = static_cast<std::size_t>(frame.width) * 4;
    saved.rgba.reserve(row_bytes * frame.height);
    for (int y = 0; y < frame.height; ++y) {
      const auto row = pixels_.rgba.begin() + offset(frame.left, frame.top + y);
      saved.rgba.insert(saved.rgba.end(), row, row + row_bytes);
    }
    return saved;
  }

  void put_back(const SavedArea& saved) {
    const std::size_t row_bytes = static_cast<std::size_t>(saved.area.width) * 4;
    for (int y = 0; y < saved.area.height; ++y) {
      const auto row = saved.rgba.begin() + y * row_bytes;
      std::copy(row, row + row_bytes,
                pixels_.rgba.begin() + offset(saved.area.left, saved.area.top + y));
    }
  }

  Area area_;
  Bitmap pixels_;
  std::optional<SavedArea> put_back_next_;
};

}  // namespace

// A frame disposed to the background plays like one disposed to the
// previous picture: both put back what the frame covered, so what lay under
// such a frame shows again rather than the background. This is how the game's animations look,
// and the animation tests hold them to it.
OrNoImage<GifAnimation> decode_gif_animation(decode::Bytes data, int width, int height,
                                             Rgb background, Resampling resampling, Fit fit) {
  // A box without pixels takes no picture, as a still picture's sink of no
  // size refuses every one.
  if (width <= 0 || height <= 0) return NoImage::too_large;
  const auto opened = decode::GifReader::open(data);
  if (!opened) return opened.reason();
  decode::GifReader& reader = **opened;
  const auto layout = lay_out(reader);
  if (!layout) return layout.reason();
  if (!reader.rewind()) return NoImage::corrupt;
  auto canvas = Canvas::make(layout->covered, background);
  if (!canvas) return NoImage::too_large;
  const Placement placed =
      placement(reader.screen_width(), reader.screen_height(), width, height, fit);
  const bool fills_box = placed.width == width && placed.height == height;

  const std::size_t frame_bytes = static_cast<std::size_t>(width) * height * 3;
  const std::size_t most_kept = std::max<std::size_t>(1, kept_frames_budget / frame_bytes);
  const std::size_t step = (layout->frames + most_kept - 1) / most_kept;

  GifAnimation animation;
  animation.frames.reserve((layout->frames + step - 1) / step);
  animation.ends.reserve(animation.frames.capacity());
  std::int64_t loop_time = 0;
  for (std::size_t index = 0; index < layout->frames; ++index) {
    const auto frame = reader.next_frame();
    if (!frame) return reader.failure().value_or(NoImage::corrupt);
    if (!canvas->draw(*frame)) return NoImage::corrupt;
    if (index % step == 0) {
      Surface& kept = animation.frames.emplace_back(Surface{placed.width, placed.height, {}});
      canvas->show(reader.screen_width(), reader.screen_height(), background, resampling, kept);
      if (!fills_box) kept = framed_by_background(kept, placed, width, height, background);
    }
    loop_time += delay_milliseconds(*frame);
    if (index % step == step - 1 || index + 1 == layout->frames)
      animation.ends.push_back(loop_time);
  }
  // The second reading must end where the first did.
  if (reader.next_frame()) return NoImage::corrupt;
  if (const auto failure = reader.failure()) return *failure;
  return animation;
}

}  // namespace quemira::picture
