#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "core/text.h"

// Pictures missed before come back more often: each picture weighs in a
// draw by how it went the last times it was the picture to find.
namespace quemira::game {

// How many of a picture's last turns count.
inline constexpr int turns_remembered = 3;

// How each picture went its last turns_remembered times as the picture to
// find, right true, newest first: one list per picture asked about.
using PictureHistory =
    std::function<std::vector<std::vector<bool>>(const std::vector<core::Text>& pictures)>;

// The weight of a picture with that history: missed last time the most,
// never asked next, right every one of the turns remembered the least.
std::int32_t draw_weight(const std::vector<bool>& recent);

// Each picture's weight in a draw, in the order given, by how it went as the
// history tells.
std::vector<std::int32_t> draw_weights(const PictureHistory& history,
                                       const std::vector<core::Text>& pictures);

// One index drawn by weight: index i comes weights[i] times in their total.
// `below(n)` gives a random number from 0 to n - 1; weights are positive.
std::size_t weighted_index(const std::vector<std::int32_t>& weights,
                           const std::function<std::int32_t(std::int32_t)>& below);

}  // namespace quemira::game
