#include "controls/record_page.h"

#include <algorithm>
#include <cmath>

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

// A day's label without its year; a block's as the turns it holds.
core::Text point_label(const record::Point& point, bool by_day) {
  if (by_day) return point.label.substr(5);
  return core::translated(u8"第 %s 轮", point.label);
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
  share.top_label = "100%";
  share.bottom_label = "0%";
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
  time.top_label = core::translated(u8"%g 秒", top_seconds);
  time.bottom_label = core::translated(u8"%g 秒", 0.0);
  for (const record::Point& point : summary.points)
    time.heights.push_back(point.median_answer_ms / (top_seconds * 1000));
  return time;
}

core::Text file_name(const core::Text& path) {
  const std::size_t slash = path.rfind('/');
  return slash == core::Text::npos ? path : path.substr(slash + 1);
}

}  // namespace

Rect map_cell(std::int32_t rows, std::int32_t columns, std::size_t index) {
  namespace layout = record_layout;
  const int side = std::min(
      {layout::most_map_cell_side, layout::map_grid.h / rows, layout::map_grid.w / columns});
  const int row = static_cast<int>(index) / columns, column = static_cast<int>(index) % columns;
  return {layout::map_grid.x + column * side, layout::map_grid.y + row * side, side, side};
}

RecordPage record_page(const record::Summary& summary, core::Text unavailable) {
  RecordPage page;
  page.title = core::translated(u8"训练记录");
  page.unavailable = std::move(unavailable);
  page.totals = totals(summary.totals);
  page.share_right = share_right_chart(summary);
  page.answer_time = answer_time_chart(summary);
  page.map_title = core::translated(u8"答案在每一格时猜对的比例");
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
              core::translated(u8"%d%%", percent(tally.right, tally.turns))};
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
