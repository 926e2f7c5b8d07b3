#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/text.h"

namespace quemira::settings {

// How many rows and columns of cells the board has. Rows are named by
// letters from A and columns by digits from 1, so a side is at most six.
struct BoardSize {
  std::int32_t rows = 4;
  std::int32_t columns = 4;

  std::int32_t cells() const { return rows * columns; }
  bool operator==(const BoardSize&) const = default;
};

inline constexpr std::int32_t least_side = 2;
inline constexpr std::int32_t most_side = 6;
inline constexpr std::int32_t most_cells = most_side * most_side;

// The sizes the player is offered, smallest first; the default among them.
inline constexpr std::array<BoardSize, 9> offered_board_sizes{
    {{2, 2}, {2, 3}, {3, 3}, {3, 4}, {4, 4}, {4, 5}, {5, 5}, {5, 6}, {6, 6}}};
inline constexpr BoardSize default_board_size{4, 4};

// The name of cell k (1 to size.cells()), counted row by row: its row letter,
// then its column digit, "A1" for the first.
core::Text cell_name(BoardSize size, std::int32_t cell);

// "3x4" for three rows of four; the same form is read back, any size from
// 2x2 to 6x6, and nothing else.
std::string board_size_text(BoardSize size);
std::optional<BoardSize> board_size_from_text(std::string_view text);

}  // namespace quemira::settings
