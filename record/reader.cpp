/*
 * Reads the record file without changing it and turns its tally tables into the numbers the record
 * window shows. The constructor opens the file, or leaves no connection when the file is missing
 * or empty, and sets version_ from user_version. Each later read checks that version before it
 * touches tables or columns that later upgrade steps added. Every read catches SQLite errors into
 * failure_ through failed() and returns whatever it gathered before the error. summary() runs all
 * of its queries inside one read transaction.
 */
#include "record/reader.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <optional>
#include <utility>

#include "core/encoding.h"
#include "core/platform.h"
#include "record/database.h"
#include "record/names.h"
#include "record/schema.h"

namespace quemira::record {

namespace {

// Chart points shown, days of play needed before the chart goes by day, turns per block, pictures
// listed as most missed, and weeks of recent days.
constexpr int points_shown = 60;
constexpr int days_for_days = 5;
constexpr int turns_in_block = 10;
constexpr int missed_shown = 8;
constexpr int recent_weeks = 27;

// Day numbers count UTC days from 1970, so multiplying by 86400 gives epoch seconds: day 1 gives
// "1970-01-02".
std::string day_label(std::int64_t day) {
  const std::time_t seconds = static_cast<std::time_t>(day * 86400);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[16];
  std::strftime(text, sizeof text, "%Y-%m-%d", &utc);
  return text;
}

// The median of a day's answer times is read off the index in order: the
// middle one or two of the day's times.
constexpr const char* day_median_sql =
    "SELECT avg(answer_ms) FROM (SELECT answer_ms FROM turns "
    "WHERE started_at / 86400000 = ?1 AND outcome < 2 ORDER BY answer_ms "
    "LIMIT 2 - ?2 % 2 OFFSET (?2 - 1) / 2)";

// The last 60 blocks of ten confirmed turns, each with its median answer
// time: the middle one or two of the block's times ranked.
constexpr const char* blocks_sql = R"sql(
WITH numbered AS (
  SELECT (row_number() OVER (ORDER BY id) - 1) / 10 AS block, outcome, answer_ms
  FROM turns WHERE outcome < 2),
last AS (
  SELECT * FROM numbered WHERE block > (SELECT max(block) FROM numbered) - ?1),
ranked AS (
  SELECT block, outcome, answer_ms,
         row_number() OVER (PARTITION BY block ORDER BY answer_ms) AS rank,
         count(*) OVER (PARTITION BY block) AS n
  FROM last)
SELECT block, count(*), sum(outcome = 0),
       avg(CASE WHEN rank IN ((n + 1) / 2, (n + 2) / 2) THEN answer_ms END)
FROM ranked GROUP BY block ORDER BY block)sql";

// A cell's place in its board's row-by-row list, if the name is one of the
// board's cells.
std::optional<std::size_t> cell_index(const std::string& name, std::int64_t rows,
                                      std::int64_t columns) {
  // Names are a row letter and a column digit, so "B3" on a 4x4 board is row 1, column 2, and
  // index 1*4+2 = 6; any other length, or a cell off the board, gives nothing.
  if (name.size() != 2) return std::nullopt;
  const int row = name[0] - 'A', column = name[1] - '1';
  if (row < 0 || row >= rows || column < 0 || column >= columns) return std::nullopt;
  return static_cast<std::size_t>(row * columns + column);
}

ReadFailure failure_of(int code, int system_error) {
  using Cause = ReadFailure::Cause;
  // Extended result codes keep the primary code in their low byte: SQLITE_IOERR_READ (266) is
  // classed as SQLITE_IOERR (10).
  switch (code & 0xff) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
      return {Cause::damaged, code & 0xff, system_error};
    case SQLITE_PERM:
    case SQLITE_AUTH:
    case SQLITE_CANTOPEN:
    case SQLITE_READONLY:
      // With no system error, these open and permission codes still count as no permission; any
      // other errno counts as other.
      return {system_error == EACCES || system_error == EPERM || system_error == 0
                  ? Cause::no_permission
                  : Cause::other,
              code & 0xff, system_error};
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return {Cause::busy, code & 0xff, system_error};
    case SQLITE_IOERR:
    case SQLITE_FULL:
      return {Cause::disk, code & 0xff, system_error};
    default:
      return {Cause::other, code & 0xff, system_error};
  }
}

// The file as an SQLite URI that reads it as it stands on the disk, taking no
// lock and making no file beside it.
std::string immutable_uri(const std::string& path) {
  // Letters, digits and "/-._~" stay as they are; every other byte becomes %XX from its unsigned
  // value, so a space is %20 and a '?' cannot start the query early.
  std::string uri = "file:";
  for (const char c : path) {
    const auto byte = static_cast<unsigned char>(c);
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
        std::strchr("/-._~", c) != nullptr) {
      uri += c;
    } else {
      char escaped[4];
      std::snprintf(escaped, sizeof escaped, "%%%02X", byte);
      uri += escaped;
    }
  }
  return uri + "?immutable=1";
}

