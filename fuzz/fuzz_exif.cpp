#include <cstddef>
#include <cstdint>

#include "picture/decode/exif.h"

using namespace quemira::picture::decode;

// The same bytes walked as JPEG segments and as PNG chunks.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const Bytes bytes{data, size};
  exif_orientation(Format::jpeg, bytes);
  exif_orientation(Format::png, bytes);
  return 0;
}
