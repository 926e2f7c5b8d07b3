/*
 * Converts board sizes to and from their "rows x columns" text and names cells by row letter and
 * column digit.
 */
#include "settings/board_size.h"

namespace quemira::settings {

core::Text cell_name(BoardSize size, std::int32_t cell) {
  // Cells count from 1, row by row: cell 7 on a 3x4 board gives (7-1)/4 = 1, so 'B', and (7-1)%4 =
  // 2, so '3', making "B3".
  const char row = static_cast<char>('A' + (cell - 1) / size.columns);
  const char column = static_cast<char>('1' + (cell - 1) % size.columns);
  return {row, column};
}

std::string board_size_text(BoardSize size) {
  return std::to_string(size.rows) + "x" + std::to_string(size.columns);
}

std::optional<BoardSize> board_size_from_text(std::string_view text) {
  const auto side = [](char digit) -> std::optional<std::int32_t> {
    // Only the single digits from least_side to most_side pass, so "1x4" and "7x2" fail.
    if (digit < '0' + least_side || digit > '0' + most_side) return std::nullopt;
    return digit - '0';
  };
  // The text must be exactly three bytes with a lowercase 'x'; callers that accept "3X4" lower it
  // first.
  if (text.size() != 3 || text[1] != 'x') return std::nullopt;
  const std::optional<std::int32_t> rows = side(text[0]);
  const std::optional<std::int32_t> columns = side(text[2]);
  if (!rows || !columns) return std::nullopt;
  return BoardSize{*rows, *columns};
}

}  // namespace quemira::settings
