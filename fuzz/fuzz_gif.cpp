/*
 * Feeds arbitrary bytes to play_gif, which plays them as a GIF.
 */
#include <cstddef>
#include <cstdint>

#include "fuzz/gif_playback.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  play_gif({data, size});
  return 0;
}
