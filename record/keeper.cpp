#include "record/keeper.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <thread>

#include "core/encoding.h"
#include "core/platform.h"
#include "record/database.h"
#include "record/digest.h"
#include "record/names.h"
#include "record/schema.h"

namespace quemira::record {

namespace {

// How long a write waits for another game holding the record.
constexpr int busy_timeout_ms = 5000;

// About 2 MB of log: a hundred turns or so.
constexpr int log_pages_before_checkpoint = 512;

// Thrown when a turn cannot be kept, with what the player should hear.
struct Unkept {
  KeepEvent event;
};

KeepEvent stopped_for(KeepEvent::Cause cause, int code = 0, int system_error = 0) {
  return {KeepEvent::Kind::stopped, cause, {}, code, system_error};
}

KeepEvent::Cause cause_of(int code, int system_error) {
  using Cause = KeepEvent::Cause;
  switch (code) {
    case SQLITE_FULL:
      return Cause::disk_full;
    case SQLITE_CANTOPEN:
      if (system_error == EISDIR) return Cause::folder_in_the_way;
      [[fallthrough]];
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
      return Cause::read_only;
    case SQLITE_IOERR:
      return system_error == ENOSPC ? Cause::disk_full : Cause::disk_error;
    default:
      return Cause::other;
  }
}

bool damaged(const DatabaseError& error) {
  return error.code() == SQLITE_CORRUPT || error.code() == SQLITE_NOTADB;
}

bool busy(const DatabaseError& error) {
  return error.code() == SQLITE_BUSY || error.code() == SQLITE_LOCKED;
}

// Makes every missing folder above the file, for the player alone as the
// XDG base directory rules ask.
void make_folders_above(const std::string& path) {
  for (std::size_t slash = path.find('/', 1); slash != std::string::npos;
       slash = path.find('/', slash + 1)) {
    const std::string folder = path.substr(0, slash);
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
      const bool refused = errno == EACCES || errno == EPERM || errno == EROFS;
      throw Unkept{stopped_for(refused ? KeepEvent::Cause::read_only : KeepEvent::Cause::no_folder,
                               0, errno)};
    }
  }
}

// What stands at the record's place, if anything: SQLite would take a folder
// for a file it cannot open, and a device for a record that stays empty.
void check_place(const std::string& path) {
  struct stat status {};
  if (stat(path.c_str(), &status) != 0) return;
  if (S_ISDIR(status.st_mode))
    throw Unkept{stopped_for(KeepEvent::Cause::folder_in_the_way, SQLITE_CANTOPEN, EISDIR)};
  if (!S_ISREG(status.st_mode)) throw Unkept{stopped_for(KeepEvent::Cause::not_a_file)};
}

// YYYYMMDDTHHMMSS, UTC.
std::string stamp(std::int64_t ms) {
  const std::time_t seconds = static_cast<std::time_t>(ms / 1000);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%S", &utc);
  return text;
}

std::optional<std::pair<dev_t, ino_t>> identity_of(const std::string& path) {
  struct stat status {};
  if (stat(path.c_str(), &status) != 0) return std::nullopt;
  return std::pair{status.st_dev, status.st_ino};
}

}  // namespace

struct Keeper::Connection {
  explicit Connection(const std::string& path)
      : db(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX) {
    sqlite3_busy_timeout(db.handle(), busy_timeout_ms);
    // A newer game's record is left byte for byte: its version is read
    // before anything could change it.
    if (db.number("PRAGMA user_version") > schema_version())
      throw Unkept{stopped_for(KeepEvent::Cause::newer)};
    // Committed turns survive the game being killed; synchronous=NORMAL
    // risks only the last ones on a power cut, never the file.
    switch_to_write_ahead_log();
    // NOTE: no journal_size_limit. Truncating a log of megabytes would cost
    // a Confirm milliseconds; the log starts over from its beginning once a
    // checkpoint has copied it all, and is cut at the end of a run.
    db.run("PRAGMA synchronous=NORMAL; PRAGMA wal_autocheckpoint=0;");
    // The log is checkpointed when it has grown, not by a count of turns:
    // turns of a large record write more pages.
    sqlite3_wal_hook(
        db.handle(),
        [](void* pages, sqlite3*, const char*, int in_log) {
          *static_cast<int*>(pages) = in_log;
          return SQLITE_OK;
        },
        &log_pages);
    if (!upgrade(db)) throw Unkept{stopped_for(KeepEvent::Cause::newer)};
    keep_picture.emplace(db,
                         "INSERT INTO pictures(folder, path, digest) VALUES(?1, ?2, ?3) "
                         "ON CONFLICT(path, digest, folder) DO UPDATE SET misses = misses "
                         "RETURNING id");
    keep_turn.emplace(db,
                      "INSERT INTO turns(started_at, picture, answer, guess, outcome, look_ms, "
                      "answer_ms, rows, columns, level, level_change, look_started_at, question) "
                      "VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13)");
    rehearse();
  }

