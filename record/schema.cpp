#include "record/schema.h"

#include <iterator>
#include <string>

namespace quemira::record {

namespace {

// Step k takes the record from version k to k + 1. A step once released never
// changes: a new version is a new step.
//
// Times are milliseconds since 1970 UTC; a day is a UTC day. outcome is
// 0 right, 1 wrong, 2 abandoned. The totals, days and cells tables and the
// misses column are tallies a trigger keeps with every turn, so that reading
// the record costs the same for ten turns as for a million.
constexpr const char* upgrade_steps[] = {
    R"sql(
CREATE TABLE pictures(
  id INTEGER PRIMARY KEY,
  folder BLOB NOT NULL,
  path BLOB NOT NULL,
  digest BLOB NOT NULL,
  misses INTEGER NOT NULL DEFAULT 0,
  UNIQUE(path, digest, folder));
CREATE INDEX pictures_by_digest ON pictures(digest);
CREATE INDEX pictures_by_misses ON pictures(misses) WHERE misses > 0;

CREATE TABLE turns(
  id INTEGER PRIMARY KEY,
  started_at INTEGER NOT NULL,
  picture INTEGER NOT NULL REFERENCES pictures(id),
  answer TEXT NOT NULL,
  guess TEXT NOT NULL,
  outcome INTEGER NOT NULL CHECK(outcome IN (0, 1, 2)),
  look_ms INTEGER NOT NULL,
  answer_ms INTEGER NOT NULL);
CREATE INDEX turns_by_picture ON turns(picture);
CREATE INDEX turns_by_day ON turns(started_at / 86400000, answer_ms) WHERE outcome < 2;

CREATE TABLE totals(
  turns INTEGER NOT NULL,
  right INTEGER NOT NULL,
  abandoned INTEGER NOT NULL,
  current_run INTEGER NOT NULL,
  best_run INTEGER NOT NULL,
  played_ms INTEGER NOT NULL);
INSERT INTO totals VALUES(0, 0, 0, 0, 0, 0);
CREATE TABLE days(day INTEGER PRIMARY KEY, turns INTEGER NOT NULL, right INTEGER NOT NULL);
CREATE TABLE cells(
  answer TEXT PRIMARY KEY, turns INTEGER NOT NULL, right INTEGER NOT NULL) WITHOUT ROWID;

CREATE TRIGGER turn_kept AFTER INSERT ON turns BEGIN
  UPDATE totals SET
    turns = turns + (NEW.outcome < 2),
    right = right + (NEW.outcome = 0),
    abandoned = abandoned + (NEW.outcome = 2),
    current_run = CASE NEW.outcome WHEN 0 THEN current_run + 1 WHEN 1 THEN 0 ELSE current_run END,
    best_run = max(best_run, CASE NEW.outcome WHEN 0 THEN current_run + 1 ELSE 0 END),
    played_ms = played_ms + NEW.look_ms + NEW.answer_ms;
  INSERT INTO days(day, turns, right)
    SELECT NEW.started_at / 86400000, 1, NEW.outcome = 0 WHERE NEW.outcome < 2
    ON CONFLICT(day) DO UPDATE SET turns = turns + 1, right = right + excluded.right;
  INSERT INTO cells(answer, turns, right)
    SELECT NEW.answer, 1, NEW.outcome = 0 WHERE NEW.outcome < 2
    ON CONFLICT(answer) DO UPDATE SET turns = turns + 1, right = right + excluded.right;
  UPDATE pictures SET misses = misses + 1 WHERE id = NEW.picture AND NEW.outcome = 1;
END;
)sql",
    // Boards of 2x2 to 6x6: every turn keeps its board's size, turns before
    // this step were all played on 4x4, and the per-cell tallies are kept for
    // each size apart, since A1 of a 2x2 board is not A1 of a 6x6 one. The
    // sizes played each day let the record window show the map of the size
    // played most in the days it shows.
    R"sql(
ALTER TABLE turns ADD COLUMN rows INTEGER NOT NULL DEFAULT 4;
ALTER TABLE turns ADD COLUMN columns INTEGER NOT NULL DEFAULT 4;

CREATE TABLE board_cells(
  rows INTEGER NOT NULL, columns INTEGER NOT NULL, answer TEXT NOT NULL,
  turns INTEGER NOT NULL, right INTEGER NOT NULL,
  PRIMARY KEY(rows, columns, answer)) WITHOUT ROWID;
INSERT INTO board_cells SELECT 4, 4, answer, turns, right FROM cells;
DROP TABLE cells;

CREATE TABLE day_sizes(
  day INTEGER NOT NULL, rows INTEGER NOT NULL, columns INTEGER NOT NULL, turns INTEGER NOT NULL,
  PRIMARY KEY(day, rows, columns)) WITHOUT ROWID;
INSERT INTO day_sizes SELECT day, 4, 4, turns FROM days;

DROP TRIGGER turn_kept;
CREATE TRIGGER turn_kept AFTER INSERT ON turns BEGIN
  UPDATE totals SET
    turns = turns + (NEW.outcome < 2),
    right = right + (NEW.outcome = 0),
    abandoned = abandoned + (NEW.outcome = 2),
    current_run = CASE NEW.outcome WHEN 0 THEN current_run + 1 WHEN 1 THEN 0 ELSE current_run END,
    best_run = max(best_run, CASE NEW.outcome WHEN 0 THEN current_run + 1 ELSE 0 END),
    played_ms = played_ms + NEW.look_ms + NEW.answer_ms;
  INSERT INTO days(day, turns, right)
    SELECT NEW.started_at / 86400000, 1, NEW.outcome = 0 WHERE NEW.outcome < 2
    ON CONFLICT(day) DO UPDATE SET turns = turns + 1, right = right + excluded.right;
  INSERT INTO day_sizes(day, rows, columns, turns)
    SELECT NEW.started_at / 86400000, NEW.rows, NEW.columns, 1 WHERE NEW.outcome < 2
    ON CONFLICT(day, rows, columns) DO UPDATE SET turns = turns + 1;
  INSERT INTO board_cells(rows, columns, answer, turns, right)
    SELECT NEW.rows, NEW.columns, NEW.answer, 1, NEW.outcome = 0 WHERE NEW.outcome < 2
    ON CONFLICT(rows, columns, answer) DO UPDATE SET
      turns = turns + 1, right = right + excluded.right;
  UPDATE pictures SET misses = misses + 1 WHERE id = NEW.picture AND NEW.outcome = 1;
END;
)sql",
    // Training by levels and several questions per look: each turn keeps the
    // level it was played at (0 for a game without levels) and how its
    // answer moved the level (-1 down, 0 held, 1 up), and the look it
    // belongs to, by when that look's first question started, with its place
    // in that look from 1.
    R"sql(
ALTER TABLE turns ADD COLUMN level INTEGER NOT NULL DEFAULT 0;
ALTER TABLE turns ADD COLUMN level_change INTEGER NOT NULL DEFAULT 0
  CHECK(level_change IN (-1, 0, 1));
ALTER TABLE turns ADD COLUMN look_started_at INTEGER;
ALTER TABLE turns ADD COLUMN question INTEGER NOT NULL DEFAULT 1;
UPDATE turns SET look_started_at = started_at;
CREATE INDEX turns_with_levels ON turns(id) WHERE level > 0;
)sql",
    // Progress over the weeks: for each day and board size, the confirmed
    // turns played at levels, how many were right, and the highest level
    // their answers reached, so that the record window reads a day's level
    // and share right without going through its turns.
    R"sql(
