#include <cstddef>
#include <cstdint>
#include <optional>

#include "picture/thumbnail.h"

// Whatever a file in the thumbnail cache holds, its keys are read without
// reading past it, a size read is a size, and keys read come back the same
// from a thumbnail written with them.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quemira::picture;
  const std::optional<ThumbnailFacts> facts = thumbnail_facts({data, size});
  if (!facts) return 0;
  if (facts->width <= 0 || facts->height <= 0) __builtin_trap();
  const quemira::core::ByteData written = thumbnail_png({1, 1, {0, 0, 0}}, facts->uri, 7);
  if (written.empty()) return 0;
  const std::optional<ThumbnailFacts> again = thumbnail_facts(written);
  if (!again || again->uri != facts->uri || again->modification_time != "7" || again->width != 1)
    __builtin_trap();
  return 0;
}
