#include "record/reader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "record/keeper.h"
#include "record/schema.h"
#include "record/tests/record_fixture.h"

namespace quemira::record {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

void keep_all(const std::string& path, const std::vector<Turn>& turns) {
  Keeper keeper(path);
  for (const Turn& turn : turns) ASSERT_EQ(keeper.keep(turn), std::nullopt);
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
  ASSERT_EQ(summary.points.size(), 1u);
  EXPECT_EQ(summary.points[0].first_turn, 1);
  EXPECT_EQ(summary.points[0].turns, 8);
  EXPECT_EQ(summary.points[0].right, 6);
  // Times 1, 2, 3, 5, 6, 7, 8, 9 seconds: the middle two are 5 and 6.
  EXPECT_EQ(summary.points[0].median_answer_ms, 5500);
  ASSERT_EQ(summary.maps.size(), 1u);
  const std::vector<CellTally>& cells = summary.maps[0].cells;
  EXPECT_EQ(cells[0], (CellTally{3, 2}));
  EXPECT_EQ(cells[15], (CellTally{5, 4}));
  EXPECT_EQ(cells[5].turns, 0);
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

// Days take over from blocks of ten at five days of play, not after them.
TEST(Reader, FiveDaysOfPlayAreShownByDayAndFourInBlocks) {
  for (const auto& [days, by_day] : {std::pair{4, false}, std::pair{5, true}}) {
    const RecordFolder folder;
    std::vector<Turn> turns;
    for (int d = 0; d < days; ++d)
      turns.push_back(turn_at(first_day_ms + d * day_ms, Outcome::right));
    keep_all(folder.path(), turns);
    const Summary summary = Reader(folder.path()).summary();
    EXPECT_EQ(summary.by_day, by_day) << days << " days";
    EXPECT_EQ(summary.points.size(), by_day ? 5u : 1u) << days << " days";
  }
}

TEST(Reader, BlocksOfTenFollowTheConfirmedTurnsAndShowTheLastSixty) {
  const RecordFolder folder;
  std::vector<Turn> turns;
  for (int i = 0; i < 625; ++i)
    turns.push_back(turn_at(first_day_ms + i, i % 10 == 0 ? Outcome::wrong : Outcome::right));
  keep_all(folder.path(), turns);

  const Summary summary = Reader(folder.path()).summary();
  ASSERT_EQ(summary.points.size(), 60u);
  EXPECT_EQ(summary.points.front().first_turn, 31);
  EXPECT_EQ(summary.points.front().right, 9);
  EXPECT_EQ(summary.points.back().first_turn, 621);
  EXPECT_EQ(summary.points.back().turns, 5);
}

Turn on_board(Turn turn, std::int32_t rows, std::int32_t columns) {
  turn.rows = rows;
  turn.columns = columns;
  return turn;
}

std::vector<std::string> sizes(const Summary& summary) {
  std::vector<std::string> sizes;
  for (const BoardMap& map : summary.maps)
    sizes.push_back(std::to_string(map.rows) + "x" + std::to_string(map.columns) + ":" +
                    std::to_string(map.turns_shown));
  return sizes;
}

// 400 turns on 6x6 with the answer always at F1, missed, then 600 that
// alternate 2x2 and 4x4 in runs, right at A2 and wrong at B3. The charts
// show the last 600, in which 6x6 was not played at all though it was
// played most ever.
TEST(Reader, EachBoardSizeHasItsOwnCellsAndTheSizeMostPlayedInTheShownTurnsComesFirst) {
  const RecordFolder folder;
  std::vector<Turn> turns;
  for (int i = 0; i < 400; ++i)
    turns.push_back(on_board(turn_at(first_day_ms + i, Outcome::wrong, "F1"), 6, 6));
  for (int i = 0; i < 600; ++i)
    turns.push_back(i % 12 < 7
                        ? on_board(turn_at(first_day_ms + 400 + i, Outcome::right, "A2"), 2, 2)
                        : turn_at(first_day_ms + 400 + i, Outcome::wrong, "B3"));
  keep_all(folder.path(), turns);

  const Summary summary = Reader(folder.path()).summary();
  EXPECT_FALSE(summary.by_day);
  EXPECT_THAT(sizes(summary), ElementsAre("2x2:350", "4x4:250", "6x6:0"));
  const std::vector<CellTally>& two = summary.maps[0].cells;
  ASSERT_EQ(two.size(), 4u);
  EXPECT_EQ(two[1], (CellTally{350, 350}));  // A2
  EXPECT_EQ(two[2], (CellTally{}));          // B1
  const std::vector<CellTally>& four = summary.maps[1].cells;
  ASSERT_EQ(four.size(), 16u);
  EXPECT_EQ(four[1 * 4 + 2], (CellTally{250, 0}));  // B3
  const std::vector<CellTally>& six = summary.maps[2].cells;
  ASSERT_EQ(six.size(), 36u);
  EXPECT_EQ(six[5 * 6 + 0], (CellTally{400, 0}));  // F1
  EXPECT_EQ(six[0 * 6 + 5], (CellTally{}));        // A6
}

// By day the shown period is the last 60 days of play: a first day of 100
// turns on 6x6 falls out of it behind 60 days of one 3x4 turn each.
TEST(Reader, ByDayTheSizeMostPlayedInTheLastSixtyDaysComesFirst) {
  const RecordFolder folder;
  std::vector<Turn> turns;
  for (int i = 0; i < 100; ++i)
    turns.push_back(on_board(turn_at(first_day_ms + i, Outcome::right, "E6"), 6, 6));
  for (int d = 1; d <= 60; ++d)
    turns.push_back(on_board(turn_at(first_day_ms + d * day_ms, Outcome::right, "C4"), 3, 4));
  keep_all(folder.path(), turns);

  const Summary summary = Reader(folder.path()).summary();
  EXPECT_TRUE(summary.by_day);
  EXPECT_THAT(sizes(summary), ElementsAre("3x4:60", "6x6:0"));
  EXPECT_EQ(summary.maps[0].cells[2 * 4 + 3], (CellTally{60, 60}));
  EXPECT_EQ(summary.maps[1].cells[4 * 6 + 5], (CellTally{100, 100}));
}

Turn at_level(Turn turn, std::int32_t level, std::int32_t change, std::int32_t rows,
              std::int32_t columns) {
  turn.level = level;
  turn.level_change = change;
  return on_board(turn, rows, columns);
}

// Days with levels, a day without them, days with no play at all, and a
// day older than the 27 weeks the calendar reads; today is day 10.
TEST(Reader, LevelDaysHoldTheHighestLevelReachedTheShareRightAndTheBoardPlayedMost) {
  const RecordFolder folder;
  core::platform().wall_clock_ms = [] { return first_day_ms + 10 * day_ms + 3'600'000; };
  const auto at = [](int day, int minute) { return first_day_ms + day * day_ms + minute * 60'000; };
  keep_all(folder.path(), {at_level(turn_at(at(-200, 0), Outcome::right), 3, 1, 2, 3),
                           // Day 0: up to 11 and back on 4x4, and once up on 2x3.
                           at_level(turn_at(at(0, 0), Outcome::right), 10, 0, 4, 4),
                           at_level(turn_at(at(0, 1), Outcome::right), 10, 1, 4, 4),
                           at_level(turn_at(at(0, 2), Outcome::wrong), 11, -1, 4, 4),
                           at_level(turn_at(at(0, 3), Outcome::right), 4, 1, 2, 3),
                           // Day 1: one turn on each of two boards, down from 6 on 3x3.
                           at_level(turn_at(at(1, 0), Outcome::right), 1, 0, 2, 2),
                           at_level(turn_at(at(1, 1), Outcome::wrong), 6, -1, 3, 3),
                           // Day 2: without levels.
                           turn_at(at(2, 0), Outcome::right), turn_at(at(2, 1), Outcome::wrong),
                           // Day 5: an abandoned turn at level 9 counts for nothing.
                           at_level(turn_at(at(5, 0), Outcome::abandoned), 9, 0, 4, 4),
                           at_level(turn_at(at(5, 1), Outcome::right), 3, 1, 2, 3)});

  const Summary summary = Reader(folder.path()).summary();
  const std::int64_t day0 = first_day_ms / day_ms;
  EXPECT_EQ(summary.today, day0 + 10);
  EXPECT_THAT(summary.recent_days, ElementsAre(DayTurns{day0, 4}, DayTurns{day0 + 1, 2},
                                               DayTurns{day0 + 2, 2}, DayTurns{day0 + 5, 1}));
  EXPECT_THAT(summary.level_days,
              ElementsAre(LevelDay{day0, 11, 4, 3, 4, 4}, LevelDay{day0 + 1, 5, 2, 1, 3, 3},
                          LevelDay{day0 + 5, 4, 1, 1, 2, 3}));
}

// A record kept with levels before it had its day tallies gets them from
// its turns as it is upgraded.
TEST(Reader, LevelDaysOfARecordUpgradedFromTheVersionBeforeThemComeFromItsTurns) {
  const RecordFolder folder;
  std::filesystem::create_directories(std::filesystem::path(folder.path()).parent_path());
  {
    Database db(folder.path(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    ASSERT_TRUE(upgrade(db, 3));
    db.run(
        "INSERT INTO pictures(folder, path, digest) VALUES('/p/', '/p/a.jpg', x'00');"
        "INSERT INTO turns(started_at, picture, answer, guess, outcome, look_ms, answer_ms, rows, "
        "columns, level, level_change) VALUES"
        "(1765000000000, 1, 'A1', 'A1', 0, 10, 20, 3, 3, 6, 1),"
        "(1765000000001, 1, 'A1', 'B1', 1, 10, 20, 3, 3, 7, -1),"
        "(1765000000002, 1, 'A1', 'A1', 0, 10, 20, 4, 4, 0, 0);");
  }
  keep_all(folder.path(), {at_level(turn_at(1765000000003, Outcome::right), 6, 0, 3, 3)});
  const std::int64_t day = 1765000000000 / day_ms;
  EXPECT_THAT(Reader(folder.path()).summary().level_days,
              ElementsAre(LevelDay{day, 7, 3, 2, 3, 3}));
}

// A record of the first version, every turn on 4x4, is read as it is and
// taken up to this game's version by the next turn kept, its tallies kept.
TEST(Reader, ARecordOfTheFirstVersionReadsAsFourByFourBeforeAndAfterItsUpgrade) {
  const RecordFolder folder;
  std::filesystem::create_directories(std::filesystem::path(folder.path()).parent_path());
  {
    Database db(folder.path(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    ASSERT_TRUE(upgrade(db, 1));
    db.run(
        "INSERT INTO pictures(folder, path, digest) VALUES('/p/', '/p/a.jpg', x'00');"
        "INSERT INTO turns(started_at, picture, answer, guess, outcome, look_ms, answer_ms) "
        "VALUES(1765000000000, 1, 'A4', 'A4', 0, 10, 20), (1765000000001, 1, 'D1', 'A4', 1, 10, "
        "20);");
  }
  const auto read = [&] {
    Reader reader(folder.path());
    const Summary summary = reader.summary();
    EXPECT_EQ(reader.failure(), std::nullopt);
    EXPECT_THAT(sizes(summary), ElementsAre("4x4:2"));
    EXPECT_EQ(summary.maps.at(0).cells.at(3), (CellTally{1, 1}));
    EXPECT_EQ(summary.maps.at(0).cells.at(12), (CellTally{1, 0}));
    std::vector<KeptTurn> kept;
    reader.each_turn([&](const KeptTurn& turn) { kept.push_back(turn); });
    ASSERT_GE(kept.size(), 2u);
    EXPECT_EQ(kept[0].rows, 4);
    EXPECT_EQ(kept[0].columns, 4);
  };
  read();
  keep_all(folder.path(), {on_board(turn_at(first_day_ms, Outcome::abandoned, "A1"), 2, 3)});
  EXPECT_EQ(query_number(folder.path(), "PRAGMA user_version"), schema_version());
  read();
  EXPECT_EQ(query_text(folder.path(),
                       "SELECT group_concat(rows || 'x' || columns) FROM turns ORDER BY id"),
            "4x4,4x4,2x3");
}

// A picture named relative to the game's folder, as a relative folder on the
// command line names it, is found under its absolute name.
TEST(Reader, RecentOutcomesOfAPictureNamedRelativeToTheGamesFolder) {
  const RecordFolder folder;
  keep_all(folder.path(), {turn_at(first_day_ms, Outcome::wrong, "A1", "rel/cat.jpg")});
  EXPECT_EQ(query_text(folder.path(), "SELECT path FROM pictures"),
            current_folder() + "/rel/cat.jpg");
  EXPECT_THAT(Reader(folder.path()).recent_outcomes({"rel/cat.jpg", "./rel/cat.jpg"}, 3),
              ElementsAre(ElementsAre(false), ElementsAre(false)));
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

// A record that cannot be read says why, in facts; one that is only
// missing reads as no turns, with nothing to say.
TEST(Reader, ARecordThatCannotBeReadSaysWhy) {
  using Cause = ReadFailure::Cause;
  const auto failure_in = [](const std::string& path) {
    Reader reader(path);
    const Summary summary = reader.summary();
    if (summary.totals.turns != 0) return 101;
    return reader.failure() ? static_cast<int>(reader.failure()->cause) : 100;
  };
  const struct {
    const char* name;
    std::function<int(const std::string& path)> setup_and_read;
    int told;
  } cases[] = {
      {"no record", [&](const std::string& path) { return failure_in(path); }, 100},
      {"a file that is no record",
       [&](const std::string& path) {
         std::filesystem::create_directories(std::filesystem::path(path).parent_path());
         std::ofstream(path) << std::string(8192, 'x');
         return failure_in(path);
       },
       static_cast<int>(Cause::damaged)},
      {"a record another user may not read",
       [&](const std::string& path) {
         keep_all(path, {turn_at(first_day_ms, Outcome::right)});
         std::filesystem::permissions(
             path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
         for (std::string at = std::filesystem::path(path).parent_path(); at.size() > 1;
              at = at.substr(0, at.rfind('/')))
           std::filesystem::permissions(at, std::filesystem::perms::all);
         return in_own_mounts([&] { return setuid(65534) == 0 ? failure_in(path) : refused; });
       },
       static_cast<int>(Cause::no_permission)},
  };
  for (const auto& c : cases) {
    const RecordFolder folder;
    const int told = c.setup_and_read(folder.path());
    if (told == refused) {
      std::printf("skipped, the system refuses it: %s\n", c.name);
      continue;
    }
    EXPECT_EQ(told, c.told) << c.name;
  }
}

// A record in the write-ahead log with no shared-memory index beside it, in
// a folder that may not be written: SQLite cannot make the index, and the
// record is read as it stands in the file.
TEST(Reader, ARecordInAFolderThatCannotBeWrittenIsRead) {
  const RecordFolder folder;
  keep_all(folder.path(),
           {turn_at(first_day_ms, Outcome::right), turn_at(first_day_ms + 1, Outcome::wrong)});
  ASSERT_FALSE(std::filesystem::exists(folder.path() + "-shm"));
  const int read = in_own_mounts([&] {
    if (!mount_read_only(std::filesystem::path(folder.path()).parent_path())) return refused;
    Reader reader(folder.path());
    return reader.summary().totals.turns == 2 && !reader.failure() ? 0 : 1;
  });
  if (read == refused) GTEST_SKIP() << "the system refuses a mount namespace";
  EXPECT_EQ(read, 0);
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
      turns.push_back(turn_at(first_day_ms + static_cast<std::int64_t>(i) * 60'000, c.outcomes[i],
                              "A1", "/p/0.jpg", 1000));
    keep_all(folder.path(), turns);
    const Summary summary = Reader(folder.path()).summary();
    EXPECT_EQ(summary.totals.current_run, c.current_run) << testing::PrintToString(c.outcomes);
    EXPECT_EQ(summary.totals.best_run, c.best_run) << testing::PrintToString(c.outcomes);
  }
}

}  // namespace
}  // namespace quemira::record
