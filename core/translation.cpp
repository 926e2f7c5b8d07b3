#include "core/translation.h"

#include "core/encoding.h"

namespace quemira::core {

Text translated(const char8_t* message) {
  const std::string_view utf8(reinterpret_cast<const char*>(message));
  return text_from_utf8(utf8).value_or(Text());
}

}  // namespace quemira::core
