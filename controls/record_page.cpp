#include "controls/record_page.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <initializer_list>
#include <string>

#include "core/translation.h"

namespace quemira::controls {

namespace {

long long percent(std::int64_t part, std::int64_t whole) {
  return std::llround(100.0 * static_cast<double>(part) / static_cast<double>(whole));
}

core::Text time_played(std::int64_t ms) {
  const long long minutes = ms / 60'000;
  if (minutes >= 60) return core::translated(u8"用时：%d 小时 %d 分", minutes / 60, minutes % 60);
  return core::translated(u8"用时：%d 分 %d 秒", minutes, ms / 1000 % 60);
}

std::vector<core::Text> totals(const record::Totals& totals) {
  return {core::translated(u8"轮数：%d", totals.turns),
          totals.turns > 0 ? core::translated(u8"猜对：%d%%", percent(totals.right, totals.turns))
                           : core::translated(u8"猜对：—"),
          core::translated(u8"现在连对：%d", totals.current_run),
          core::translated(u8"最多连对：%d", totals.best_run), time_played(totals.played_ms)};
}

// The smallest of 1, 2, 5, 10, 20, 50, ... seconds at or above the longest.
double time_axis_seconds(double longest_ms) {
  double top = 1;
  for (int step = 0; top * 1000 < longest_ms; ++step) top *= step % 3 == 1 ? 2.5 : 2;
  return top;
}

// A day's label without its year; a block's as the turns it holds, which
// for the last block may be fewer than ten.
core::Text point_label(const record::Point& point, bool by_day) {
  if (by_day) return point.label.substr(5);
  if (point.turns == 1) return core::translated(u8"第 %d 轮", point.first_turn);
  return core::translated(u8"第 %d–%d 轮", point.first_turn, point.first_turn + point.turns - 1);
}

Chart chart(const record::Summary& summary, core::Text title) {
  Chart chart;
  chart.title = std::move(title);
  chart.note = summary.by_day ? core::translated(u8"每点一天；灰条和下面的数字是那一天的轮数")
                              : core::translated(u8"每点十轮；灰条和下面的数字是轮数");
  if (!summary.points.empty()) {
    chart.first_label = point_label(summary.points.front(), summary.by_day);
    chart.last_label = point_label(summary.points.back(), summary.by_day);
  }
  std::int64_t most_turns = 0;
  for (const record::Point& point : summary.points) {
    chart.turns.push_back(std::to_string(point.turns));
    most_turns = std::max(most_turns, point.turns);
  }
  for (const record::Point& point : summary.points)
    chart.turn_heights.push_back(static_cast<double>(point.turns) /
                                 static_cast<double>(most_turns));
  chart.turns_top_label = core::counted(u8"%d 轮", most_turns, most_turns);
  return chart;
}

Chart share_right_chart(const record::Summary& summary) {
  Chart share = chart(summary, core::translated(u8"猜对的比例"));
  for (int quarter = 0; quarter <= 4; ++quarter)
    share.value_ticks.push_back({quarter / 4.0, core::translated(u8"%d%%", 25 * quarter)});
  for (const record::Point& point : summary.points)
    share.heights.push_back(static_cast<double>(point.right) / static_cast<double>(point.turns));
  return share;
}

Chart answer_time_chart(const record::Summary& summary) {
  Chart time = chart(summary, core::translated(u8"回答用时（中位数）"));
  double longest = 0;
  for (const record::Point& point : summary.points)
    longest = std::max(longest, point.median_answer_ms);
  const double top_seconds = time_axis_seconds(longest);
  for (const double share : {0.0, 0.5, 1.0})
    time.value_ticks.push_back({share, core::translated(u8"%g 秒", share * top_seconds)});
  for (const record::Point& point : summary.points)
    time.heights.push_back(point.median_answer_ms / (top_seconds * 1000));
  return time;
}

// "12-13" for a day counted from 1970-01-01.
core::Text month_and_day(std::int64_t day) {
  const auto seconds = static_cast<std::time_t>(day * 86400);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[8];
  std::strftime(text, sizeof text, "%m-%d", &utc);
  return text;
}

// Monday-based weeks: 1970-01-01 was a Thursday.
std::int64_t week_of(std::int64_t day) { return (day + 3) / 7; }
int weekday_of(std::int64_t day) { return static_cast<int>((day + 3) % 7); }

// The first day the calendar shows, the Monday of its first column.
std::int64_t calendar_start(std::int64_t today) {
  return (week_of(today) - (calendar_weeks - 1)) * 7 - 3;
}

// The axis's top: the smallest multiple of five at or above the value.
int top_of_fives(double value) { return std::max(5, static_cast<int>(std::ceil(value / 5)) * 5); }

DayChart day_chart(std::int64_t first, std::int64_t last, core::Text title, core::Text note) {
  DayChart chart;
  chart.title = std::move(title);
  chart.note = std::move(note);
  chart.days = static_cast<std::int32_t>(last - first + 1);
  for (const std::int32_t day : date_tick_days(chart.days))
    chart.date_ticks.push_back({day, month_and_day(first + day)});
  return chart;
}

// The axis's bottom and top, labelled, and a grid line halfway.
std::vector<ValueTick> bottom_and_top(core::Text bottom, core::Text top) {
  return {{0, std::move(bottom)}, {0.5, {}}, {1, std::move(top)}};
}

void level_charts(const record::Summary& summary, RecordPage& page) {
  std::vector<record::LevelDay> days;
  const std::int64_t start = calendar_start(summary.today);
  for (const record::LevelDay& day : summary.level_days)
    if (day.day >= start && day.turns > 0) days.push_back(day);
  // Both charts share one axis: from the first day at levels the calendar
  // covers to today, or to the last day played if the clock is behind it.
  const std::int64_t first = days.empty() ? summary.today : days.front().day;
  const std::int64_t last = days.empty() ? summary.today : std::max(summary.today, days.back().day);

  page.level_reached = day_chart(first, last, core::translated(u8"每天达到的最高等级"),
                                 core::translated(u8"每点一天；没有按等级训练的日子空着"));
  std::int32_t highest = 1;
  for (const record::LevelDay& day : days) highest = std::max(highest, day.highest_level);
  const int top_level = top_of_fives(highest);
  page.level_reached.value_ticks =
      bottom_and_top(core::translated(u8"第 %d 级", 1), core::translated(u8"第 %d 级", top_level));
  for (const record::LevelDay& day : days)
    page.level_reached.points.push_back(
        {static_cast<std::int32_t>(day.day - first),
         static_cast<double>(day.highest_level - 1) / (top_level - 1)});

  page.places = day_chart(first, last, core::translated(u8"记住的位置"),
                          core::translated(u8"每点一天，由那天玩得最多的棋盘和猜对的比例算出"));
  std::vector<double> held;
  for (const record::LevelDay& day : days)
    held.push_back(places_held(static_cast<double>(day.right) / static_cast<double>(day.turns),
                               day.rows * day.columns));
  const int top_places =
      top_of_fives(held.empty() ? 0 : *std::max_element(held.begin(), held.end()));
  page.places.value_ticks =
      bottom_and_top(core::translated(u8"%d 个", 0), core::translated(u8"%d 个", top_places));
  for (std::size_t i = 0; i < days.size(); ++i)
    page.places.points.push_back(
        {static_cast<std::int32_t>(days[i].day - first), held[i] / top_places});
  page.no_levels_yet = core::translated(u8"还没有按等级训练过");
}

Calendar calendar(const record::Summary& summary) {
  Calendar calendar;
  calendar.title = core::translated(u8"每天玩的轮数");
  calendar.note = core::translated(u8"最近 26 周，每格一天；颜色越深，那天玩得越多");
  calendar.weekdays = {core::translated(u8"周一"), {}, core::translated(u8"周三"), {},
                       core::translated(u8"周五"), {}, core::translated(u8"周日")};
  calendar.first_label = month_and_day(calendar_start(summary.today));
  calendar.last_label = month_and_day(summary.today);
  calendar.fewer = core::translated(u8"少");
  calendar.more = core::translated(u8"多");
  std::int64_t most = 0;
  for (const record::DayTurns& day : summary.recent_days)
    if (calendar_place(day.day, summary.today)) most = std::max(most, day.turns);
  for (const record::DayTurns& day : summary.recent_days) {
    const std::optional<CalendarPlace> place = calendar_place(day.day, summary.today);
    if (!place || day.turns <= 0) continue;
    const auto shade = static_cast<int>(
        std::ceil(static_cast<double>(calendar_shades * day.turns) / static_cast<double>(most)));
    calendar.days.push_back({*place, shade});
  }
  return calendar;
}

core::Text file_name(const core::Text& path) {
  const std::size_t slash = path.rfind('/');
  return slash == core::Text::npos ? path : path.substr(slash + 1);
}

}  // namespace

std::optional<CalendarPlace> calendar_place(std::int64_t day, std::int64_t today) {
  const std::int64_t column = week_of(day) - week_of(today) + (calendar_weeks - 1);
  if (day > today || column < 0) return std::nullopt;
  return CalendarPlace{weekday_of(day), static_cast<int>(column)};
}

// A player who holds K of a board's N places answers right whenever the
// picture asked stands in one of them, and otherwise guesses among the
// N - K places left, right one time in N - K:
//   p = K / N + (N - K) / N * 1 / (N - K) = (K + 1) / N,
// so a share right of p on that board tells K = p * N - 1. A share at or
// below chance, 1 / N, holds no place; a day all right holds N - 1, as the
// last place follows from the others.
double places_held(double share_right, std::int32_t cells) {
  return std::clamp(share_right * cells - 1, 0.0, static_cast<double>(cells));
}

std::vector<std::int32_t> date_tick_days(std::int32_t days) {
  std::int32_t step = 1;
  for (int tried = 0; (days - 1) / step + 1 > most_date_ticks; ++tried)
    step = tried == 0 ? 2 : tried == 1 ? 7 : step * 2;
  std::vector<std::int32_t> ticks;
  for (std::int32_t day = 0; day < days; day += step) ticks.push_back(day);
  return ticks;
}

namespace {

// A length that grows by its share of the room beyond the opening size.
int grown(int length, int extra, int whole) {
  return length + static_cast<int>(static_cast<long long>(extra) * length / whole);
}

// Down a column the parts share the extra height by their heights, each
// keeping its gap to the one above; the last takes what rounding left.
void share_down(std::initializer_list<Rect*> parts, int x, int w, int extra_h) {
  int whole = 0;
  for (const Rect* part : parts) whole += part->h;
  int moved = 0;
  for (Rect* part : parts) {
    const bool last = part == *(parts.end() - 1);
    const int h = last ? part->h + extra_h - moved : grown(part->h, extra_h, whole);
    const int was = part->h;
    *part = {x, part->y + moved, w, h};
    moved += h - was;
  }
}

}  // namespace

RecordPlaces record_places(WindowSize size) {
  namespace layout = record_layout;
  RecordPlaces places;
  const int extra_w = std::max(0, size.width - layout::width);
  const int extra_h = std::max(0, size.height - layout::height);
  // Three columns across, sharing the extra width by their widths: the
  // value charts, the day charts over the calendar, and the map over the
  // pictures; the gaps between them stay.
  const int columns_w = layout::share_chart.w + layout::level_chart.w + layout::map.w;
  const int left_w = grown(layout::share_chart.w, extra_w, columns_w);
  const int middle_w = grown(layout::level_chart.w, extra_w, columns_w);
  const int middle_x = layout::level_chart.x + (left_w - layout::share_chart.w);
  const int right_x =
      layout::map.x + (middle_x - layout::level_chart.x) + (middle_w - layout::level_chart.w);
  const int right_w = layout::map.w + layout::map.x + extra_w - right_x;
  share_down({&places.share_chart, &places.time_chart}, layout::share_chart.x, left_w, extra_h);
  share_down({&places.level_chart, &places.places_chart, &places.calendar}, middle_x, middle_w,
             extra_h);
  share_down({&places.map, &places.missed}, right_x, right_w, extra_h);

  // The calendar's squares and the map's cells grow as their parts do.
  const double calendar_growth =
      std::min(static_cast<double>(places.calendar.w) / layout::calendar.w,
               static_cast<double>(places.calendar.h) / layout::calendar.h);
  places.calendar_cell_side = static_cast<int>(layout::calendar_cell_side * calendar_growth);
  const Rect& map = places.map;
  places.map_grid = {
      map.x + (layout::map_grid.x - layout::map.x), map.y + (layout::map_grid.y - layout::map.y),
      map.w - (layout::map.w - layout::map_grid.w), map.h - (layout::map.h - layout::map_grid.h)};
  const double map_growth = std::min(static_cast<double>(map.w) / layout::map.w,
                                     static_cast<double>(map.h) / layout::map.h);
  places.most_map_cell_side = static_cast<int>(layout::most_map_cell_side * map_growth);
  return places;
}

Rect map_cell(const RecordPlaces& places, std::int32_t rows, std::int32_t columns,
              std::size_t index) {
  const Rect& grid = places.map_grid;
  const int side = std::min({places.most_map_cell_side, grid.h / rows, grid.w / columns});
  const int row = static_cast<int>(index) / columns, column = static_cast<int>(index) % columns;
  return {grid.x + column * side, grid.y + row * side, side, side};
}

RecordPage record_page(const record::Summary& summary, core::Text unavailable) {
  RecordPage page;
  page.title = core::translated(u8"训练记录");
  page.unavailable = std::move(unavailable);
  page.totals = totals(summary.totals);
  page.share_right = share_right_chart(summary);
  page.answer_time = answer_time_chart(summary);
  level_charts(summary, page);
  page.calendar = calendar(summary);
  page.map_title = core::translated(u8"答案在每一格时猜对的比例");
  page.map_note = core::translated(u8"每格：猜对的比例，下面是轮数");
  for (const record::BoardMap& map : summary.maps) {
    BoardMapPage& shown = page.maps.emplace_back();
    shown.rows = map.rows;
    shown.columns = map.columns;
    shown.size_label = core::counted(u8"%d×%d 的棋盘：图上的时段里 %d 轮", map.turns_shown,
                                     map.rows, map.columns, map.turns_shown);
    for (const record::CellTally& tally : map.cells) {
      CellShare& cell = shown.cells.emplace_back();
      if (tally.turns == 0) continue;
      cell = {static_cast<double>(tally.right) / static_cast<double>(tally.turns),
              core::translated(u8"%d%%", percent(tally.right, tally.turns)),
              std::to_string(tally.turns)};
    }
  }
  if (page.maps.size() > 1) page.next_map_hint = core::translated(u8"空格键：看下一个大小的棋盘");
  page.missed_title = core::translated(u8"错得最多的图片");
  for (const record::Missed& missed : summary.most_missed)
    page.missed.push_back(
        {missed.picture, file_name(missed.picture), core::translated(u8"错 %d 次", missed.misses)});
  page.nothing_yet = core::translated(u8"还没有记录");
  return page;
}

}  // namespace quemira::controls
