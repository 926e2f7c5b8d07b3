#include "record/keeper.h"

#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <thread>

#include "core/encoding.h"
#include "core/platform.h"
#include "core/translation.h"
#include "record/database.h"
#include "record/digest.h"
#include "record/schema.h"

namespace quemira::record {

namespace {

// How long a write waits for another game holding the record.
constexpr int busy_timeout_ms = 5000;

// About 500 pages of log, 2 MB.
constexpr int turns_between_checkpoints = 100;

// Thrown when the record is from a newer game.
struct NewerRecord {};

// Thrown when the record's folder cannot be made.
struct NoFolder {
  int error;
};

// Makes every missing folder above the file, for the player alone as the
// XDG base directory rules ask.
void make_folders_above(const std::string& path) {
  for (std::size_t slash = path.find('/', 1); slash != std::string::npos;
       slash = path.find('/', slash + 1)) {
    const std::string folder = path.substr(0, slash);
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) throw NoFolder{errno};
  }
}

// A translated message with one %s filled in.
core::Text with_detail(const core::Text& form, const core::Text& detail) {
  const std::size_t at = form.find("%s");
  if (at == core::Text::npos) return form;
  return form.substr(0, at) + detail + form.substr(at + 2);
}

core::Text stopped_because(const core::Text& why) {
  return with_detail(core::translated(u8"训练记录无法保存：%s。这次游戏不再记录。"), why);
}

core::Text reason_of(const DatabaseError& error) {
  switch (error.code()) {
    case SQLITE_FULL:
      return core::translated(u8"磁盘已满");
    case SQLITE_CANTOPEN:
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
      return core::translated(u8"文件夹不能写入");
    case SQLITE_IOERR:
      return core::translated(u8"磁盘读写出错");
    default:
      return core::text_from_utf8(error.what()).value_or(core::Text("?"));
  }
}

bool damaged(const DatabaseError& error) {
  return error.code() == SQLITE_CORRUPT || error.code() == SQLITE_NOTADB;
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

}  // namespace

struct Keeper::Connection {
  explicit Connection(const std::string& path)
      : db(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX) {
    sqlite3_busy_timeout(db.handle(), busy_timeout_ms);
    // Committed turns survive the game being killed; synchronous=NORMAL
    // risks only the last ones on a power cut, never the file.
    switch_to_write_ahead_log();
    db.run("PRAGMA synchronous=NORMAL; PRAGMA wal_autocheckpoint=0;");
    if (!upgrade(db)) throw NewerRecord{};
    keep_picture.emplace(db,
                         "INSERT INTO pictures(folder, path, digest) VALUES(?1, ?2, ?3) "
                         "ON CONFLICT(path, digest, folder) DO UPDATE SET misses = misses "
                         "RETURNING id");
    keep_turn.emplace(db,
                      "INSERT INTO turns(started_at, picture, answer, guess, outcome, look_ms, "
                      "answer_ms, rows, columns) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)");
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
  std::optional<Statement> keep_picture;
  std::optional<Statement> keep_turn;
};

Keeper::Keeper(std::string path) : path_(std::move(path)) {
  struct stat status {};
  if (stat(path_.c_str(), &status) != 0) return;
  // Whatever is wrong with it is found, and told, with the first turn.
  try {
    connection_ = std::make_unique<Connection>(path_);
  } catch (...) {
    connection_.reset();
  }
}

Keeper::~Keeper() {
  if (checkpointer_.joinable()) checkpointer_.join();
}

std::optional<core::Text> Keeper::keep(const Turn& turn) {
  if (stopped_) return std::nullopt;
  try {
    try {
      write(turn);
      return std::nullopt;
    } catch (const DatabaseError& error) {
      if (!damaged(error)) throw;
      const core::Text notice = put_damaged_record_aside();
      write(turn);
      return notice;
    }
  } catch (const DatabaseError& error) {
    connection_.reset();
    stopped_ = true;
    return stopped_because(reason_of(error));
  } catch (const NoFolder& error) {
    stopped_ = true;
    return stopped_because(
        core::text_from_utf8(std::strerror(error.error)).value_or(core::Text("?")));
  } catch (const NewerRecord&) {
    connection_.reset();
    stopped_ = true;
    return core::translated(u8"训练记录是更新版本的游戏写的，这个版本不改动它。这次游戏不再记录。");
  }
}

void Keeper::write(const Turn& turn) {
  if (!connection_) {
    make_folders_above(path_);
    connection_ = std::make_unique<Connection>(path_);
  }
  Database& db = connection_->db;
  db.run("BEGIN IMMEDIATE");
  try {
    const std::string folder = core::utf8_from_text(turn.folder);
    const std::string picture = core::utf8_from_text(turn.picture);
    const Digest digest = picture_digest(turn.picture_bytes.bytes());
    Statement& keep_picture = *connection_->keep_picture;
    keep_picture.reset();
    keep_picture.bind_blob(1, folder.data(), folder.size())
        .bind_blob(2, picture.data(), picture.size())
        .bind_blob(3, digest.data(), digest.size());
    keep_picture.step();
    const std::int64_t picture_id = keep_picture.integer(0);
    keep_picture.reset();
    Statement& keep_turn = *connection_->keep_turn;
    keep_turn.reset();
    keep_turn.bind(1, turn.started_at_ms)
        .bind(2, picture_id)
        .bind(3, turn.answer)
        .bind(4, turn.guess)
        .bind(5, static_cast<std::int64_t>(turn.outcome))
        .bind(6, std::int64_t{turn.look_ms})
        .bind(7, std::int64_t{turn.answer_ms})
        .bind(8, std::int64_t{turn.rows})
        .bind(9, std::int64_t{turn.columns});
    keep_turn.step();
    db.run("COMMIT");
  } catch (const DatabaseError&) {
    sqlite3_exec(db.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
    throw;
  }
  if (++turns_since_checkpoint_ >= turns_between_checkpoints && !checkpointing_) {
    turns_since_checkpoint_ = 0;
    checkpoint_beside();
  }
}

// A passive checkpoint never holds up a writer; one that fails leaves the
// log to the next.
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

core::Text Keeper::put_damaged_record_aside() {
  if (checkpointer_.joinable()) checkpointer_.join();
  connection_.reset();
  const std::string aside = path_ + ".damaged-" + stamp(core::platform().wall_clock_ms());
  // The log and the shared memory index belong to the damaged file; left
  // beside a new one they would be read into it.
  for (const char* part : {"", "-wal", "-shm"})
    std::rename((path_ + part).c_str(), (aside + part).c_str());
  return with_detail(
      core::translated(u8"训练记录文件已损坏，已改名为 %s 放在一边，新的记录从这一轮开始。"),
      core::text_from_name(aside));
}

}  // namespace quemira::record