  // Writes one turn inside the transaction open.
  void insert(const Turn& turn, const std::string& folder, const std::string& picture) {
    const Digest digest = picture_digest(turn.picture_bytes.bytes());
    std::int64_t picture_id = 0;
    {
      const StatementUse use(*keep_picture);
      keep_picture->bind_blob(1, folder.data(), folder.size())
          .bind_blob(2, picture.data(), picture.size())
          .bind_blob(3, digest.data(), digest.size());
      keep_picture->step();
      picture_id = keep_picture->integer(0);
    }
    const StatementUse use(*keep_turn);
    keep_turn->bind(1, turn.started_at_ms)
        .bind(2, picture_id)
        .bind(3, turn.answer)
        .bind(4, turn.guess)
        .bind(5, static_cast<std::int64_t>(turn.outcome))
        .bind(6, std::int64_t{turn.look_ms})
        .bind(7, std::int64_t{turn.answer_ms})
        .bind(8, std::int64_t{turn.rows})
        .bind(9, std::int64_t{turn.columns})
        .bind(10, std::int64_t{turn.level})
        .bind(11, std::int64_t{turn.level_change})
        .bind(12, turn.look_started_at_ms)
        .bind(13, std::int64_t{turn.question});
    keep_turn->step();
  }

  // What the run's first turn would otherwise pay on Confirm's path is paid
  // at opening, in one transaction that changes nothing. A turn of today,
  // written and undone to a savepoint, leaves in the cache the pages that
  // turns and their tallies touch; a rollback of the whole transaction would
  // drop them again. And the version, rewritten as it is, writes the first
  // frame of the log, which writes the log's header and waits for the disk
  // to have it. Nothing waits for another program holding the record; a
  // record that cannot take the turn now (held, damaged, read-only) is left
  // as it is, and found again, and told, with the first turn.
  void rehearse() {
    sqlite3_busy_timeout(db.handle(), 0);
    try {
      Turn turn;
      turn.started_at_ms = core::platform().wall_clock_ms();
      turn.outcome = Outcome::right;
      turn.rows = 4;
      turn.columns = 4;
      Transaction rehearsal(db, "BEGIN IMMEDIATE");
      db.run("SAVEPOINT turn");
      insert(turn, "/", "/");
      db.run("ROLLBACK TO turn; RELEASE turn");
      const std::string version = std::to_string(db.number("PRAGMA user_version"));
      db.run(("PRAGMA user_version=" + version).c_str());
      rehearsal.commit();
    } catch (const DatabaseError&) {
    }
    sqlite3_busy_timeout(db.handle(), busy_timeout_ms);
  }

