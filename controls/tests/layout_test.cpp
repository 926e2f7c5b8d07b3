/*
 * Checks the window's geometry at scale 1 and scaled. scaled maps a design rectangle or length to
 * pixels, and board_places gives the cells, row and column names and selectors of a board size.
 * The 4 by 4 board is pinned to exact rectangles; every other size is checked by properties: the
 * cells' proportions, their order without overlap, staying inside the board's area, and where the
 * names and selectors stand. Further cases check that neighbouring rectangles still meet after
 * scaling and that a scaled length never falls below one pixel.
 */
#include "controls/layout.h"

#include <gtest/gtest.h>

namespace quemira::controls {
namespace {

TEST(ScaledLayout, ScaleOneIsTheDesignAndTwoDoublesIt) {
  const BoardPlaces places = board_places(settings::default_board_size);
  for (const Rect& cell : places.cells) EXPECT_EQ(scaled(cell, 1), cell);
  EXPECT_EQ(scaled(layout::target, 1), layout::target);
  // The first cell of the default board is {33, 31, 115, 130}; at scale 2 every field doubles.
  EXPECT_EQ(scaled(places.cells.front(), 2), (Rect{66, 62, 230, 260}));
  EXPECT_EQ(scaled(places.cells.back(), 2), (Rect{792, 882, 230, 260}));
  EXPECT_EQ(scaled(Rect{0, 0, layout::width, layout::height}, 2), (Rect{0, 0, 1062, 1228}));
  // 531 by 614 at scale 0.5 gives 265.5, rounded up to 266, and 307.
  EXPECT_EQ(scaled(Rect{0, 0, layout::width, layout::height}, 0.5), (Rect{0, 0, 266, 307}));
}

TEST(ScaledLayout, PlacesThatMeetAtScaleOneMeetAtEveryScale) {
  // Two boxes side by side and a third on top of both: their edges stay
  // shared however the products round.
  const Rect left{33, 31, 115, 130}, right{148, 31, 115, 130}, below{33, 161, 230, 7};
  // At 0.5, rounding the left box's x (16.5) and width (57.5) each on its own would give 17 + 58 =
  // 75 against the right box's x of 74, so the check holds only if the shared edge is kept.
  for (const double s : {0.5, 0.75, 1.25, 1.37, 1.5, 1.75, 2.25, 2.5, 3.1, 3.75}) {
    SCOPED_TRACE(testing::Message() << "scale " << s);
    const Rect a = scaled(left, s), b = scaled(right, s), c = scaled(below, s);
    EXPECT_EQ(a.x + a.w, b.x);
    EXPECT_EQ(a.y, b.y);
    EXPECT_EQ(a.h, b.h);
    EXPECT_EQ(c.x, a.x);
    EXPECT_EQ(c.x + c.w, b.x + b.w);
    EXPECT_EQ(a.y + a.h, c.y);
  }
}

TEST(BoardLayout, TheFourByFourBoardKeepsItsOwnPlaces) {
  const BoardPlaces places = board_places({4, 4});
  // The design's fixed cell corners: columns 121 apart, a 115 width plus a 6-pixel gap.
  const int lefts[] = {33, 154, 275, 396}, tops[] = {31, 167, 303, 441};
  ASSERT_EQ(places.cells.size(), 16u);
  for (int k = 0; k < 16; ++k)
    EXPECT_EQ(places.cells[static_cast<std::size_t>(k)],
              (Rect{lefts[k % 4], tops[k / 4], 115, 130}))
        << k;
  const int selector_lefts[] = {148, 217, 286, 356};
  for (int i = 0; i < 4; ++i) {
    // The row and column selectors of the 4 by 4 board must occupy the same rectangles.
    EXPECT_EQ(places.row_selectors[static_cast<std::size_t>(i)],
              (Rect{selector_lefts[i], 304, 45, 45}));
    EXPECT_EQ(places.column_selectors[static_cast<std::size_t>(i)],
              places.row_selectors[static_cast<std::size_t>(i)]);
  }
}

// Every size: cells of the four by four board's proportions, row by row
// without overlap, inside the board's area; each row's name left of it and
// each column's name above it; the selectors inside the window, apart.
TEST(BoardLayout, EverySizeFillsTheBoardsAreaInRowsAndColumns) {
  // The board's area, from (33, 31) to (511, 571); every cell of every size must stay inside it.
  const Rect area{33, 31, 478, 540};
  for (std::int32_t rows = settings::least_side; rows <= settings::most_side; ++rows) {
    for (std::int32_t columns = settings::least_side; columns <= settings::most_side; ++columns) {
      const settings::BoardSize size{rows, columns};
      SCOPED_TRACE(settings::board_size_text(size));
      const BoardPlaces places = board_places(size);
      ASSERT_EQ(places.cells.size(), static_cast<std::size_t>(size.cells()));
      ASSERT_EQ(places.column_names.size(), static_cast<std::size_t>(columns));
      ASSERT_EQ(places.row_names.size(), static_cast<std::size_t>(rows));
      ASSERT_EQ(places.row_selectors.size(), static_cast<std::size_t>(rows));
      ASSERT_EQ(places.column_selectors.size(), static_cast<std::size_t>(columns));
      for (std::int32_t k = 0; k < size.cells(); ++k) {
        const Rect& cell = places.cells[static_cast<std::size_t>(k)];
        // The cell's width over its height, scaled by 130 over 115, must be within 2% of one,
        // keeping the 115 by 130 shape of the 4 by 4 cells.
        EXPECT_NEAR(cell.w * 130.0 / 115 / cell.h, 1.0, 0.02);
        EXPECT_GE(cell.x, area.x);
        EXPECT_GE(cell.y, area.y);
        EXPECT_LE(cell.x + cell.w, area.x + area.w);
        EXPECT_LE(cell.y + cell.h, area.y + area.h);
        if (k % columns > 0) {
          // Strictly greater, so that neighbouring cells never touch and keep a gap between them.
          EXPECT_GT(cell.x, places.cells[static_cast<std::size_t>(k - 1)].x + cell.w);
        }
        if (k >= columns) {
          EXPECT_GT(cell.y, places.cells[static_cast<std::size_t>(k - columns)].y + cell.h);
        }
        const Rect& row_name = places.row_names[static_cast<std::size_t>(k / columns)];
        const Rect& column_name = places.column_names[static_cast<std::size_t>(k % columns)];
        EXPECT_EQ(row_name.y, cell.y);
        // Each row's name must end at or before the first cell of its row, while its top lines up
        // with the cells of that row.
        EXPECT_LE(row_name.x + row_name.w,
                  places.cells[static_cast<std::size_t>(k - k % columns)].x);
        EXPECT_GE(row_name.x, 0);
        EXPECT_EQ(column_name.x, cell.x);
        EXPECT_LE(column_name.y + column_name.h,
                  places.cells[static_cast<std::size_t>(k % columns)].y);
        EXPECT_GE(column_name.y, 0);
      }
      // Selectors run left to right, inside the window's width and with a gap between neighbours.
      for (const std::vector<Rect>* selectors : {&places.row_selectors, &places.column_selectors})
        for (std::size_t i = 0; i < selectors->size(); ++i) {
          EXPECT_GE((*selectors)[i].x, 0);
          EXPECT_LE((*selectors)[i].x + (*selectors)[i].w, layout::width);
          if (i > 0) {
            EXPECT_GT((*selectors)[i].x, (*selectors)[i - 1].x + (*selectors)[i - 1].w);
          }
        }
    }
  }
}

TEST(ScaledLayout, LengthsRoundToThePixelAndKeepAtLeastOne) {
  EXPECT_EQ(scaled(29, 1), 29);
  // 29 at 1.25 is 36.25 and rounds to 36; at 1.5, 43.5 rounds up to 44.
  EXPECT_EQ(scaled(29, 1.25), 36);
  EXPECT_EQ(scaled(29, 1.5), 44);
  EXPECT_EQ(scaled(1, 0.5), 1);
  // 0.25 would round to 0, but a length keeps at least one pixel.
  EXPECT_EQ(scaled(1, 0.25), 1);
  EXPECT_EQ(scaled(1, 2), 2);
}

}  // namespace
}  // namespace quemira::controls
