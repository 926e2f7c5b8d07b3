#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/text.h"
#include "record/database.h"
#include "record/turn.h"

namespace quemira::record {

struct Totals {
  // Turns ended with Confirm; abandoned ones are counted apart.
  std::int64_t turns = 0;
  std::int64_t right = 0;
  std::int64_t abandoned = 0;
  // Right answers in a row: the run still going and the longest ever.
  std::int64_t current_run = 0;
  std::int64_t best_run = 0;
  // Looking at boards and answering, every turn abandoned or not.
  std::int64_t played_ms = 0;
};

// One point of a chart: a day of play or a block of ten turns.
struct Point {
  // "2026-12-13" for a day; empty for a block.
  std::string label;
  std::int64_t turns = 0;
  std::int64_t right = 0;
  // The median time from Start to Confirm.
  double median_answer_ms = 0;
  // A block's first turn, counted from 1 over the confirmed turns; the
  // block holds that one and the `turns` - 1 after it.
  std::int64_t first_turn = 0;
};

// How the turns went whose answer stood in one cell.
struct CellTally {
  std::int64_t turns = 0;
  std::int64_t right = 0;
  bool operator==(const CellTally&) const = default;
};

// The cells of one board size and how the turns went in each.
struct BoardMap {
  std::int32_t rows = 4;
  std::int32_t columns = 4;
  // Confirmed turns on this size among those the charts show.
  std::int64_t turns_shown = 0;
  // Row by row: A1, A2, ..., B1, ...; rows * columns of them.
  std::vector<CellTally> cells;
};

// How many confirmed turns a day of play holds.
struct DayTurns {
  // Days since 1970-01-01, a UTC day.
  std::int64_t day = 0;
  std::int64_t turns = 0;
  bool operator==(const DayTurns&) const = default;
};

// A day of training by levels, from its confirmed turns at levels.
struct LevelDay {
  // Days since 1970-01-01, a UTC day.
  std::int64_t day = 0;
  // The highest level the day's answers moved the player to, or kept them at.
  std::int32_t highest_level = 0;
  std::int64_t turns = 0;
  std::int64_t right = 0;
  // The board played most that day at levels; of two played as often, the
  // larger.
  std::int32_t rows = 0;
  std::int32_t columns = 0;
  bool operator==(const LevelDay&) const = default;
};

// Why the record could not be read, or not all of it.
struct ReadFailure {
  enum class Cause {
    // The file is no record, or its pages are damaged.
    damaged,
    // The file or its folder may not be read.
    no_permission,
    // Another program held the record longer than a read waits.
    busy,
    // The system could not read the disk.
    disk,
    other,
  };
  Cause cause = Cause::other;
  // SQLite's primary result code, and the system's error where there is one.
  int code = 0;
  int system_error = 0;
  bool operator==(const ReadFailure&) const = default;
};

struct Missed {
  core::Text picture;
  std::int64_t misses = 0;
};

// Every number of the record window.
struct Summary {
  Totals totals;
  // Per day over the last 60 days of play, oldest first; while there are
  // fewer than 5 days of play, per block of 10 turns over the last 60 blocks.
  bool by_day = false;
  std::vector<Point> points;
  // Every board size played, the one with the most turns the charts show
  // first (then the most turns ever).
  std::vector<BoardMap> maps;
  // Up to 8 pictures, the most missed first.
  std::vector<Missed> most_missed;
  // Today by the system's clock, in days since 1970-01-01 UTC.
  std::int64_t today = 0;
  // Every day of play from 27 weeks before today on, oldest first: enough
  // for a calendar of the last 26 weeks whichever weekday today is.
  std::vector<DayTurns> recent_days;
  // Every day over the same days with turns at levels, oldest first.
  std::vector<LevelDay> level_days;
};

// One kept turn as the export writes it.
struct KeptTurn {
  std::int64_t started_at_ms = 0;
  // File names as the file system gave their bytes.
  std::string folder;
  std::string picture;
  std::string answer;
  std::string guess;
  Outcome outcome = Outcome::abandoned;
  std::int64_t look_ms = 0;
  std::int64_t answer_ms = 0;
  std::int64_t rows = 4;
  std::int64_t columns = 4;
};

// The record file opened for reading alone: it is never changed, nor made
// when it is not there, which reads as a record of no turns. A record in a
// folder that may not be written is read as it stands on the disk. A record
// that cannot be read (damaged, or taken away meanwhile) reads as far as it
// goes, and failure() tells why.
class Reader {
 public:
  explicit Reader(const std::string& path);
  ~Reader();
  Reader(const Reader&) = delete;
  Reader& operator=(const Reader&) = delete;

  Summary summary();

  // How each picture, named by its file, went the last `count` times it was
  // the picture to find: right is true, newest first; abandoned turns are
  // left out. One list for each picture asked about, in the same order.
  std::vector<std::vector<bool>> recent_outcomes(const std::vector<core::Text>& pictures,
                                                 int count);

  // The level the player's last turn with levels on leads to: its level
  // moved as its answer moved it; nothing before any such turn.
  std::optional<std::int32_t> level_reached();

  // Every turn, oldest first.
  void each_turn(const std::function<void(const KeptTurn&)>& use);

  // Why the last read, or the opening, did not read the whole record.
  const std::optional<ReadFailure>& failure() const { return failure_; }

 private:
  struct Connection;
  void failed(const DatabaseError& error);
  void read_recent_days(Database& db, Summary& summary) const;
  std::unique_ptr<Connection> connection_;
  std::int64_t version_ = 0;
  std::optional<ReadFailure> failure_;
};

}  // namespace quemira::record
