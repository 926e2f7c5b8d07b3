#include "controls/record_page.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace quemira::controls {
namespace {

using testing::ElementsAre;

TEST(RecordPage, NoTurnsGiveEmptyChartsAndNoShareRight) {
  const RecordPage page = record_page(record::Summary{});
  EXPECT_EQ(page.title, "训练记录");
  EXPECT_THAT(page.totals,
              ElementsAre("轮数：0", "猜对：—", "现在连对：0", "最多连对：0", "用时：0 分 0 秒"));
  EXPECT_TRUE(page.share_right.heights.empty());
  EXPECT_EQ(page.answer_time.top_label, "1 秒");
  for (const CellShare& cell : page.cells) EXPECT_FALSE(cell.share.has_value());
  EXPECT_TRUE(page.missed.empty());
}

TEST(RecordPage, NumbersBecomeHeightsAndLabels) {
  record::Summary summary;
  summary.totals = {8, 6, 1, 1, 3, 3 * 3'600'000 + 5 * 60'000 + 59'000};
  summary.by_day = true;
  summary.points = {{"2026-12-01", 4, 3, 2500}, {"2026-12-13", 10, 2, 6200}};
  summary.cells[0] = {3, 2};
  summary.cells[15] = {4, 4};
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
  // The longest median, 6.2 s, sets the time axis at 10 s.
  EXPECT_EQ(page.answer_time.top_label, "10 秒");
  EXPECT_EQ(page.answer_time.heights, (std::vector<double>{0.25, 0.62}));
  EXPECT_EQ(page.cells[0], (CellShare{2.0 / 3.0, "67%"}));
  EXPECT_EQ(page.cells[15], (CellShare{1.0, "100%"}));
  EXPECT_FALSE(page.cells[1].share.has_value());
  EXPECT_THAT(page.missed, ElementsAre(MissedPicture{"/p/cats/tom.jpg", "tom.jpg", "错 7 次"}));
}

TEST(RecordPage, BlocksAreNamedByTheirTurns) {
  record::Summary summary;
  summary.points = {{"1-10", 10, 5, 1000}, {"11-20", 3, 3, 900}};
  const RecordPage page = record_page(summary);
  EXPECT_EQ(page.share_right.first_label, "第 1-10 轮");
  EXPECT_EQ(page.share_right.last_label, "第 11-20 轮");
  EXPECT_EQ(page.share_right.note, "每点十轮；灰条和下面的数字是轮数");
}

}  // namespace
}  // namespace quemira::controls
