#pragma once

#include <cstdint>
#include <vector>

#include "core/list.h"
#include "core/text.h"

namespace quemira::library {

// The pictures a board of `cells` shows by its drawn rules, cell by cell, the
// empty text for a cell with none: when the folder has more, `cells` of them
// drawn at random, each as likely as any other, in random order so that they
// land in random cells; otherwise all of them, each in a cell drawn at
// random, so that no two refreshes need give the same board. Draws from the
// program's generator without reseeding it.
std::vector<core::Text> draw_pictures(const core::List<core::Text>& images, std::int32_t cells);

// The same draw with weights: each step takes one of the pictures not yet
// taken, picture k (1-based) weights[k - 1] times as likely as a picture of
// weight 1. Weights are positive, one per picture.
std::vector<core::Text> draw_pictures(const core::List<core::Text>& images, std::int32_t cells,
                                      std::vector<std::int32_t> weights);

}  // namespace quemira::library