// Opens for reading and reads the schema version, which is the first read
// of the file; a record whose folder may not be written, so that SQLite
// cannot make the files a shared read needs beside it, is read as it stands.
std::unique_ptr<Database> open_for_reading(const std::string& path, std::int64_t& version) {
  // A plain read-only open comes first. Reading user_version is the first access to the file, so a
  // failure there still falls into this try.
  try {
    auto db = std::make_unique<Database>(path, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX);
    sqlite3_busy_timeout(db->handle(), 5000);
    version = db->number("PRAGMA user_version");
    return db;
  } catch (const DatabaseError& error) {
    // Only CANTOPEN and READONLY fall back to the immutable URI; other errors propagate to the
    // constructor.
    if (error.code() != SQLITE_CANTOPEN && error.code() != SQLITE_READONLY) throw;
  }
  auto db = std::make_unique<Database>(
      immutable_uri(path), SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_URI);
  version = db->number("PRAGMA user_version");
  return db;
}

}  // namespace

struct Reader::Connection {
  std::unique_ptr<Database> db;
};

Reader::Reader(const std::string& path) {
  struct stat status {};
  // A missing file sets no failure and leaves no connection, so every read returns an empty
  // result. Other stat errors keep their errno.
  if (stat(path.c_str(), &status) != 0) {
    if (errno != ENOENT) failure_ = failure_of(SQLITE_CANTOPEN, errno);
    return;
  }
  // What the system said when SQLite could not open the file; SQLite keeps
  // it only on a connection, which a failed opening does not leave behind.
  if (access(path.c_str(), R_OK) != 0) {
    failure_ = failure_of(SQLITE_CANTOPEN, errno);
    return;
  }
  try {
    // open_for_reading writes version_ through its reference before the connection is stored.
    connection_ = std::make_unique<Connection>(Connection{open_for_reading(path, version_)});
    // An empty file, or one a game has begun but not yet given its tables.
    if (version_ < 1) connection_.reset();
  } catch (const DatabaseError& error) {
    connection_.reset();
    failure_ = failure_of(error.code(), error.system_error());
  }
}

Reader::~Reader() = default;

// Only the latest failure is kept; an earlier one is overwritten.
void Reader::failed(const DatabaseError& error) {
  failure_ = failure_of(error.code(), error.system_error());
}

