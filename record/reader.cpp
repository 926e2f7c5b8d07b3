#include "record/reader.h"

#include <sys/stat.h>

#include <cstdio>
#include <ctime>
#include <optional>

#include "core/encoding.h"
#include "record/database.h"
#include "record/schema.h"

namespace quemira::record {

namespace {

constexpr int points_shown = 60;
constexpr int days_for_days = 5;
constexpr int turns_in_block = 10;
constexpr int missed_shown = 8;

std::string day_label(std::int64_t day) {
  const std::time_t seconds = static_cast<std::time_t>(day * 86400);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[16];
  std::strftime(text, sizeof text, "%Y-%m-%d", &utc);
  return text;
}

std::string block_label(std::int64_t block) {
  return std::to_string(block * turns_in_block + 1) + "-" +
         std::to_string((block + 1) * turns_in_block);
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

}  // namespace

struct Reader::Connection {
  explicit Connection(const std::string& path)
      : db(path, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX) {
    sqlite3_busy_timeout(db.handle(), 5000);
  }
  Database db;
};

Reader::Reader(const std::string& path) {
  struct stat status {};
  if (stat(path.c_str(), &status) != 0) return;
  try {
    connection_ = std::make_unique<Connection>(path);
    // An empty file, or one a game has begun but not yet given its tables.
    if (connection_->db.number("PRAGMA user_version") < 1) connection_.reset();
  } catch (const DatabaseError&) {
    connection_.reset();
  }
}

Reader::~Reader() = default;

Summary Reader::summary() {
  Summary summary;
  if (!connection_) return summary;
  Database& db = connection_->db;
  try {
    // One read transaction: the numbers agree with each other even while
    // another game goes on writing.
    db.run("BEGIN");
    Statement totals(db,
                     "SELECT turns, right, abandoned, current_run, best_run, played_ms "
                     "FROM totals");
    if (totals.step()) {
      summary.totals = {totals.integer(0), totals.integer(1), totals.integer(2),
                        totals.integer(3), totals.integer(4), totals.integer(5)};
      totals.reset();
    }

    summary.by_day = db.number("SELECT count(*) FROM days") >= days_for_days;
    if (summary.by_day) {
      Statement days(db,
                     "SELECT day, turns, right FROM "
                     "(SELECT * FROM days ORDER BY day DESC LIMIT ?1) ORDER BY day");
      Statement median(db, day_median_sql);
      days.bind(1, points_shown);
      while (days.step()) {
        median.reset();
        median.bind(1, days.integer(0)).bind(2, days.integer(1));
        const double median_ms = median.step() ? median.real(0) : 0;
        median.reset();
        summary.points.push_back(
            {day_label(days.integer(0)), days.integer(1), days.integer(2), median_ms});
      }
    } else {
      Statement blocks(db, blocks_sql);
      blocks.bind(1, points_shown);
      while (blocks.step())
        summary.points.push_back(
            {block_label(blocks.integer(0)), blocks.integer(1), blocks.integer(2), blocks.real(3)});
    }

    Statement cells(db, "SELECT answer, turns, right FROM cells");
    while (cells.step()) {
      const std::string cell = cells.text(0);
      if (cell.size() != 2 || cell[0] < 'A' || cell[0] > 'D' || cell[1] < '1' || cell[1] > '4')
        continue;
      summary.cells[(cell[0] - 'A') * 4 + (cell[1] - '1')] = {cells.integer(1), cells.integer(2)};
    }

    Statement missed(db,
                     "SELECT path, sum(misses) AS m FROM pictures WHERE misses > 0 "
                     "GROUP BY path ORDER BY m DESC, min(id) LIMIT ?1");
    missed.bind(1, missed_shown);
    while (missed.step())
      summary.most_missed.push_back({core::text_from_name(missed.text(0)), missed.integer(1)});
    db.run("COMMIT");
  } catch (const DatabaseError&) {
    sqlite3_exec(db.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
  }
  return summary;
}

std::vector<std::vector<bool>> Reader::recent_outcomes(const std::vector<core::Text>& pictures,
                                                       int count) {
  std::vector<std::vector<bool>> outcomes(pictures.size());
  if (!connection_) return outcomes;
  try {
    Statement recent(connection_->db,
                     "SELECT outcome FROM turns WHERE outcome < 2 AND picture IN "
                     "(SELECT id FROM pictures WHERE path = ?1) ORDER BY id DESC LIMIT ?2");
    for (std::size_t i = 0; i < pictures.size(); ++i) {
      const std::string path = core::utf8_from_text(pictures[i]);
      recent.reset();
      recent.bind_blob(1, path.data(), path.size()).bind(2, count);
      while (recent.step()) outcomes[i].push_back(recent.integer(0) == 0);
    }
  } catch (const DatabaseError&) {
  }
  return outcomes;
}

void Reader::each_turn(const std::function<void(const KeptTurn&)>& use) {
  if (!connection_) return;
  try {
    Statement turns(connection_->db,
                    "SELECT started_at, folder, path, answer, guess, outcome, look_ms, answer_ms "
                    "FROM turns JOIN pictures ON pictures.id = turns.picture ORDER BY turns.id");
    while (turns.step())
      use({turns.integer(0), turns.text(1), turns.text(2), turns.text(3), turns.text(4),
           static_cast<Outcome>(turns.integer(5)), turns.integer(6), turns.integer(7)});
  } catch (const DatabaseError&) {
  }
}

}  // namespace quemira::record
