#include "record/reader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "record/keeper.h"
#include "record/tests/record_fixture.h"

namespace quemira::record {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

void keep_all(const std::string& path, const std::vector<Turn>& turns) {
  Keeper keeper(path);
  for (const Turn& turn : turns) ASSERT_EQ(keeper.keep(turn), std::nullopt);
}

std::vector<std::string> labels(const Summary& summary) {
  std::vector<std::string> labels;
  for (const Point& point : summary.points) labels.push_back(point.label);
  return labels;
}

TEST(Reader, NoRecordReadsAsNoTurnsAndMakesNothing) {
  const RecordFolder folder;
  Reader reader(folder.path());
  const Summary summary = reader.summary();
  EXPECT_EQ(summary.totals.turns, 0);
  EXPECT_THAT(summary.points, IsEmpty());
  EXPECT_THAT(summary.most_missed, IsEmpty());
  EXPECT_THAT(reader.recent_outcomes({"/pictures/a/cat.jpg"}, 3), ElementsAre(IsEmpty()));
  EXPECT_FALSE(std::filesystem::exists(folder.folder + "/state"));
}

// One day of play: right, right, wrong, abandoned, right, right, right,
// wrong, with answer times 1 to 8 seconds.
TEST(Reader, OneDayIsReadInBlocksOfTenWithTotalsRunsAndCells) {
  const RecordFolder folder;
  const Outcome outcomes[] = {Outcome::right,     Outcome::right, Outcome::wrong,
                              Outcome::abandoned, Outcome::right, Outcome::right,
                              Outcome::right,     Outcome::wrong, Outcome::right};
  std::vector<Turn> turns;
  for (int i = 0; i < 9; ++i)
    turns.push_back(turn_at(first_day_ms + i * 60'000, outcomes[i], i < 4 ? "A1" : "D4",
                            "/p/" + std::to_string(i % 2) + ".jpg",
                            static_cast<std::uint32_t>((i + 1) * 1000)));
  keep_all(folder.path(), turns);

  const Summary summary = Reader(folder.path()).summary();
  EXPECT_EQ(summary.totals.turns, 8);
  EXPECT_EQ(summary.totals.right, 6);
  EXPECT_EQ(summary.totals.abandoned, 1);
  EXPECT_EQ(summary.totals.best_run, 3);
  EXPECT_EQ(summary.totals.current_run, 1);
  EXPECT_EQ(summary.totals.played_ms, 9 * 500 + 45'000);
  EXPECT_FALSE(summary.by_day);
  ASSERT_THAT(labels(summary), ElementsAre("1-10"));
  EXPECT_EQ(summary.points[0].turns, 8);
  EXPECT_EQ(summary.points[0].right, 6);
  // Times 1, 2, 3, 5, 6, 7, 8, 9 seconds: the middle two are 5 and 6.
  EXPECT_EQ(summary.points[0].median_answer_ms, 5500);
  EXPECT_EQ(summary.cells[0].turns, 3);
  EXPECT_EQ(summary.cells[0].right, 2);
  EXPECT_EQ(summary.cells[15].turns, 5);
  EXPECT_EQ(summary.cells[15].right, 4);
  EXPECT_EQ(summary.cells[5].turns, 0);
  // Turn 3 (/p/0.jpg) and turn 8 (/p/1.jpg) were missed, once each.
  ASSERT_EQ(summary.most_missed.size(), 2u);
  EXPECT_EQ(summary.most_missed[0].misses, 1);
}

TEST(Reader, ManyDaysAreReadPerDayOverTheLastSixtyDaysOfPlay) {
  const RecordFolder folder;
  std::vector<Turn> turns;
  // 70 days of play, every other calendar day; on day d, d % 3 + 1 turns,
  // the first of them wrong, with answer times of 1, 2, 3 seconds.
  for (int d = 0; d < 70; ++d)
    for (int t = 0; t <= d % 3; ++t)
      turns.push_back(turn_at(first_day_ms + 2 * d * day_ms + t * 1000,
                              t == 0 ? Outcome::wrong : Outcome::right, "B2", "/p/x.jpg",
                              static_cast<std::uint32_t>((t + 1) * 1000)));
  keep_all(folder.path(), turns);

  const Summary summary = Reader(folder.path()).summary();
  EXPECT_TRUE(summary.by_day);
  ASSERT_EQ(summary.points.size(), 60u);
  // Day 10 of play is 20 calendar days after the first.
  EXPECT_EQ(summary.points.front().label, "2025-12-26");
  EXPECT_EQ(summary.points.front().turns, 2);
  EXPECT_EQ(summary.points.front().right, 1);
  EXPECT_EQ(summary.points.front().median_answer_ms, 1500);
  EXPECT_EQ(summary.points.back().turns, 1);  // day 69
  EXPECT_EQ(summary.points.back().median_answer_ms, 1000);
  EXPECT_EQ(summary.points[1].turns, 3);
  EXPECT_EQ(summary.points[1].median_answer_ms, 2000);
  ASSERT_EQ(summary.most_missed.size(), 1u);
  EXPECT_EQ(summary.most_missed[0].picture, "/p/x.jpg");
  EXPECT_EQ(summary.most_missed[0].misses, 70);
}

TEST(Reader, BlocksOfTenFollowTheConfirmedTurnsAndShowTheLastSixty) {
  const RecordFolder folder;
  std::vector<Turn> turns;
  for (int i = 0; i < 625; ++i)
    turns.push_back(turn_at(first_day_ms + i, i % 10 == 0 ? Outcome::wrong : Outcome::right));
  keep_all(folder.path(), turns);

  const Summary summary = Reader(folder.path()).summary();
  ASSERT_EQ(summary.points.size(), 60u);
  EXPECT_EQ(summary.points.front().label, "31-40");
  EXPECT_EQ(summary.points.front().right, 9);
  EXPECT_EQ(summary.points.back().label, "621-630");
  EXPECT_EQ(summary.points.back().turns, 5);
}

TEST(Reader, RecentOutcomesOfEachPictureNewestFirst) {
  const RecordFolder folder;
  keep_all(folder.path(), {turn_at(first_day_ms, Outcome::wrong, "A1", "/p/cat.jpg"),
                           turn_at(first_day_ms + 1, Outcome::right, "A1", "/p/dog.jpg"),
                           turn_at(first_day_ms + 2, Outcome::right, "A1", "/p/cat.jpg"),
                           turn_at(first_day_ms + 3, Outcome::abandoned, "A1", "/p/cat.jpg"),
                           turn_at(first_day_ms + 4, Outcome::wrong, "A1", "/p/cat.jpg"),
                           turn_at(first_day_ms + 5, Outcome::right, "A1", "/p/cat.jpg")});

  Reader reader(folder.path());
  EXPECT_THAT(reader.recent_outcomes({"/p/cat.jpg", "/p/new.jpg", "/p/dog.jpg"}, 3),
              ElementsAre(ElementsAre(true, false, true), IsEmpty(), ElementsAre(true)));
}

// A newer game may have added to the record; what this one knows of it
// still reads.
TEST(Reader, ARecordOfANewerGameIsRead) {
  const RecordFolder folder;
  keep_all(folder.path(), {turn_at(first_day_ms, Outcome::right)});
  sqlite3* db = nullptr;
  sqlite3_open(folder.path().c_str(), &db);
  sqlite3_exec(db, "ALTER TABLE turns ADD COLUMN mood TEXT; PRAGMA user_version = 99;", nullptr,
               nullptr, nullptr);
  sqlite3_close(db);
  EXPECT_EQ(Reader(folder.path()).summary().totals.right, 1);
}

TEST(Reader, EachTurnGivesTheNamesAsTheFileSystemsBytes) {
  const RecordFolder folder;
  Turn turn = turn_at(first_day_ms, Outcome::wrong);
  turn.folder = "/图片/猫/";
  keep_all(folder.path(), {turn});
  std::vector<KeptTurn> kept;
  Reader(folder.path()).each_turn([&](const KeptTurn& turn) { kept.push_back(turn); });
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept[0].folder, reinterpret_cast<const char*>(u8"/图片/猫/"));
  EXPECT_EQ(kept[0].guess, "A1");
  EXPECT_EQ(kept[0].outcome, Outcome::wrong);
}

// The run going now is the right answers since the last wrong one: a turn
// cut short breaks nothing, as it was never answered.
TEST(Reader, AnAbandonedTurnNeitherEndsNorLengthensARun) {
  using enum Outcome;
  struct Case {
    std::vector<Outcome> outcomes;
    std::int64_t current_run, best_run;
  };
  const Case cases[] = {
      {{right, right, abandoned, right}, 3, 3},
      {{abandoned, right, abandoned}, 1, 1},
      {{right, abandoned, wrong, right}, 1, 1},
      {{right, right, wrong, abandoned, abandoned}, 0, 2},
  };
  for (const Case& c : cases) {
    const RecordFolder folder;
    std::vector<Turn> turns;
    for (std::size_t i = 0; i < c.outcomes.size(); ++i)
      turns.push_back(turn_at(first_day_ms + static_cast<std::int64_t>(i) * 60'000,
                              c.outcomes[i], "A1", "/p/0.jpg", 1000));
    keep_all(folder.path(), turns);
    const Summary summary = Reader(folder.path()).summary();
    EXPECT_EQ(summary.totals.current_run, c.current_run) << testing::PrintToString(c.outcomes);
    EXPECT_EQ(summary.totals.best_run, c.best_run) << testing::PrintToString(c.outcomes);
  }
}

}  // namespace
}  // namespace quemira::record
