#pragma once

#include <array>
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
  std::array<CellShare, 16> cells;
  core::Text missed_title;
  std::vector<MissedPicture> missed;
  // Said where a part has nothing to show yet.
  core::Text nothing_yet;
};

RecordPage record_page(const record::Summary& summary);

// Where the parts of the record window stand at scale 1.
namespace record_layout {
inline constexpr int width = 780;
inline constexpr int height = 540;
inline constexpr Rect totals{16, 12, 748, 40};
inline constexpr Rect share_chart{16, 64, 420, 220};
inline constexpr Rect time_chart{16, 300, 420, 220};
inline constexpr Rect map{500, 64, 264, 220};
inline constexpr Rect missed{500, 300, 264, 220};
inline constexpr int thumbnail_width = 60;
inline constexpr int thumbnail_height = 45;
}  // namespace record_layout

}  // namespace quemira::controls
