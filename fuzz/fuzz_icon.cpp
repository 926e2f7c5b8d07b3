/*
 * Feeds arbitrary bytes to decode_icon through a CheckedSink, which aborts on any breach of the
 * row contract.
 */
#include <cstddef>
#include <cstdint>

#include "fuzz/checked_sink.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  decode_checked([&](auto& sink) {
    return quemira::picture::decode::decode_icon({data, size}, sink);
  });
  return 0;
}
