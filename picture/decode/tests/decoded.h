/*
 * Decodes a picture into a whole RGBA bitmap and checks that streaming the same decode into
 * StretchSink matches the reference stretch of that bitmap. decoded runs one decode into
 * BitmapSink. That sink allocates in begin, places each row in order (flipping for bottom-up
 * pictures) and returns the bitmap only when the decoder reports the picture whole. streamed first
 * calls decoded, then runs the decode four more times, once for each size and resampling. A decode
 * callable must therefore give the same outcome each time it runs over the same data. The
 * per-format helpers wrap the decoder functions in lambdas that capture the data by reference.
 */
#pragma once

// Decoders run into a whole bitmap, for comparing with other decoders' output.

#include <gtest/gtest.h>

#include <optional>

#include "picture/decode/decoders.h"
#include "picture/stretch.h"
#include "picture/tests/reference_stretch.h"

namespace quemira::picture::decode {

// Puts the rows where they belong in a bitmap, and fails the test if a
// decoder breaks the sink's contract.
class BitmapSink final : public RowSink {
 public:
  // Returns false when make_bitmap gives no bitmap, which tells the decoder to stop. A second
  // begin fails the test and replaces the bitmap.
  bool begin(int width, int height, bool bottom_up) override {
    EXPECT_FALSE(bitmap_) << "begun twice";
    bitmap_ = make_bitmap(width, height);
    bottom_up_ = bottom_up;
    return bitmap_.has_value();
  }
  // Copies at most one row's width of bytes even when the size check fails, so an oversized span
  // cannot write past the row.
  void row(std::span<const std::uint8_t> rgba) override {
    std::uint8_t* out = next_row();
    if (!out) return;
    EXPECT_EQ(rgba.size(), std::size_t{4} * bitmap_->width);
    std::copy_n(rgba.begin(), std::min<std::size_t>(rgba.size(), std::size_t{4} * bitmap_->width),
                out);
  }
  // Swaps BGR to RGB and makes every pixel opaque: bytes 10 20 30 become 30 20 10 255.
  void bgr_row(std::span<const std::uint8_t> bgr) override {
    std::uint8_t* out = next_row();
    if (!out) return;
    EXPECT_EQ(bgr.size(), std::size_t{3} * bitmap_->width);
    const std::size_t width = std::min<std::size_t>(bgr.size() / 3, bitmap_->width);
    for (std::size_t x = 0; x < width; ++x, out += 4) {
      out[0] = bgr[x * 3 + 2];
      out[1] = bgr[x * 3 + 1];
      out[2] = bgr[x * 3];
      out[3] = 255;
    }
  }
  // Sets only the alpha of every pixel and leaves the colour bytes as make_bitmap left them. It
  // then copies rgba starting left pixels in. If ASSERT_LE fails it returns from this void
  // function, so the copy never runs past the row.
  void row_on_black(std::int64_t left, std::span<const std::uint8_t> rgba) override {
    std::uint8_t* out = next_row();
    if (!out) return;
    for (int x = 0; x < bitmap_->width; ++x) out[x * 4 + 3] = 255;
    ASSERT_LE(static_cast<std::size_t>(left) * 4 + rgba.size(), std::size_t{4} * bitmap_->width);
    std::copy(rgba.begin(), rgba.end(), out + left * 4);
  }

  // Each black row is a row_on_black with nothing drawn, so it counts against the height like any
  // other row.
  void black_rows(std::int64_t count) override {
    for (std::int64_t i = 0; i < count; ++i) row_on_black(0, {});
  }

  // The picture, when the decoder said it came whole.
  std::optional<Bitmap> result(bool whole) {
    // A decode that is not whole discards the bitmap, even when every row arrived.
    if (!whole) return std::nullopt;
    EXPECT_TRUE(bitmap_ && rows_ == bitmap_->height) << "a whole picture lacks rows";
    return std::move(bitmap_);
  }

