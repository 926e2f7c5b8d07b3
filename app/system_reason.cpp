/*
 * Turns an errno value into the system's message as game text, or "?" when that message won't
 * convert.
 */
#include "app/system_reason.h"

#include <cstring>

#include "core/encoding.h"

namespace quemira::app {

core::Text system_reason(int error) {
  return core::text_from_utf8(std::strerror(error)).value_or(core::Text("?"));
}

}  // namespace quemira::app
