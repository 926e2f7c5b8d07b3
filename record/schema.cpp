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
};

}  // namespace

int schema_version() { return static_cast<int>(std::size(upgrade_steps)); }

bool upgrade(Database& db) {
  for (;;) {
    if (db.number("PRAGMA user_version") >= schema_version())
      return db.number("PRAGMA user_version") == schema_version();
    db.run("BEGIN IMMEDIATE");
    try {
      const std::int64_t version = db.number("PRAGMA user_version");
      if (version < schema_version()) {
        db.run(upgrade_steps[version]);
        db.run(("PRAGMA user_version = " + std::to_string(version + 1)).c_str());
      }
      db.run("COMMIT");
    } catch (const DatabaseError&) {
      sqlite3_exec(db.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
      throw;
    }
  }
}

}  // namespace quemira::record
