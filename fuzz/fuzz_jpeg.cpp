#include <cstddef>
#include <cstdint>

#include "fuzz/checked_sink.h"

// A cell's size, where the scaled decode runs, and a size no image reaches,
// where every pixel is decoded.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using quemira::picture::decode::decode_jpeg;
  decode_checked([&](auto& sink) { return decode_jpeg({data, size}, 113, 128, sink); });
  decode_checked([&](auto& sink) { return decode_jpeg({data, size}, 1 << 16, 1 << 16, sink); });
  return 0;
}