 private:
  // Gives the start of the next row, or nullptr when there is no bitmap or all rows are already
  // given. A bottom-up picture of height 4 fills y = 3, 2, 1, 0 in turn.
  std::uint8_t* next_row() {
    EXPECT_TRUE(bitmap_ && rows_ < bitmap_->height) << "a row too many";
    if (!bitmap_ || rows_ >= bitmap_->height) return nullptr;
    const int y = bottom_up_ ? bitmap_->height - 1 - rows_ : rows_;
    ++rows_;
    return bitmap_->rgba.data() + static_cast<std::size_t>(y) * bitmap_->width * 4;
  }

  std::optional<Bitmap> bitmap_;
  bool bottom_up_ = false;
  // Rows handed out so far; it is compared with the height both to refuse extra rows and to judge
  // completeness.
  int rows_ = 0;
};

template <typename Decode>
std::optional<Bitmap> decoded(Decode decode) {
  BitmapSink sink;
  // The decoder's result only needs an explicit conversion to bool.
  const bool whole = static_cast<bool>(decode(sink));
  return sink.result(whole);
}

// The decoded bitmap, once the same decoding streamed straight into the
// stretch has been checked to show exactly what stretching that bitmap
// shows: shrunk and grown, smooth and plain, over a background that
// translucent pixels reveal.
template <typename Decode>
std::optional<Bitmap> streamed(Decode decode) {
  auto bitmap = decoded(decode);
  struct Size {
    int width, height;
  };
  // Each run decodes afresh into a new surface, so nothing carries over between sizes or
  // resamplings.
  for (const Size size : {Size{113, 128}, Size{5, 3}}) {
    for (const Resampling resampling : {Resampling::smooth, Resampling::plain}) {
      Surface surface{size.width, size.height, {}};
      StretchSink sink(button_face, resampling, surface);
      // Because of &&, finish runs only after the decode succeeds, and both must succeed for the
      // stream to count as whole.
      const bool whole = decode(sink) && sink.finish();
      EXPECT_EQ(whole, bitmap.has_value()) << "streamed and decoded whole differ";
      // A mismatch in whole-ness has already been reported, and with no bitmap there is nothing to
      // compare.
      if (!whole || !bitmap) continue;
      EXPECT_EQ(surface.rgb,
                reference::stretch(*bitmap, button_face, resampling, size.width, size.height))
          << "streamed into " << size.width << "x" << size.height
          << (resampling == Resampling::smooth ? " smooth" : " plain");
    }
  }
  return bitmap;
}

// The lambda holds data by reference but is used only within this call, so the reference stays
// valid.
inline std::optional<Bitmap> decoded_bmp(Bytes data) {
  return decoded([&](RowSink& sink) { return decode_bmp(data, sink); });
}
inline std::optional<Bitmap> decoded_icon(Bytes data) {
  return decoded([&](RowSink& sink) { return decode_icon(data, sink); });
}
inline std::optional<Bitmap> decoded_pcx(Bytes data) {
  return decoded([&](RowSink& sink) { return decode_pcx(data, sink); });
}
inline std::optional<Bitmap> decoded_png(Bytes data) {
  return decoded([&](RowSink& sink) { return decode_png(data, sink); });
}
inline std::optional<Bitmap> decoded_jpeg(Bytes data, int wanted_width, int wanted_height) {
  return decoded(
      [&](RowSink& sink) { return decode_jpeg(data, wanted_width, wanted_height, sink); });
}

inline std::optional<Bitmap> streamed_bmp(Bytes data) {
  return streamed([&](RowSink& sink) { return decode_bmp(data, sink); });
}
inline std::optional<Bitmap> streamed_icon(Bytes data) {
  return streamed([&](RowSink& sink) { return decode_icon(data, sink); });
}
inline std::optional<Bitmap> streamed_pcx(Bytes data) {
  return streamed([&](RowSink& sink) { return decode_pcx(data, sink); });
}
inline std::optional<Bitmap> streamed_png(Bytes data) {
  return streamed([&](RowSink& sink) { return decode_png(data, sink); });
}
inline std::optional<Bitmap> streamed_jpeg(Bytes data, int wanted_width, int wanted_height) {
  return streamed(
      [&](RowSink& sink) { return decode_jpeg(data, wanted_width, wanted_height, sink); });
}

}  // namespace quemira::picture::decode