Summary Reader::summary() {
  Summary summary;
  // today is set before the connection check, so the recent-days calendar has a date even for an
  // empty record.
  summary.today = core::platform().wall_clock_ms() / 86'400'000;
  if (!connection_) return summary;
  Database& db = *connection_->db;
  try {
    // One read transaction: the numbers agree with each other even while
    // another game goes on writing.
    Transaction reading(db, "BEGIN");
    Statement totals(db,
                     "SELECT turns, right, abandoned, current_run, best_run, played_ms "
                     "FROM totals");
    // totals holds a single row, inserted by the first upgrade step; without it the totals stay
    // zero.
    if (totals.step()) {
      summary.totals = {totals.integer(0), totals.integer(1), totals.integer(2),
                        totals.integer(3), totals.integer(4), totals.integer(5)};
      totals.reset();
    }

    // Five or more days of play switch the chart from blocks to days.
    summary.by_day = db.number("SELECT count(*) FROM days") >= days_for_days;
    // The sizes played in the days or blocks the charts show.
    std::optional<Statement> sizes_shown;
    if (summary.by_day) {
      Statement days(db,
                     "SELECT day, turns, right FROM "
                     "(SELECT * FROM days ORDER BY day DESC LIMIT ?1) ORDER BY day");
      Statement median(db, day_median_sql);
      days.bind(1, points_shown);
      std::int64_t first_day = 0;
      while (days.step()) {
        // Days arrive oldest first, so the first one read is the oldest day shown; it bounds the
        // day_sizes query.
        if (summary.points.empty()) first_day = days.integer(0);
        median.reset();
        // ?2 is the day's confirmed turn count. For 4 turns, LIMIT 2 OFFSET 1 averages the 2nd and
        // 3rd times. For 5, LIMIT 1 OFFSET 2 takes the 3rd. A day with no rows gets 0.
        median.bind(1, days.integer(0)).bind(2, days.integer(1));
        const double median_ms = median.step() ? median.real(0) : 0;
        median.reset();
        summary.points.push_back(
            {day_label(days.integer(0)), days.integer(1), days.integer(2), median_ms});
      }
      // day_sizes exists from version 2 on.
      if (version_ >= 2) {
        sizes_shown.emplace(db,
                            "SELECT rows, columns, sum(turns) FROM day_sizes WHERE day >= ?1 "
                            "GROUP BY rows, columns");
        sizes_shown->bind(1, first_day);
      }
    } else {
      // Blocks count from 0 in confirmed-turn order, so turns 1 to 10 are block 0. Only blocks
      // above max - 60 are kept. The median ranks (n+1)/2 and (n+2)/2 are 5 and 6 for n = 10, and
      // both are 2 for n = 3.
      Statement blocks(db, blocks_sql);
      blocks.bind(1, points_shown);
      std::int64_t first_block = 0;
      while (blocks.step()) {
        if (summary.points.empty()) first_block = blocks.integer(0);
        summary.points.push_back({{},
                                  blocks.integer(1),
                                  blocks.integer(2),
                                  blocks.real(3),
                                  blocks.integer(0) * turns_in_block + 1});
      }
      if (version_ >= 2) {
        sizes_shown.emplace(db,
                            "SELECT rows, columns, count(*) FROM (SELECT rows, columns FROM turns "
                            "WHERE outcome < 2 ORDER BY id DESC LIMIT ?1) GROUP BY rows, columns");
        // The shown blocks hold every confirmed turn from first_block * 10 on. With 700 turns the
        // last block is 69 and the first shown is 10, so the limit is 700 - 100 = 600.
        sizes_shown->bind(1, summary.totals.turns - first_block * turns_in_block);
      }
    }

    // Version 1 kept only the cells table, and all of its turns were on 4x4.
    Statement cells(db, version_ >= 2
                            ? "SELECT rows, columns, answer, turns, right FROM board_cells "
                              "ORDER BY rows, columns"
                            : "SELECT 4, 4, answer, turns, right FROM cells");
    // Finds the map for a size or appends one of zeroed tallies. The returned reference is used at
    // once, because a later emplace_back may move the vector.
    const auto map_of = [&summary](std::int64_t rows, std::int64_t columns) -> BoardMap& {
      for (BoardMap& map : summary.maps)
        if (map.rows == rows && map.columns == columns) return map;
      BoardMap map{static_cast<std::int32_t>(rows), static_cast<std::int32_t>(columns), 0,
                   std::vector<CellTally>(static_cast<std::size_t>(rows * columns))};
      return summary.maps.emplace_back(std::move(map));
    };
    while (cells.step()) {
      const std::int64_t rows = cells.integer(0), columns = cells.integer(1);
      const std::optional<std::size_t> cell = cell_index(cells.text(2), rows, columns);
      // Answers that name no cell of their board are skipped.
      if (!cell) continue;
      map_of(rows, columns).cells[*cell] = {cells.integer(3), cells.integer(4)};
    }
    if (sizes_shown) {
      while (sizes_shown->step())
        map_of(sizes_shown->integer(0), sizes_shown->integer(1)).turns_shown =
            sizes_shown->integer(2);
    } else if (!summary.maps.empty()) {
      // Every turn of a record of one version was on 4x4.
      for (const Point& point : summary.points) map_of(4, 4).turns_shown += point.turns;
    }
    const auto turns_ever = [](const BoardMap& map) {
      std::int64_t turns = 0;
      for (const CellTally& cell : map.cells) turns += cell.turns;
      return turns;
    };
    // A whole order, the smaller board first where all else is equal, so
    // that the same record always gives the same first map.
    std::sort(summary.maps.begin(), summary.maps.end(), [&](const BoardMap& a, const BoardMap& b) {
      if (a.turns_shown != b.turns_shown) return a.turns_shown > b.turns_shown;
      if (turns_ever(a) != turns_ever(b)) return turns_ever(a) > turns_ever(b);
      return std::pair(a.rows, a.columns) < std::pair(b.rows, b.columns);
    });

    // Grouping by path adds up the misses of one file name across folders and digests; ties go to
    // the picture first seen.
    Statement missed(db,
                     "SELECT path, sum(misses) AS m FROM pictures WHERE misses > 0 "
                     "GROUP BY path ORDER BY m DESC, min(id) LIMIT ?1");
    missed.bind(1, missed_shown);
    while (missed.step())
      summary.most_missed.push_back({core::text_from_name(missed.text(0)), missed.integer(1)});
    // Recent days are read inside the same transaction, so they agree with the totals.
    read_recent_days(db, summary);
    reading.commit();
  } catch (const DatabaseError& error) {
    failed(error);
  }
  return summary;
}

