#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "controls/layout.h"
#include "core/text.h"
#include "record/reader.h"

namespace quemira::controls {

// One chart of the record window, ready to be drawn: every value is a share
// of the plot's height, every label a text.
struct Chart {
  core::Text title;
  // What a point stands for, and that the numbers under it are its turns.
  core::Text note;
  // The value axis at its top and bottom.
  core::Text top_label;
  core::Text bottom_label;
  // The first and the last point's day or block.
  core::Text first_label;
  core::Text last_label;
  // Oldest first, from 0 (bottom) to 1 (top).
  std::vector<double> heights;
  // Each point's number of turns, as a number and as a bar's share of the
  // plot's height, whose top stands for the most turns of any point.
  std::vector<core::Text> turns;
  std::vector<double> turn_heights;
  core::Text turns_top_label;
  bool operator==(const Chart&) const = default;
};

// A cell of the board map: how often the player was right when the answer
// stood there.
struct CellShare {
  // From 0 to 1; none for a cell that was never the answer.
  std::optional<double> share;
  core::Text label;
  bool operator==(const CellShare&) const = default;
};

// The map of one board size, cells row by row.
struct BoardMapPage {
  std::int32_t rows = 4;
  std::int32_t columns = 4;
  // The size, and how many turns the shown period holds on it.
  core::Text size_label;
  std::vector<CellShare> cells;
  bool operator==(const BoardMapPage&) const = default;
};

struct MissedPicture {
  core::Text path;
  // The file's name, shown in place of a picture that has gone.
  core::Text name;
  core::Text misses;
  bool operator==(const MissedPicture&) const = default;
};

// Everything the record window shows, from the record's numbers; the
// toolkit only draws it.
struct RecordPage {
  core::Text title;
  std::vector<core::Text> totals;
  Chart share_right;
  Chart answer_time;
  core::Text map_title;
  // The size played most in the shown period first; the others follow, one
  // key away.
  std::vector<BoardMapPage> maps;
  // Names the key, where there is more than one size.
  core::Text next_map_hint;
  core::Text missed_title;
  std::vector<MissedPicture> missed;
  // Said where a part has nothing to show yet.
  core::Text nothing_yet;
  // Why the record is off or could not be read, said above everything else.
  core::Text unavailable;
};

// `unavailable` says why the record is off or could not be read, if it is.
RecordPage record_page(const record::Summary& summary, core::Text unavailable = {});

// Where the parts of the record window stand at scale 1.
namespace record_layout {
inline constexpr int width = 780;
inline constexpr int height = 540;
inline constexpr Rect totals{16, 12, 748, 40};
inline constexpr Rect share_chart{16, 64, 420, 220};
inline constexpr Rect time_chart{16, 300, 420, 220};
inline constexpr Rect map{500, 64, 264, 220};
// The cells of the map, at most this area; its row letters stand left of it,
// its column digits above it, the size's name and the key below it.
inline constexpr Rect map_grid{524, 108, 240, 160};
inline constexpr int most_map_cell_side = 40;
inline constexpr Rect missed{500, 300, 264, 220};
inline constexpr int thumbnail_width = 60;
inline constexpr int thumbnail_height = 45;
}  // namespace record_layout

// Where the cell at `index`, counted row by row, of a map of `rows` rows and
// `columns` columns stands at scale 1: square cells, as large as the map's
// area lets them be up to their largest, from its top left corner.
Rect map_cell(std::int32_t rows, std::int32_t columns, std::size_t index);

}  // namespace quemira::controls
