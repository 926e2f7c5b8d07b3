#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/encoding.h"

// A file system name is bytes: held as a text and given back, any byte string
// has to come back as it was, or the game opens another file or none. The
// converter kept for a walk holds names exactly as the one-off conversion.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view name(reinterpret_cast<const char*>(data), size);
  const quemira::core::Text text = quemira::core::text_from_name(name);
  if (quemira::core::utf8_from_text(text) != name) __builtin_trap();
  static quemira::core::NameConverter converter;
  if (converter.text_from_name(name) != text) __builtin_trap();
  return 0;
}
