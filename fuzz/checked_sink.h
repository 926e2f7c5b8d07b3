#pragma once

#include <cstdlib>

#include "picture/decode/decoders.h"

// Takes a decoder's rows and stops the run when the decoder breaks the
// sink's contract: rows of the wrong size, too many rows, or a picture said
// to be whole that lacks some. Every pixel is read, so the sanitizers see
// rows that point outside their buffers.
class CheckedSink final : public quemira::picture::decode::RowSink {
 public:
  bool begin(int width, int height, bool) override {
    if (begun_ || width <= 0 || height <= 0) std::abort();
    begun_ = true;
    width_ = width;
    height_ = height;
    return true;
  }
  void row(std::span<const std::uint8_t> rgba) override {
    if (rgba.size() != static_cast<std::size_t>(width_) * 4) std::abort();
    take(1);
    for (const std::uint8_t byte : rgba) sum_ += byte;
  }
  void bgr_row(std::span<const std::uint8_t> bgr) override {
    if (bgr.size() != static_cast<std::size_t>(width_) * 3) std::abort();
    take(1);
    for (const std::uint8_t byte : bgr) sum_ += byte;
  }
  void row_on_black(std::int64_t left, std::span<const std::uint8_t> rgba) override {
    if (left < 0 || rgba.size() % 4 != 0 ||
        left + static_cast<std::int64_t>(rgba.size() / 4) > width_)
      std::abort();
    take(1);
    for (const std::uint8_t byte : rgba) sum_ += byte;
  }
  void black_rows(std::int64_t count) override { take(count); }

  void finish(bool whole) {
    if (whole && rows_ != height_) std::abort();
    seen_ = sum_;
  }

 private:
  void take(std::int64_t count) {
    if (!begun_ || count < 0 || count > height_ - rows_) std::abort();
    rows_ += count;
  }

  bool begun_ = false;
  std::int64_t width_ = 0, height_ = 0, rows_ = 0;
  unsigned sum_ = 0;
  // Kept so the reads above are not optimised away.
  volatile unsigned seen_ = 0;
};

// Runs one decoding into a fresh checked sink.
template <typename Decode>
void decode_checked(Decode decode) {
  CheckedSink sink;
  sink.finish(static_cast<bool>(decode(sink)));
}
