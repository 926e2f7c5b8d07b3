#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "controls/layout.h"
#include "controls/scale.h"
#include "core/text.h"
#include "record/reader.h"

namespace quemira::controls {

// A labelled line across a plot, at a share of its height from 0 (bottom)
// to 1 (top); one without a label is a plain grid line.
struct ValueTick {
  double height = 0;
  core::Text label;
  bool operator==(const ValueTick&) const = default;
};

// One chart of the record window, ready to be drawn: every value is a share
// of the plot's height, every label a text.
struct Chart {
  core::Text title;
  // What a point stands for, and that the numbers under it are its turns.
  core::Text note;
  // The value axis, bottom first.
  std::vector<ValueTick> value_ticks;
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

// A date under a day chart's time axis, its day counted from the axis's
// first day.
struct DateTick {
  std::int32_t day = 0;
  core::Text label;
  bool operator==(const DateTick&) const = default;
};

// A chart over days, on a time axis where a day without a point is a gap.
struct DayChart {
  core::Text title;
  core::Text note;
  // The value axis, bottom first.
  std::vector<ValueTick> value_ticks;
  // How many days the axis spans, first and last included.
  std::int32_t days = 0;
  // Dates at a regular step from the axis's first day.
  std::vector<DateTick> date_ticks;
  struct Point {
    // Counted from the axis's first day.
    std::int32_t day = 0;
    // From 0 (bottom) to 1 (top).
    double height = 0;
    bool operator==(const Point&) const = default;
  };
  // Oldest first.
  std::vector<Point> points;
  bool operator==(const DayChart&) const = default;
};

// The calendar's weeks, a column each with Monday at the top.
inline constexpr int calendar_weeks = 26;
inline constexpr int calendar_shades = 4;

struct CalendarPlace {
  int row = 0;
  int column = 0;
  bool operator==(const CalendarPlace&) const = default;
};

// Where `day` stands in the calendar whose last column is the week of
// `today` (both in days since 1970-01-01): rows Monday to Sunday, columns
// oldest week first; none for a day before the calendar or after today.
std::optional<CalendarPlace> calendar_place(std::int64_t day, std::int64_t today);

// A day of play in the calendar, shaded from 1 (fewest turns) to
// calendar_shades (the most turns of any day shown).
struct CalendarDay {
  CalendarPlace place;
  int shade = 1;
  bool operator==(const CalendarDay&) const = default;
};

struct Calendar {
  core::Text title;
  core::Text note;
  // Beside rows Monday to Sunday; some are empty.
  std::vector<core::Text> weekdays;
  // The first column's Monday and today.
  core::Text first_label;
  core::Text last_label;
  // The ends of the shades' key.
  core::Text fewer;
  core::Text more;
  std::vector<CalendarDay> days;
};

// How many of a board's `cells` places a player holds who answers right at
// the share `share_right`, from 0 to `cells`.
double places_held(double share_right, std::int32_t cells);

// A cell of the board map: how often the player was right when the answer
// stood there, and in how many turns.
struct CellShare {
  // From 0 to 1; none for a cell that was never the answer.
  std::optional<double> share;
  core::Text label;
  core::Text turns;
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
  // Training by levels day by day, and the days played.
  DayChart level_reached;
  DayChart places;
  // Said in the level charts before any turn at levels.
  core::Text no_levels_yet;
  Calendar calendar;
  core::Text map_title;
  // What the two numbers in a cell are.
  core::Text map_note;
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

// The dates of a day chart's axis of `days` days: the first day and every
// step after it, the step the shortest of 1, 2 and 7 days and 2, 4, 8, ...
// weeks that keeps them to most_date_ticks.
inline constexpr int most_date_ticks = 7;
std::vector<std::int32_t> date_tick_days(std::int32_t days);

// Where the parts of the record window stand at scale 1, at the size it
// opens at.
namespace record_layout {
inline constexpr int width = 1220;
inline constexpr int height = 540;
inline constexpr Rect totals{16, 12, 748, 40};
inline constexpr Rect share_chart{16, 64, 420, 220};
inline constexpr Rect time_chart{16, 300, 420, 220};
inline constexpr Rect level_chart{480, 64, 420, 148};
inline constexpr Rect places_chart{480, 222, 420, 148};
// Squares of calendar_cell_side, a gap of one between them, right of the
// weekdays and under the title and note.
inline constexpr Rect calendar{480, 384, 420, 136};
inline constexpr int calendar_cell_side = 11;
inline constexpr Rect map{940, 64, 264, 220};
// The cells of the map, at most this area; its row letters stand left of it,
// its column digits above it, the size's name, the note and the key below
// it.
inline constexpr Rect map_grid{964, 108, 240, 140};
inline constexpr int most_map_cell_side = 40;
inline constexpr Rect missed{940, 300, 264, 220};
inline constexpr int thumbnail_width = 60;
inline constexpr int thumbnail_height = 45;
}  // namespace record_layout

// Where the parts stand in a window of `size` at scale 1, no smaller than
// the size it opens at: the charts, the map and the list of pictures share
// the room it has beyond that size, the totals and the pictures keep theirs.
struct RecordPlaces {
  Rect totals = record_layout::totals;
  Rect share_chart = record_layout::share_chart;
  Rect time_chart = record_layout::time_chart;
  Rect level_chart = record_layout::level_chart;
  Rect places_chart = record_layout::places_chart;
  Rect calendar = record_layout::calendar;
  int calendar_cell_side = record_layout::calendar_cell_side;
  Rect map = record_layout::map;
  Rect map_grid = record_layout::map_grid;
  int most_map_cell_side = record_layout::most_map_cell_side;
  Rect missed = record_layout::missed;
  bool operator==(const RecordPlaces&) const = default;
};

RecordPlaces record_places(WindowSize size);

// Where the cell at `index`, counted row by row, of a map of `rows` rows and
// `columns` columns stands: square cells, as large as the map's area lets
// them be up to their largest, from its top left corner.
Rect map_cell(const RecordPlaces& places, std::int32_t rows, std::int32_t columns,
              std::size_t index);

}  // namespace quemira::controls
