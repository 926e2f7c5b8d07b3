#pragma once

#include <array>
#include <vector>

#include "settings/board_size.h"

namespace quemira::controls {

// A control's place in the window's client area: left, top, width, height.
struct Rect {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
  bool operator==(const Rect&) const = default;
};

// Where everything stands at scale 1; every other scale multiplies these.
namespace layout {

// The client area the controls were laid out in.
inline constexpr int width = 531;
inline constexpr int height = 614;
// In fullscreen no caption bar shows the caption, and with it the tally: it
// is drawn in a band of this height above the layout, in text of this size.
inline constexpr int caption_band = 24;
inline constexpr int caption_band_text = 16;

inline constexpr Rect target{156, 48, 232, 248};
inline constexpr Rect prompt{104, 1, 334, 44};
inline constexpr int selector_top = 304;
inline constexpr int selector_side = 45;
inline constexpr Rect guess{236, 373, 80, 68};
inline constexpr Rect refresh_button{167, 576, 80, 32};
inline constexpr Rect start_button{296, 576, 80, 32};
inline constexpr Rect confirm_button{236, 452, 80, 32};
// Right of the Start button, in the strip below the board.
inline constexpr Rect countdown{384, 576, 140, 32};

// The board of four rows of four, place by place. Its gap between rows C
// and D is two pixels wider than the others.
namespace four_by_four {
inline constexpr std::array<int, 4> cell_lefts{33, 154, 275, 396};
inline constexpr std::array<int, 4> cell_tops{31, 167, 303, 441};
inline constexpr int cell_width = 115;
inline constexpr int cell_height = 130;
inline constexpr std::array<int, 4> selector_lefts{148, 217, 286, 356};
}  // namespace four_by_four

// The line around every picture box, inside its place.
inline constexpr int picture_border = 1;

}  // namespace layout

// Where a board's cells and the names of its rows and columns stand at scale
// 1. The board of four rows of four keeps the places above; every other
// size fills the same area with cells of the same proportions, centred.
struct BoardPlaces {
  std::vector<Rect> cells;             // row by row
  std::vector<Rect> column_names;      // above each column, left to right
  std::vector<Rect> row_names;         // left of each row, top to bottom
  std::vector<Rect> row_selectors;     // the letters to double-click
  std::vector<Rect> column_selectors;  // the digits to double-click
};
BoardPlaces board_places(settings::BoardSize size);

// A length at scale s, rounded to the nearest pixel and never below one:
// font sizes and line widths.
int scaled(int length, double s);

// A place at scale s. Each edge is rounded on its own, so that controls whose
// edges meet or line up at scale 1 still do at every scale; a width or height
// may differ by a pixel from the rounded product.
Rect scaled(const Rect& place, double s);

}  // namespace quemira::controls
