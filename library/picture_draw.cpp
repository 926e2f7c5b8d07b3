#include "library/picture_draw.h"

#include <numeric>
#include <utility>
#include <vector>

#include "core/random.h"
#include "game/missed_back.h"

namespace quemira::library {

namespace {

// The generator gives 15 bits a draw, too few to reach every picture of a
// large folder; two draws give 30.
std::int32_t random_index(std::int32_t count) {
  core::RandomGenerator& generator = core::random_generator();
  const std::int64_t high = generator.random_number(0, 0x7FFF);
  const std::int64_t low = generator.random_number(0, 0x7FFF);
  return static_cast<std::int32_t>(((high << 15) | low) % count);
}

// Every picture of a folder with no more than the board's cells, each in a
// cell of its own drawn at random: the first steps of a shuffle of the cells.
std::vector<core::Text> into_random_cells(const core::List<core::Text>& images,
                                          std::int32_t cells) {
  std::vector<std::int32_t> places(static_cast<std::size_t>(cells));
  std::iota(places.begin(), places.end(), 0);
  std::vector<core::Text> board(static_cast<std::size_t>(cells));
  for (std::int32_t k = 0; k < images.count(); ++k) {
    const std::int32_t pick = k + random_index(cells - k);
    std::swap(places[static_cast<std::size_t>(k)], places[static_cast<std::size_t>(pick)]);
    board[static_cast<std::size_t>(places[static_cast<std::size_t>(k)])] = images.element(k + 1);
  }
  return board;
}

}  // namespace

std::vector<core::Text> draw_pictures(const core::List<core::Text>& images, std::int32_t cells) {
  if (images.count() <= cells) return into_random_cells(images, cells);
  // The first `cells` steps of a shuffle of the positions: each step takes
  // one of those not yet taken.
  std::vector<std::int32_t> positions(static_cast<std::size_t>(images.count()));
  std::iota(positions.begin(), positions.end(), 1);
  std::vector<core::Text> drawn;
  for (std::int32_t k = 0; k < cells; ++k) {
    const std::int32_t pick = k + random_index(images.count() - k);
    std::swap(positions[static_cast<std::size_t>(k)], positions[static_cast<std::size_t>(pick)]);
    drawn.push_back(images.element(positions[static_cast<std::size_t>(k)]));
  }
  return drawn;
}

std::vector<core::Text> draw_pictures(const core::List<core::Text>& images, std::int32_t cells,
                                      std::vector<std::int32_t> weights) {
  if (images.count() <= cells) return into_random_cells(images, cells);
  std::vector<std::int32_t> positions(static_cast<std::size_t>(images.count()));
  std::iota(positions.begin(), positions.end(), 1);
  std::vector<core::Text> drawn;
  for (std::int32_t k = 0; k < cells; ++k) {
    const std::size_t pick = game::weighted_index(weights, random_index);
    drawn.push_back(images.element(positions[pick]));
    positions.erase(positions.begin() + static_cast<std::ptrdiff_t>(pick));
    weights.erase(weights.begin() + static_cast<std::ptrdiff_t>(pick));
  }
  return drawn;
}

}  // namespace quemira::library