  // Two games making the record at once may both ask for the write-ahead
  // log; SQLite answers the one that would deadlock at once, busy, rather
  // than through the busy timeout, so that one asks again.
  void switch_to_write_ahead_log() {
    for (int attempt = 1;; ++attempt) {
      try {
        db.run("PRAGMA journal_mode=WAL");
        return;
      } catch (const DatabaseError& error) {
        if (error.code() != SQLITE_BUSY || attempt * 10 >= busy_timeout_ms) throw;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
    }
  }

  Database db;
  int log_pages = 0;
  std::optional<Statement> keep_picture;
  std::optional<Statement> keep_turn;
};

Keeper::Keeper(std::string path, std::string working_folder)
    : path_(std::move(path)), working_folder_(std::move(working_folder)) {
  struct stat status {};
  if (stat(path_.c_str(), &status) != 0) return;
  // A log left by a run that did not end in order, told before opening
  // begins one.
  std::error_code error;
  const bool log_left = std::filesystem::file_size(path_ + "-wal", error) > 0 && !error;
  // Whatever is wrong with it is found, and told, with the first turn.
  try {
    open();
  } catch (...) {
    connection_.reset();
  }
  if (connection_ && log_left) checkpoint_beside();
}

Keeper::~Keeper() {
  if (checkpointer_.joinable()) checkpointer_.join();
  if (!connection_) return;
  try {
    if (!waiting_.empty()) write(waiting_);
    connection_->db.run("PRAGMA wal_checkpoint(TRUNCATE)");
  } catch (const DatabaseError&) {
  }
}

void Keeper::open() {
  check_place(path_);
  opened_ = identity_of(path_);
  connection_ = std::make_unique<Connection>(path_);
}

std::optional<KeepEvent> Keeper::keep(const Turn& turn) {
  if (stopped_) return std::nullopt;
  waiting_.push_back(turn);
  try {
    try {
      write(waiting_);
      return std::nullopt;
    } catch (const DatabaseError& error) {
      if (!damaged(error)) throw;
      std::optional<KeepEvent> notice = put_damaged_record_aside();
      write(waiting_);
      return notice;
    }
  } catch (const DatabaseError& error) {
    if (busy(error)) {
      if (busy_told_) return std::nullopt;
      busy_told_ = true;
      return KeepEvent{KeepEvent::Kind::busy, KeepEvent::Cause::none, {}, error.code(), 0};
    }
    const int system_error = error.system_error();
    connection_.reset();
    waiting_.clear();
    KeepEvent::Cause cause = cause_of(error.code(), system_error);
    if (cause == KeepEvent::Cause::read_only && access(path_.c_str(), F_OK) == 0 &&
        access(path_.c_str(), W_OK) != 0)
      cause = KeepEvent::Cause::file_read_only;
    stopped_ = stopped_for(cause, error.code(), system_error);
    return stopped_;
  } catch (const Unkept& unkept) {
    connection_.reset();
    waiting_.clear();
    stopped_ = unkept.event;
    return stopped_;
  }
}

// All the turns waiting, in one transaction: a busy record keeps them all
// for the next time.
void Keeper::write(const std::vector<Turn>& turns) {
  if (!connection_) {
    make_folders_above(path_);
    open();
  }
  Connection& connection = *connection_;
  {
    Transaction writing(connection.db, "BEGIN IMMEDIATE");
    for (const Turn& turn : turns)
      connection.insert(turn, absolute_name(turn.folder, working_folder_),
                        absolute_name(turn.picture, working_folder_));
    writing.commit();
  }
  waiting_.clear();
  if (connection.log_pages >= log_pages_before_checkpoint && !checkpointing_) {
    connection.log_pages = 0;
    checkpoint_beside();
  }
}

// A passive checkpoint never holds up a writer; one that fails leaves the
// log to the next. Once the log is all in the file, the next turn starts it
// over from its beginning.
void Keeper::checkpoint_beside() {
  if (checkpointer_.joinable()) checkpointer_.join();
  checkpointing_ = true;
  checkpointer_ = std::thread([this, path = path_] {
    try {
      Database db(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX);
      db.run("PRAGMA wal_checkpoint(PASSIVE)");
    } catch (const DatabaseError&) {
    }
    checkpointing_ = false;
  });
}

std::optional<KeepEvent> Keeper::put_damaged_record_aside() {
  if (checkpointer_.joinable()) checkpointer_.join();
  connection_.reset();
  // Another game that found the same damage may have put the file aside
  // already and begun a new record, which is no damaged one.
  if (identity_of(path_) != opened_) return std::nullopt;
  const std::string aside = path_ + ".damaged-" + stamp(core::platform().wall_clock_ms());
  // The log and the shared memory index belong to the damaged file; left
  // beside a new one they would be read into it.
  for (const char* part : {"", "-wal", "-shm"})
    std::rename((path_ + part).c_str(), (aside + part).c_str());
  return KeepEvent{KeepEvent::Kind::put_aside, KeepEvent::Cause::none, aside, SQLITE_CORRUPT, 0};
}

}  // namespace quemira::record