void Reader::read_recent_days(Database& db, Summary& summary) const {
  // 27 weeks is 189 days before today.
  const std::int64_t first_day = summary.today - recent_weeks * 7;
  Statement days(db, "SELECT day, turns FROM days WHERE day >= ?1 ORDER BY day");
  days.bind(1, first_day);
  while (days.step()) summary.recent_days.push_back({days.integer(0), days.integer(1)});
  // level_days exists from version 4 on.
  if (version_ < 4) return;

  Statement sizes(db,
                  "SELECT day, rows, columns, turns, right, highest FROM level_days "
                  "WHERE day >= ?1 ORDER BY day");
  sizes.bind(1, first_day);
  // The tallies come per board size; a day's numbers are their sums, its
  // board the size with the most turns.
  std::int64_t board_turns = 0;
  while (sizes.step()) {
    const std::int64_t day = sizes.integer(0), turns = sizes.integer(3);
    const auto rows = static_cast<std::int32_t>(sizes.integer(1));
    const auto columns = static_cast<std::int32_t>(sizes.integer(2));
    // Rows come ordered by day, so a change of day starts a new entry, seeded with that row's size
    // as its board.
    if (summary.level_days.empty() || summary.level_days.back().day != day) {
      summary.level_days.push_back({day, 0, 0, 0, rows, columns});
      board_turns = 0;
    }
    LevelDay& shown = summary.level_days.back();
    // The highest level is the largest over all of the day's board sizes.
    shown.highest_level =
        std::max(shown.highest_level, static_cast<std::int32_t>(sizes.integer(5)));
    shown.turns += turns;
    shown.right += sizes.integer(4);
    // A tie goes to the larger area: a 3x3 board and a 5x5 board both with 10 turns show 5x5.
    if (turns > board_turns ||
        (turns == board_turns && rows * columns > shown.rows * shown.columns)) {
      shown.rows = rows;
      shown.columns = columns;
      board_turns = turns;
    }
  }
}

std::vector<std::vector<bool>> Reader::recent_outcomes(const std::vector<core::Text>& pictures,
                                                       int count) {
  std::vector<std::vector<bool>> outcomes(pictures.size());
  if (!connection_) return outcomes;
  // The folder is read once, so every name resolves against the same folder.
  const std::string working_folder = current_folder();
  try {
    Statement recent(*connection_->db,
                     "SELECT outcome FROM turns WHERE outcome < 2 AND picture IN "
                     "(SELECT id FROM pictures WHERE path = ?1) ORDER BY id DESC LIMIT ?2");
    for (std::size_t i = 0; i < pictures.size(); ++i) {
      const std::string path = absolute_name(pictures[i], working_folder);
      recent.reset();
      // The name is bound as a blob, the path column's declared type, since SQLite never counts a
      // text value equal to a blob. Outcome 0 maps to true. An error partway leaves the later
      // lists empty.
      recent.bind_blob(1, path.data(), path.size()).bind(2, count);
      while (recent.step()) outcomes[i].push_back(recent.integer(0) == 0);
    }
  } catch (const DatabaseError& error) {
    failed(error);
  }
  return outcomes;
}

std::optional<std::int32_t> Reader::level_reached() {
  // The level columns come with version 3.
  if (!connection_ || version_ < 3) return std::nullopt;
  try {
    Statement last(
        *connection_->db,
        "SELECT level + level_change FROM turns WHERE level > 0 ORDER BY id DESC LIMIT 1");
    if (last.step()) return static_cast<std::int32_t>(last.integer(0));
  } catch (const DatabaseError& error) {
    failed(error);
  }
  return std::nullopt;
}

void Reader::each_turn(const std::function<void(const KeptTurn&)>& use) {
  if (!connection_) return;
  try {
    Statement turns(*connection_->db,
                    version_ >= 2
                        ? "SELECT started_at, folder, path, answer, guess, outcome, look_ms, "
                          "answer_ms, rows, columns FROM turns JOIN pictures ON pictures.id = "
                          "turns.picture ORDER BY turns.id"
                        : "SELECT started_at, folder, path, answer, guess, outcome, look_ms, "
                          "answer_ms, 4, 4 FROM turns JOIN pictures ON pictures.id = "
                          "turns.picture ORDER BY turns.id");
    while (turns.step())
      use({turns.integer(0), turns.text(1), turns.text(2), turns.text(3), turns.text(4),
           static_cast<Outcome>(turns.integer(5)), turns.integer(6), turns.integer(7),
           turns.integer(8), turns.integer(9)});
  } catch (const DatabaseError& error) {
    failed(error);
  }
}

}  // namespace quemira::record
