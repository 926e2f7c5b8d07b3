#include <cstddef>
#include <cstdint>

#include "fuzz/checked_sink.h"
#include "fuzz/gif_playback.h"

using namespace quemira::picture::decode;

// Arbitrary bytes through recognition and the decoder it picks, the way a
// cell takes a picture: JPEG at the cell's size, a GIF played through
// under a clock that moves only when told.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const Bytes bytes{data, size};
  switch (recognise(bytes)) {
    case Format::bmp:
      decode_checked([&](auto& sink) { return decode_bmp(bytes, sink); });
      break;
    case Format::jpeg:
      decode_checked([&](auto& sink) { return decode_jpeg(bytes, 113, 128, sink); });
      break;
    case Format::png:
      decode_checked([&](auto& sink) { return decode_png(bytes, sink); });
      break;
    case Format::icon:
    case Format::cursor:
      decode_checked([&](auto& sink) { return decode_icon(bytes, sink); });
      break;
    case Format::gif:
      play_gif(bytes);
      break;
    case Format::pcx:
      decode_checked([&](auto& sink) { return decode_pcx(bytes, sink); });
      break;
    case Format::none:
      break;
  }
  return 0;
}
