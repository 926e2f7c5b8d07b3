#pragma once

#include <sched.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "core/platform.h"
#include "record/turn.h"

namespace quemira::record {

// A folder of the test's own, gone when the test ends, and a fixed clock.
class RecordFolder {
 public:
  RecordFolder() {
    char name[] = "/tmp/record-test-XXXXXX";
    folder = mkdtemp(name);
    saved_ = core::platform();
    core::platform().wall_clock_ms = [] { return std::int64_t{1'765'000'000'000}; };
  }
  ~RecordFolder() {
    core::platform() = saved_;
    std::filesystem::remove_all(folder);
  }
  RecordFolder(const RecordFolder&) = delete;
  RecordFolder& operator=(const RecordFolder&) = delete;

  std::string folder;
  std::string path() const { return folder + "/state/quemira/record.sqlite3"; }

 private:
  core::Platform saved_;
};

// Runs `body` in a child process with a mount namespace of its own, in
// which the test may mount as it likes and nobody else sees it. Returns the
// child's exit status, or refused when the system gives no namespace.
inline constexpr int refused = 77;
inline int in_own_mounts(const std::function<int()>& body) {
  const pid_t child = fork();
  if (child == 0) {
    if (unshare(CLONE_NEWNS) != 0 ||
        mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
      _exit(refused);
    _exit(body());
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Makes a folder read-only where it stands, for everyone, root included.
inline bool mount_read_only(const std::string& folder) {
  return mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) == 0 &&
         mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
}

inline constexpr std::int64_t day_ms = 86'400'000;
// 2025-12-06 00:00 UTC.
inline constexpr std::int64_t first_day_ms = 20'428 * day_ms;

inline Turn turn_at(std::int64_t started_at_ms, Outcome outcome, std::string answer = "B3",
                    std::string picture = "/pictures/a/cat.jpg", std::uint32_t answer_ms = 1000) {
  Turn turn;
  turn.started_at_ms = started_at_ms;
  turn.folder = "/pictures/a/";
  turn.picture = picture;
  const std::string bytes = "bytes of " + picture;
  turn.picture_bytes = core::ByteData(bytes.begin(), bytes.end());
  turn.answer = answer;
  turn.guess = outcome == Outcome::right ? answer : outcome == Outcome::wrong ? "A1" : "";
  turn.outcome = outcome;
  turn.look_ms = 500;
  turn.answer_ms = answer_ms;
  return turn;
}

// One number from the file, read past the game's own code.
inline std::int64_t query_number(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* statement = nullptr;
  std::int64_t value = -1;
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
      sqlite3_step(statement) == SQLITE_ROW)
    value = sqlite3_column_int64(statement, 0);
  sqlite3_finalize(statement);
  sqlite3_close(db);
  return value;
}

inline std::string query_text(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* statement = nullptr;
  std::string value = "(no answer)";
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
      sqlite3_step(statement) == SQLITE_ROW)
    value = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
  sqlite3_finalize(statement);
  sqlite3_close(db);
  return value;
}

}  // namespace quemira::record
