/*
 * Places a board's cells, row and column names and selectors at scale 1, and converts places to
 * any scale. The four by four board copies its fixed tables; any other size derives one cell size
 * from the board area and the four by four cell's proportions, then steps cells out from a centred
 * start. Names sit just above the first row and left of the first column.
 */
#include "controls/layout.h"

#include <algorithm>
#include <cmath>

namespace quemira::controls {

namespace {

int edge(int at, double s) { return static_cast<int>(std::lround(at * s)); }

// The area every board fills, the gap between its cells, and the room its
// row and column names take beside it.
constexpr Rect board_area{33, 31, 478, 540};
constexpr int cell_gap = 6;
constexpr int column_name_height = 21;
constexpr int column_name_gap = 5;
constexpr int row_name_width = 32;
constexpr int row_name_gap = 1;
// The selectors stand in one line, centred under the target.
constexpr int selector_pitch = 69;
constexpr int selectors_centre = 274;
constexpr int selector_space = selector_pitch - layout::selector_side;

std::vector<int> spread(int first, int length, int count) {
  std::vector<int> starts;
  // Each start is one length and one gap past the one before: first 35 and length 90 give 35, 131,
  // 227.
  for (int i = 0; i < count; ++i) starts.push_back(first + i * (length + cell_gap));
  return starts;
}

std::vector<Rect> selector_places(std::int32_t count) {
  std::vector<Rect> places;
  for (int i = 0; i < count; ++i) {
    const int left = count == 4 ? layout::four_by_four::selector_lefts[static_cast<std::size_t>(i)]
                                : selectors_centre - (count * selector_pitch - selector_space) / 2 +
                                      i * selector_pitch;
    places.push_back({left, layout::selector_top, layout::selector_side, layout::selector_side});
  }
  return places;
}

}  // namespace

BoardPlaces board_places(settings::BoardSize size) {
  std::vector<int> lefts, tops;
  int width = 0, height = 0;
  if (size == settings::BoardSize{4, 4}) {
    lefts.assign(layout::four_by_four::cell_lefts.begin(), layout::four_by_four::cell_lefts.end());
    tops.assign(layout::four_by_four::cell_tops.begin(), layout::four_by_four::cell_tops.end());
    width = layout::four_by_four::cell_width;
    height = layout::four_by_four::cell_height;
  } else {
    // Cells of the four by four board's proportions, as large as the area
    // takes them.
    const double across =
        static_cast<double>(board_area.w - (size.columns - 1) * cell_gap) / size.columns;
    const double down = static_cast<double>(board_area.h - (size.rows - 1) * cell_gap) / size.rows;
    const double factor = std::min(across / layout::four_by_four::cell_width,
                                   down / layout::four_by_four::cell_height);
    // For five by five, across is 90.8 and down 103.2, the factor min(0.790, 0.794) = 0.790, so
    // cells of 90 by 102; truncating keeps the board inside the area.
    width = static_cast<int>(layout::four_by_four::cell_width * factor);
    height = static_cast<int>(layout::four_by_four::cell_height * factor);
    const int board_width = size.columns * width + (size.columns - 1) * cell_gap;
    const int board_height = size.rows * height + (size.rows - 1) * cell_gap;
    // Five columns of 90 take 474, so the first left is 33 + 2 = 35.
    lefts = spread(board_area.x + (board_area.w - board_width) / 2, width, size.columns);
    tops = spread(board_area.y + (board_area.h - board_height) / 2, height, size.rows);
  }
  BoardPlaces places;
  for (const int top : tops)
    for (const int left : lefts) places.cells.push_back({left, top, width, height});
  // On the four by four board this is 31 − 5 − 21 = 5, and the row names' left below is 33 − 1 −
  // 32 = 0.
  const int names_top = tops.front() - column_name_gap - column_name_height;
  for (const int left : lefts)
    places.column_names.push_back({left, names_top, width, column_name_height});
  const int names_left = lefts.front() - row_name_gap - row_name_width;
  for (const int top : tops) places.row_names.push_back({names_left, top, row_name_width, height});
  places.row_selectors = selector_places(size.rows);
  places.column_selectors = selector_places(size.columns);
  return places;
}

// The floor of one keeps a border or font from vanishing: 1 at scale 0.4 rounds to 0 but gives 1.
int scaled(int length, double s) { return std::max(1, edge(length, s)); }

Rect scaled(const Rect& place, double s) {
  const int left = edge(place.x, s), top = edge(place.y, s);
  // The width is the rounded right edge minus the rounded left: x 33 and w 115 at 1.5 give left 50
  // and right 222, so 172 rather than 173.
  return {left, top, edge(place.x + place.w, s) - left, edge(place.y + place.h, s) - top};
}

}  // namespace quemira::controls
