#include "library/line_choice.h"

#include <algorithm>
#include <limits>

#include "core/random.h"

namespace quemira::library {

core::Text choose_line(const game::FolderList& lines) {
  if (lines.count() == 0) return {};
  core::reseed();
  // A draw gives one of the first 32768 lines however many there are, so a
  // count beyond the generator's 32-bit range draws as that range does.
  const auto last = static_cast<std::int32_t>(
      std::min<std::int64_t>(lines.count(), std::numeric_limits<std::int32_t>::max()));
  return lines.line(core::random_generator().random_number(1, last));
}

}  // namespace quemira::library