CREATE TABLE level_days(
  day INTEGER NOT NULL, rows INTEGER NOT NULL, columns INTEGER NOT NULL,
  turns INTEGER NOT NULL, right INTEGER NOT NULL, highest INTEGER NOT NULL,
  PRIMARY KEY(day, rows, columns)) WITHOUT ROWID;
INSERT INTO level_days
  SELECT started_at / 86400000, rows, columns, count(*), sum(outcome = 0), max(level + level_change)
  FROM turns WHERE level > 0 AND outcome < 2 GROUP BY started_at / 86400000, rows, columns;

CREATE TRIGGER level_turn_kept AFTER INSERT ON turns WHEN NEW.level > 0 AND NEW.outcome < 2
BEGIN
  INSERT INTO level_days(day, rows, columns, turns, right, highest)
    VALUES(NEW.started_at / 86400000, NEW.rows, NEW.columns, 1, NEW.outcome = 0,
           NEW.level + NEW.level_change)
    ON CONFLICT(day, rows, columns) DO UPDATE SET
      turns = turns + 1, right = right + excluded.right, highest = max(highest, excluded.highest);
END;
)sql",
};

}  // namespace

int schema_version() { return static_cast<int>(std::size(upgrade_steps)); }

bool upgrade(Database& db, int to_version) {
  for (;;) {
    if (db.number("PRAGMA user_version") >= to_version)
      return db.number("PRAGMA user_version") <= schema_version();
    Transaction step(db, "BEGIN IMMEDIATE");
    const std::int64_t version = db.number("PRAGMA user_version");
    if (version < to_version) {
      db.run(upgrade_steps[version]);
      db.run(("PRAGMA user_version = " + std::to_string(version + 1)).c_str());
    }
    step.commit();
  }
}

}  // namespace quemira::record
