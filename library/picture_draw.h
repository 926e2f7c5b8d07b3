#pragma once

#include <cstdint>

#include "core/list.h"
#include "core/text.h"

namespace quemira::library {

// The pictures a board of `cells` shows from a folder the player named: when
// the folder has more, `cells` of them drawn at random, each as likely as any
// other, in random order so that they land in random cells; otherwise all of
// them as collected. Draws from the program's generator without reseeding it.
core::List<core::Text> draw_pictures(const core::List<core::Text>& images, std::int32_t cells);

}  // namespace quemira::library
