/*
 * Turns each picture's recent results into an integer weight and draws one index with chance in
 * proportion to its weight, taking the random number from the function passed in.
 */
#include "game/missed_back.h"

#include <algorithm>
#include <numeric>

namespace quemira::game {

namespace {

// The weights, named here alone.
constexpr std::int32_t missed_last_time = 8;
constexpr std::int32_t never_asked = 4;
constexpr std::int32_t right_last_time = 2;
constexpr std::int32_t right_every_time = 1;

}  // namespace

std::int32_t draw_weight(const std::vector<bool>& recent) {
  if (recent.empty()) return never_asked;
  // front is the newest turn, so a miss there outweighs any older result.
  if (!recent.front()) return missed_last_time;
  // Two rights out of two remembered turns still weigh right_last_time; only a full run of
  // turns_remembered rights drops to the least.
  const bool right_throughout = recent.size() >= static_cast<std::size_t>(turns_remembered) &&
                                std::ranges::all_of(recent, [](bool right) { return right; });
  return right_throughout ? right_every_time : right_last_time;
}

std::vector<std::int32_t> draw_weights(const PictureHistory& history,
                                       const std::vector<core::Text>& pictures) {
  std::vector<std::int32_t> weights;
  for (const std::vector<bool>& recent : history(pictures)) weights.push_back(draw_weight(recent));
  // Pictures the history gives no list for are padded as never asked, and lists beyond the
  // pictures are cut off.
  weights.resize(pictures.size(), draw_weight({}));
  return weights;
}

std::size_t weighted_index(const std::vector<std::int32_t>& weights,
                           const std::function<std::int32_t(std::int32_t)>& below) {
  const std::int32_t total = std::accumulate(weights.begin(), weights.end(), std::int32_t{0});
  // For example, weights {8, 4, 1} total 13; a draw of 10 passes 8 with 2 left, and 2 < 4 returns
  // index 1.
  std::int32_t drawn = below(total);
  for (std::size_t i = 0; i < weights.size(); ++i) {
    if (drawn < weights[i]) return i;
    drawn -= weights[i];
  }
  // Reached only when the draw is not below the total.
  return weights.size() - 1;
}

}  // namespace quemira::game
