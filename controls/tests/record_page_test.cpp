/*
 * Tests how record_page turns a record::Summary into the text, 0-to-1 chart heights, axis ticks,
 * board maps and calendar of the record page, and how the helpers it rests on place things:
 * calendar_place, places_held, date_tick_days, map_cell and record_places. Most cases run under
 * the process's default locale and expect the Chinese strings. The last test binds the gettext
 * catalogue under an English locale to check singular and plural forms, and sets the C locale back
 * before it ends.
 */
#include "controls/record_page.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <libintl.h>

#include <clocale>
#include <cstdlib>

#include "core/translation.h"

namespace quemira::controls {
namespace {

using testing::ElementsAre;

TEST(RecordPage, NoTurnsGiveEmptyChartsAndNoShareRight) {
  // With no turns at all the share reads as a dash rather than 0%. The time chart still tops its
  // axis at 1 second, so its scale never collapses to zero.
  const RecordPage page = record_page(record::Summary{});
  EXPECT_EQ(page.title, "训练记录");
  EXPECT_THAT(page.totals,
              ElementsAre("轮数：0", "猜对：—", "现在连对：0", "最多连对：0", "用时：0 分 0 秒"));
  EXPECT_TRUE(page.share_right.heights.empty());
  EXPECT_EQ(page.answer_time.value_ticks.back(), (ValueTick{1, "1 秒"}));
  EXPECT_TRUE(page.maps.empty());
  EXPECT_TRUE(page.missed.empty());
}

TEST(RecordPage, NumbersBecomeHeightsAndLabels) {
  record::Summary summary;
  // 6 right of 8 turns gives 75%. The playing time, 3 h 5 min 59 s in milliseconds, is shown only
  // to the minute once it reaches hours.
  summary.totals = {8, 6, 1, 1, 3, 3 * 3'600'000 + 5 * 60'000 + 59'000};
  summary.by_day = true;
  // Share heights are right over turns: 3/4 = 0.75 and 2/10 = 0.2. Turn heights are against the
  // busiest point, 10: 0.4 and 1.0. Median times are over the 10 s axis: 2500 ms gives 0.25 and
  // 6200 ms gives 0.62.
  summary.points = {{"2026-12-01", 4, 3, 2500}, {"2026-12-13", 10, 2, 6200}};
  // A single 4×4 map with 14 turns. Cell 0 has 2 right of 3, which shows as 67% and is counted by
  // the 3. Cell 15 is 4 of 4. Untouched cells get no share, and one map alone needs no hint to a
  // next one.
  summary.maps = {{4, 4, 14, std::vector<record::CellTally>(16)}};
  summary.maps[0].cells[0] = {3, 2};
  summary.maps[0].cells[15] = {4, 4};
  summary.most_missed = {{"/p/cats/tom.jpg", 7}};

  const RecordPage page = record_page(summary);
  EXPECT_THAT(page.totals, ElementsAre("轮数：8", "猜对：75%", "现在连对：1", "最多连对：3",
                                       "用时：3 小时 5 分"));
  EXPECT_EQ(page.share_right.heights, (std::vector<double>{0.75, 0.2}));
  EXPECT_THAT(page.share_right.turns, ElementsAre("4", "10"));
  EXPECT_EQ(page.share_right.turn_heights, (std::vector<double>{0.4, 1.0}));
  EXPECT_EQ(page.share_right.turns_top_label, "10 轮");
  EXPECT_EQ(page.share_right.first_label, "12-01");
  EXPECT_EQ(page.share_right.last_label, "12-13");
  // Accuracy stands on quarters; the longest median, 6.2 s, sets the time
  // axis at 10 s, halved by a tick.
  EXPECT_THAT(page.share_right.value_ticks,
              ElementsAre(ValueTick{0, "0%"}, ValueTick{0.25, "25%"}, ValueTick{0.5, "50%"},
                          ValueTick{0.75, "75%"}, ValueTick{1, "100%"}));
  EXPECT_THAT(page.answer_time.value_ticks,
              ElementsAre(ValueTick{0, "0 秒"}, ValueTick{0.5, "5 秒"}, ValueTick{1, "10 秒"}));
  EXPECT_EQ(page.answer_time.heights, (std::vector<double>{0.25, 0.62}));
  ASSERT_EQ(page.maps.size(), 1u);
  EXPECT_EQ(page.maps[0].cells[0], (CellShare{2.0 / 3.0, "67%", "3"}));
  EXPECT_EQ(page.maps[0].cells[15], (CellShare{1.0, "100%", "4"}));
  EXPECT_FALSE(page.maps[0].cells[1].share.has_value());
  EXPECT_EQ(page.next_map_hint, "");
  EXPECT_THAT(page.missed, ElementsAre(MissedPicture{"/p/cats/tom.jpg", "tom.jpg", "错 7 次"}));
}

// The last block holds the turns played since the one before it was full,
// and is named by them.
TEST(RecordPage, BlocksAreNamedByTheTurnsTheyHold) {
  const struct {
    std::int64_t first_turn, turns;
    const char* label;
  } cases[] = {
      {1, 10, "第 1–10 轮"},
      {621, 10, "第 621–630 轮"},
      {11, 5, "第 11–15 轮"},
      {21, 1, "第 21 轮"},
  };
  for (const auto& c : cases) {
    record::Summary summary;
    // by_day is left false, so the points are blocks of turns named by their first turn and their
    // count. 621 with 10 turns gives 621–630, and a single turn gives one number with no range.
    summary.points = {{{}, 10, 5, 1000, 1}, {{}, c.turns, 1, 900, c.first_turn}};
    const RecordPage page = record_page(summary);
    EXPECT_EQ(page.share_right.first_label, "第 1–10 轮");
    EXPECT_EQ(page.share_right.last_label, c.label) << c.first_turn << " + " << c.turns;
    EXPECT_EQ(page.share_right.note, "每点十轮；灰条和下面的数字是轮数");
  }
}

TEST(RecordPage, EveryBoardSizeGetsAMapNamedBySizeWithTheKeyToTheNext) {
  record::Summary summary;
  summary.maps = {{2, 3, 40, std::vector<record::CellTally>(6)},
                  {6, 6, 0, std::vector<record::CellTally>(36)}};
  summary.maps[0].cells[3] = {4, 1};
  // The second argument comes back unchanged as the page's unavailable text. Two maps, one of them
  // with no turns, bring the hint to page on to the next board size.
  const RecordPage page = record_page(summary, "记录关了");
  ASSERT_EQ(page.maps.size(), 2u);
  EXPECT_EQ(page.maps[0].size_label, "2×3 的棋盘：图上的时段里 40 轮");
  EXPECT_EQ(page.maps[0].cells.size(), 6u);
  // Cell 3 of the 2×3 board holds 1 right of 4, so its share is 0.25.
  EXPECT_EQ(page.maps[0].cells[3], (CellShare{0.25, "25%", "4"}));
  EXPECT_EQ(page.maps[1].rows, 6);
  EXPECT_EQ(page.maps[1].cells.size(), 36u);
  EXPECT_EQ(page.next_map_hint, "空格键：看下一个大小的棋盘");
  EXPECT_EQ(page.unavailable, "记录关了");
}

// 2025-12-06, a Saturday.
constexpr std::int64_t saturday = 20'428;

// The last column is today's week, Monday on top; the first column is the
// Monday 25 weeks before.
TEST(RecordPage, CalendarPlacesDaysByWeekdayAndWeekEndingWithToday) {
  // Places are {row, column}, with Monday as row 0 and today's week as column 25. A day after
  // today, or before the Monday 25 weeks back, has no place. A Monday as today starts a new column
  // 25 and pushes the previous Monday to column 24.
  const struct {
    std::int64_t today, day;
    std::optional<CalendarPlace> place;
  } cases[] = {
      {saturday, saturday, CalendarPlace{5, 25}},
      {saturday, saturday + 1, std::nullopt},
      {saturday, saturday - 5, CalendarPlace{0, 25}},
      {saturday, saturday - 6, CalendarPlace{6, 24}},
      {saturday, saturday - 5 - 25 * 7, CalendarPlace{0, 0}},
      {saturday, saturday - 6 - 25 * 7, std::nullopt},
      {saturday + 1, saturday + 1, CalendarPlace{6, 25}},
      {saturday + 2, saturday + 2, CalendarPlace{0, 25}},
      {saturday + 2, saturday - 5, CalendarPlace{0, 24}},
      {saturday + 2, saturday + 2 - 25 * 7, CalendarPlace{0, 0}},
      {saturday + 2, saturday + 1 - 25 * 7, std::nullopt},
  };
  for (const auto& c : cases) {
    const std::optional<CalendarPlace> place = calendar_place(c.day, c.today);
    EXPECT_EQ(place, c.place) << "today " << c.today << ", day " << c.day;
  }
}

TEST(RecordPage, PlacesHeldFollowFromTheShareRightOnTheBoard) {
  // The cases fit share times cells less one, held at zero. For example, 0.5 of 9 gives 4.5 − 1 =
  // 3.5, and 0 of 4 gives 0 rather than −1.
  const struct {
    double share;
    std::int32_t cells;
    double held;
  } cases[] = {
      {1.0, 16, 15}, {0.5, 16, 7},  {1.0 / 16, 16, 0}, {0.0, 4, 0},
      {0.75, 4, 2},  {0.5, 9, 3.5}, {0.2, 36, 6.2},
  };
  for (const auto& c : cases)
    EXPECT_NEAR(places_held(c.share, c.cells), c.held, 1e-9) << c.share << " of " << c.cells;
}

// Days 0, 1 and 5 at levels, today day 10, and one day older than the
// calendar: the axis runs from day 0 to today with gaps between.
TEST(RecordPage, LevelChartsStandOnADayAxisWithGaps) {
  record::Summary summary;
  // Today is ten days after saturday. The entry 200 days before is older than the axis and is
  // dropped, so the axis spans days 0 to 10, 11 days ticked every other day.
  summary.today = saturday + 10;
  summary.level_days = {{saturday - 200, 17, 10, 10, 6, 6},
                        {saturday, 11, 4, 3, 4, 4},
                        {saturday + 1, 5, 2, 1, 3, 3},
                        {saturday + 5, 4, 1, 1, 2, 3}};
  const RecordPage page = record_page(summary);
  using Point = DayChart::Point;
  EXPECT_EQ(page.level_reached.days, 11);
  EXPECT_THAT(page.level_reached.date_ticks,
              ElementsAre(DateTick{0, "12-06"}, DateTick{2, "12-08"}, DateTick{4, "12-10"},
                          DateTick{6, "12-12"}, DateTick{8, "12-14"}, DateTick{10, "12-16"}));
  EXPECT_THAT(page.level_reached.value_ticks,
              ElementsAre(ValueTick{0, "第 1 级"}, ValueTick{0.5, ""}, ValueTick{1, "第 15 级"}));
  // A level's height is its level less one over 14, so level 1 sits at the bottom and level 15 at
  // the top. Levels 11, 5 and 4 give 10/14, 4/14 and 3/14.
  EXPECT_THAT(page.level_reached.points,
              ElementsAre(Point{0, 10.0 / 14}, Point{1, 4.0 / 14}, Point{5, 3.0 / 14}));
  // 3 of 4 right on 4x4 is 11 places; 1 of 2 on 3x3, 3.5; all right on 2x3, 5.
  EXPECT_EQ(page.places.days, 11);
  // The places chart tops out at 15, one less than the 16 cells of the largest board here.
  EXPECT_EQ(page.places.value_ticks.back(), (ValueTick{1, "15 个"}));
  EXPECT_EQ(page.places.date_ticks, page.level_reached.date_ticks);
  ASSERT_EQ(page.places.points.size(), 3u);
  EXPECT_NEAR(page.places.points[0].height, 11.0 / 15, 1e-9);
  EXPECT_NEAR(page.places.points[1].height, 3.5 / 15, 1e-9);
  EXPECT_EQ(page.places.points[2].day, 5);
  EXPECT_NEAR(page.places.points[2].height, 5.0 / 15, 1e-9);

  // An empty summary yields no points on either level chart and a message in their place.
  const RecordPage without_levels = record_page(record::Summary{});
  EXPECT_TRUE(without_levels.level_reached.points.empty());
  EXPECT_TRUE(without_levels.places.points.empty());
  EXPECT_EQ(without_levels.no_levels_yet, "还没有按等级训练过");
}

// Dates stand every day while they are few, then every other day, every
// week, and every 2, 4, 8, ... weeks, never more than most_date_ticks of
// them; the first day always has one.
TEST(RecordPage, DateTicksStandAtARegularStepFromTheFirstDay) {
  // The cases never exceed seven ticks. At a week's step, 50 days would need eight ticks (0 to
  // 49), so the step doubles to 14. Likewise, 400 days lands on 16 weeks, 112 days.
  const struct {
    std::int32_t days;
    std::vector<std::int32_t> ticks;
  } cases[] = {
      {1, {0}},
      {7, {0, 1, 2, 3, 4, 5, 6}},
      {8, {0, 2, 4, 6}},
      {14, {0, 2, 4, 6, 8, 10, 12}},
      {15, {0, 7, 14}},
      {43, {0, 7, 14, 21, 28, 35, 42}},
      {50, {0, 14, 28, 42}},
      {182, {0, 28, 56, 84, 112, 140, 168}},
      {400, {0, 112, 224, 336}},
  };
  for (const auto& c : cases) EXPECT_EQ(date_tick_days(c.days), c.ticks) << c.days << " days";
}

// The day with the most turns in the calendar is the darkest; a day before
// it, or after today, neither shows nor sets the shades.
TEST(RecordPage, CalendarShadesDaysByTurnsAgainstTheBusiestDayShown) {
  record::Summary summary;
  summary.today = saturday;
  // The day 200 back, with 100 turns, and the day after today, with 50, both lie outside the
  // calendar. The busiest day shown therefore has 8 turns, and 1, 8 and 3 turns get shades 1, 4
  // and 2.
  summary.recent_days = {{saturday - 200, 100},
                         {saturday - 6, 1},
                         {saturday - 1, 8},
                         {saturday, 3},
                         {saturday + 1, 50}};
  const Calendar calendar = record_page(summary).calendar;
  // Days come out in calendar order, with the Sunday of the previous column first.
  EXPECT_THAT(calendar.days, ElementsAre(CalendarDay{{6, 24}, 1}, CalendarDay{{4, 25}, 4},
                                         CalendarDay{{5, 25}, 2}));
  EXPECT_EQ(calendar.first_label, "06-09");
  EXPECT_EQ(calendar.last_label, "12-06");
  EXPECT_EQ(calendar.weekdays.size(), 7u);
}

// Rows go down and columns across, on boards that are not square above
// all, and every map stays inside its area, at the opening size and in a
// larger window.
TEST(RecordPage, MapCellsStandRowByRowInsideTheMapsArea) {
  const RecordPlaces opening = record_places({record_layout::width, record_layout::height});
  const Rect& grid = record_layout::map_grid;
  // At the opening size a 4×4 board starts at the grid's corner, with square cells 35 on a side.
  EXPECT_EQ(map_cell(opening, 4, 4, 0), (Rect{grid.x, grid.y, 35, 35}));
  const struct {
    std::int32_t rows, columns;
    std::size_t index;
    int row, column;
  } cases[] = {
      {2, 3, 1, 0, 1}, {2, 3, 3, 1, 0},  {2, 3, 5, 1, 2},  {3, 2, 1, 0, 1},
      {3, 2, 2, 1, 0}, {5, 6, 11, 1, 5}, {6, 5, 29, 5, 4}, {2, 2, 3, 1, 1},
  };
  // Each layout is checked: the opening one and a larger window.
  for (const RecordPlaces& places : {opening, record_places({1600, 1000})})
    for (const auto& c : cases) {
      const Rect first = map_cell(places, c.rows, c.columns, 0);
      // The index runs row by row. Its row is index / columns and its column is index % columns,
      // so 5×6 at 11 gives row 1, column 5.
      const Rect cell = map_cell(places, c.rows, c.columns, c.index);
      EXPECT_EQ(cell.x, first.x + c.column * first.w)
          << c.rows << "x" << c.columns << " " << c.index;
      EXPECT_EQ(cell.y, first.y + c.row * first.h) << c.rows << "x" << c.columns << " " << c.index;
      EXPECT_EQ(cell.w, cell.h);
      const Rect last = map_cell(places, c.rows, c.columns, c.rows * c.columns - 1);
      // The board's last cell must end within the grid, whether the board is wider or taller.
      EXPECT_LE(last.x + last.w, places.map_grid.x + places.map_grid.w);
      EXPECT_LE(last.y + last.h, places.map_grid.y + places.map_grid.h);
    }
}

bool inside(const Rect& part, WindowSize size) {
  // True when the rectangle lies wholly within a window of that size, counting from the origin.
  return part.x >= 0 && part.y >= 0 && part.x + part.w <= size.width &&
         part.y + part.h <= size.height;
}

bool apart(const Rect& a, const Rect& b) {
  // Rectangles that only share an edge count as apart, since each test is ≤.
  return a.x + a.w <= b.x || b.x + b.w <= a.x || a.y + a.h <= b.y || b.y + b.h <= a.y;
}

// A window no larger than the opening size has the opening layout; a larger
// one gives every chart and the map more room, keeps the parts apart and
// inside it, and leaves the same margin at its right and bottom.
TEST(RecordPage, RecordPartsGrowWithTheWindowAndStayApartInsideIt) {
  namespace layout = record_layout;
  // Sizes at or below the opening size, in either direction, give the default-built layout
  // unchanged.
  EXPECT_EQ(record_places({layout::width, layout::height}), RecordPlaces{});
  EXPECT_EQ(record_places({600, 300}), RecordPlaces{});
  const WindowSize sizes[] = {{1221, 541}, {1600, 1000}, {1525, 540}, {1220, 900}, {3840, 2160}};
  // For each size, every part must stay inside the window, be no smaller than at the opening size,
  // and overlap no other part.
  for (const WindowSize size : sizes) {
    SCOPED_TRACE(testing::Message() << size.width << " x " << size.height);
    const RecordPlaces places = record_places(size);
    const std::vector<Rect> parts = {places.totals,      places.share_chart,  places.time_chart,
                                     places.level_chart, places.places_chart, places.calendar,
                                     places.map,         places.missed};
    const std::vector<Rect> opening = {
        layout::totals,       layout::share_chart, layout::time_chart, layout::level_chart,
        layout::places_chart, layout::calendar,    layout::map,        layout::missed};
    for (std::size_t i = 0; i < parts.size(); ++i) {
      EXPECT_TRUE(inside(parts[i], size)) << "part " << i;
      EXPECT_GE(parts[i].w, opening[i].w) << "part " << i;
      EXPECT_GE(parts[i].h, opening[i].h) << "part " << i;
      for (std::size_t j = i + 1; j < parts.size(); ++j)
        EXPECT_TRUE(apart(parts[i], parts[j])) << "parts " << i << " and " << j;
    }
    // The map's right edge and the missed list's bottom edge keep the opening layout's distance
    // from the window's edges.
    EXPECT_EQ(places.map.x + places.map.w,
              size.width - (layout::width - layout::map.x - layout::map.w));
    EXPECT_EQ(places.missed.y + places.missed.h,
              size.height - (layout::height - layout::missed.y - layout::missed.h));
    EXPECT_GE(places.calendar_cell_side, layout::calendar_cell_side);
    EXPECT_GE(places.most_map_cell_side, layout::most_map_cell_side);
    // The calendar's 26 weeks of squares and the labels under them fit it.
    EXPECT_LE(48 + controls::calendar_weeks * (places.calendar_cell_side + 1), places.calendar.w);
    EXPECT_LE(36 + 7 * (places.calendar_cell_side + 1) + 16, places.calendar.h);
  }
  // Twice the room across and down gives the charts far more than their
  // opening room.
  const RecordPlaces doubled = record_places({2 * layout::width, 2 * layout::height});
  // Growth is more than proportional: doubling the window more than doubles the share chart.
  EXPECT_GT(doubled.share_chart.w, 2 * layout::share_chart.w);
  EXPECT_GT(doubled.share_chart.h, 2 * layout::share_chart.h);
}

TEST(RecordPage, EnglishCountsOneTurnAndMoreTurnsInTheirOwnForms) {
  // Fails rather than skips when the English locale is not installed, with the message naming the
  // script that creates it.
  ASSERT_NE(std::setlocale(LC_ALL, "en_US.UTF-8"), nullptr) << "scripts/install-deps makes it";
  // gettext lets LANGUAGE override the locale, so leaving it set could pick another catalogue.
  unsetenv("LANGUAGE");
  // Points the text domain at the built catalogues and asks for UTF-8 output, whatever the
  // locale's own codeset.
  bindtextdomain(core::text_domain, QUEMIRA_CATALOGUES);
  bind_textdomain_codeset(core::text_domain, "UTF-8");
  record::Summary summary;
  summary.by_day = true;
  summary.points = {{"2026-12-01", 1, 1, 900}};
  record::Summary blocks;
  // The last block holds a single turn, which checks the singular label with no range.
  blocks.points = {{{}, 10, 5, 1000, 1}, {{}, 1, 1, 900, 11}};
  const RecordPage by_blocks = record_page(blocks);
  // One 4×4 map with 1 turn and one 2×2 map with 2 turns give a singular and a plural size label.
  summary.maps = {{4, 4, 1, std::vector<record::CellTally>(16)},
                  {2, 2, 2, std::vector<record::CellTally>(4)}};
  const RecordPage one = record_page(summary);
  // Raising the only day's turns from 1 to 2 moves the turns axis label from singular to plural.
  summary.points[0].turns = 2;
  const RecordPage two = record_page(summary);
  // All pages are built before this, so the expectations below compare stored strings while later
  // tests run under the C locale again.
  std::setlocale(LC_ALL, "C");

  EXPECT_EQ(by_blocks.share_right.first_label,
            "Turns 1\xa8"
            "C10");
  EXPECT_EQ(by_blocks.share_right.last_label, "Turn 11");
  EXPECT_EQ(one.share_right.turns_top_label, "1 turn");
  EXPECT_EQ(two.share_right.turns_top_label, "2 turns");
  EXPECT_EQ(one.maps[0].size_label,
            "4\xa1\xc1"
            "4 board: 1 turn in the period shown");
  EXPECT_EQ(one.maps[1].size_label,
            "2\xa1\xc1"
            "2 board: 2 turns in the period shown");
}

}  // namespace
}  // namespace quemira::controls
