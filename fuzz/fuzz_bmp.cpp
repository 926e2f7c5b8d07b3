#include <cstddef>
#include <cstdint>

#include "fuzz/checked_sink.h"

// Run-length codes of a few bytes may describe a picture of millions of rows,
// nearly all black; they stream through at next to no cost, so the fuzzer
// keeps them.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  decode_checked([&](auto& sink) {
    return quemira::picture::decode::decode_bmp({data, size}, sink);
  });
  return 0;
}
