#include "record/keeper.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <csignal>
#include <fstream>
#include <iterator>
#include <random>
#include <thread>

#include "record/schema.h"
#include "record/tests/record_fixture.h"

namespace quemira::record {
namespace {

using testing::HasSubstr;

std::string file_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// A record of 300 turns with pages in the middle overwritten: it opens, and
// the next turn written finds the damage.
void damage_pages_of_a_record(const std::string& path) {
  {
    Keeper keeper(path);
    for (int i = 0; i < 300; ++i) keeper.keep(turn_at(first_day_ms + i, Outcome::right));
  }
  std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
  file.seekp(4096);
  file << std::string(4 * 4096, '\x5a');
}

TEST(Keeper, CreatesTheRecordWithTheFirstTurnAndKeepsEveryTurnInOrder) {
  const RecordFolder folder;
  Keeper keeper(folder.path());
  EXPECT_FALSE(std::filesystem::exists(folder.folder + "/state"));

  EXPECT_EQ(keeper.keep(turn_at(first_day_ms, Outcome::right)), std::nullopt);
  EXPECT_EQ(keeper.keep(turn_at(first_day_ms + 1, Outcome::wrong)), std::nullopt);
  EXPECT_EQ(keeper.keep(turn_at(first_day_ms + 2, Outcome::abandoned)), std::nullopt);

  EXPECT_EQ(std::filesystem::status(folder.folder + "/state/quemira").permissions() &
                std::filesystem::perms::all,
            std::filesystem::perms::owner_all);
  EXPECT_EQ(query_text(folder.path(), "PRAGMA journal_mode"), "wal");
  EXPECT_EQ(query_number(folder.path(), "PRAGMA user_version"), schema_version());
  EXPECT_EQ(query_text(folder.path(), "SELECT group_concat(outcome) FROM turns ORDER BY id"),
            "0,1,2");
  // One picture row serves every turn of the same file.
  EXPECT_EQ(query_number(folder.path(), "SELECT count(*) FROM pictures"), 1);
  EXPECT_EQ(query_number(folder.path(), "SELECT length(digest) FROM pictures"), 16);
}

// A record that is no database, or whose pages are damaged, is put aside
// under a name that says when, and the turn goes into a new one.
TEST(Keeper, PutsADamagedRecordAsideAndStartsANewOneTellingOnce) {
  const auto no_database = [](const std::string& path) {
    std::ofstream(path) << std::string(8192, 'x');
  };
  const auto damaged_pages = damage_pages_of_a_record;
  for (const auto& damage : {std::function<void(const std::string&)>(no_database),
                             std::function<void(const std::string&)>(damaged_pages)}) {
    const RecordFolder folder;
    std::filesystem::create_directories(folder.folder + "/state/quemira");
    damage(folder.path());
    const std::string damaged = file_bytes(folder.path());
    Keeper keeper(folder.path());

    const std::optional<KeepEvent> notice = keeper.keep(turn_at(first_day_ms, Outcome::right));
    EXPECT_EQ(keeper.keep(turn_at(first_day_ms + 1, Outcome::wrong)), std::nullopt);

    const std::string aside = folder.path() + ".damaged-20251206T054640";
    ASSERT_TRUE(notice.has_value());
    EXPECT_EQ(notice->kind, KeepEvent::Kind::put_aside);
    EXPECT_EQ(notice->aside, aside);
    EXPECT_EQ(file_bytes(aside), damaged);
    EXPECT_EQ(query_number(folder.path(), "SELECT count(*) FROM turns"), 2);
    EXPECT_EQ(query_text(folder.path(), "PRAGMA integrity_check"), "ok");
  }
}

TEST(Keeper, AFolderThatCannotBeMadeKeepsNothingAndSaysWhyOnce) {
  const RecordFolder folder;
  std::ofstream(folder.folder + "/state") << "a file where the folder should be";
  Keeper keeper(folder.path());

  const std::optional<KeepEvent> notice = keeper.keep(turn_at(first_day_ms, Outcome::right));
  ASSERT_TRUE(notice.has_value());
  EXPECT_EQ(notice->kind, KeepEvent::Kind::stopped);
  EXPECT_EQ(notice->cause, KeepEvent::Cause::no_folder);
  EXPECT_EQ(notice->system_error, ENOTDIR);
  EXPECT_EQ(keeper.keep(turn_at(first_day_ms + 1, Outcome::right)), std::nullopt);
}

// The disk fills up, as far as the game can tell, under a limit on the size
// of the files it writes, in a process of its own.
TEST(Keeper, AFullDiskStopsTheRecordAndSaysWhyOnce) {
  const RecordFolder folder;
  {
    Keeper keeper(folder.path());
    keeper.keep(turn_at(first_day_ms, Outcome::right));
  }
  const pid_t child = fork();
  if (child == 0) {
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{64 * 1024, 64 * 1024};
    setrlimit(RLIMIT_FSIZE, &limit);
    Keeper keeper(folder.path());
    int notices = 0;
    bool full = false;
    for (int i = 0; i < 5000; ++i) {
      const std::optional<KeepEvent> notice =
          keeper.keep(turn_at(first_day_ms + i, Outcome::wrong, "C2", std::to_string(i)));
      if (notice) {
        ++notices;
        full = notice->cause == KeepEvent::Cause::disk_error;
      }
    }
    _exit(notices == 1 && full ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(query_text(folder.path(), "PRAGMA integrity_check"), "ok");
}

// A newer game's record, in the write-ahead log or the rollback journal, is
// left byte for byte, and nothing is made beside it.
TEST(Keeper, LeavesARecordOfANewerGameByteForByte) {
  for (const std::string journal : {"WAL", "DELETE"}) {
    const RecordFolder folder;
    Keeper(folder.path()).keep(turn_at(first_day_ms, Outcome::right));
    {
      sqlite3* db = nullptr;
      sqlite3_open(folder.path().c_str(), &db);
      sqlite3_exec(db, ("PRAGMA user_version = 99; PRAGMA journal_mode=" + journal).c_str(),
                   nullptr, nullptr, nullptr);
      sqlite3_close(db);
    }
    const std::string before = file_bytes(folder.path());
    {
      Keeper keeper(folder.path());
      EXPECT_EQ(keeper.keep(turn_at(first_day_ms + 1, Outcome::wrong)),
                (KeepEvent{KeepEvent::Kind::stopped, KeepEvent::Cause::newer, {}, 0, 0}))
          << journal;
      EXPECT_EQ(keeper.keep(turn_at(first_day_ms + 2, Outcome::wrong)), std::nullopt);
    }
    EXPECT_EQ(file_bytes(folder.path()), before) << journal;
    if (journal == "DELETE") {
      EXPECT_FALSE(std::filesystem::exists(folder.path() + "-wal"));
      EXPECT_FALSE(std::filesystem::exists(folder.path() + "-shm"));
    }
  }
}

// Another program holding the record past the wait, as a database browser
// with an edit open does: the turn waits in memory, the player hears of it
// once, and it goes in with the next turn, in its order.
// Opening rehearses a turn, so that the first Confirm does not pay for
// what it reads and for beginning the log: the rehearsal leaves no trace in
// what the record holds, and a record another program holds is opened
// without waiting for it.
TEST(Keeper, OpeningRehearsesATurnThatLeavesNothingAndWaitsForNoOne) {
  const RecordFolder folder;
  const std::string holdings =
      "SELECT (SELECT group_concat(id || outcome) FROM turns) || '/' || "
      "(SELECT group_concat(id || path) FROM pictures) || '/' || "
      "(SELECT group_concat(turns || right || current_run) FROM totals) || '/' || "
      "(SELECT group_concat(day || turns) FROM days) || '/' || "
      "(SELECT group_concat(answer || turns) FROM board_cells)";
  Keeper(folder.path()).keep(turn_at(first_day_ms, Outcome::wrong));
  const std::string before = query_text(folder.path(), holdings);
  for (int run = 0; run < 2; ++run) Keeper keeper(folder.path());
  EXPECT_EQ(query_text(folder.path(), holdings), before);

  sqlite3* other = nullptr;
  sqlite3_open(folder.path().c_str(), &other);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  const auto opening = std::chrono::steady_clock::now();
  std::optional<Keeper> held(folder.path());
  EXPECT_LT(std::chrono::steady_clock::now() - opening, std::chrono::seconds(1));
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  held.reset();
  EXPECT_EQ(query_text(folder.path(), holdings), before);
}

TEST(Keeper, ARecordHeldPastTheWaitKeepsTheTurnForTheNextOne) {
  const RecordFolder folder;
  std::optional<Keeper> keeper(folder.path());
  ASSERT_EQ(keeper->keep(turn_at(first_day_ms, Outcome::right)), std::nullopt);
  sqlite3* other = nullptr;
  sqlite3_open(folder.path().c_str(), &other);
  // Holds the record a little longer than a write waits.
  const auto hold = [other] {
    EXPECT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    return std::thread([other] {
      std::this_thread::sleep_for(std::chrono::milliseconds(5500));
      sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    });
  };

  std::thread holder = hold();
  const std::optional<KeepEvent> held = keeper->keep(turn_at(first_day_ms + 1, Outcome::wrong));
  ASSERT_TRUE(held.has_value());
  EXPECT_EQ(held->kind, KeepEvent::Kind::busy);
  EXPECT_EQ(keeper->keep(turn_at(first_day_ms + 2, Outcome::right)), std::nullopt);
  holder.join();
  EXPECT_EQ(keeper->stopped(), std::nullopt);
  EXPECT_EQ(query_text(folder.path(), "SELECT group_concat(outcome) FROM turns ORDER BY id"),
            "0,1,0");

  // Held again at the last turn of the run: told once already, and written
  // as the game ends.
  holder = hold();
  EXPECT_EQ(keeper->keep(turn_at(first_day_ms + 3, Outcome::wrong)), std::nullopt);
  holder.join();
  keeper.reset();
  sqlite3_close(other);
  EXPECT_EQ(query_text(folder.path(), "SELECT group_concat(outcome) FROM turns ORDER BY id"),
            "0,1,0,1");
}

// Turns paced as a quick player's, each writing a few pages of log: the log
// is copied into the file whenever it has grown, and starts over. Never
// copied, it would take about 25 kB a turn.
TEST(Keeper, TheLogStaysSmallOverManyTurns) {
  const RecordFolder folder;
  Keeper keeper(folder.path());
  for (int i = 0; i < 400; ++i) {
    keeper.keep(turn_at(first_day_ms + i * 9000, i % 3 ? Outcome::right : Outcome::wrong,
                        std::string{static_cast<char>('A' + i % 6), static_cast<char>('1' + i % 5)},
                        "/p/" + std::to_string(i % 300) + ".jpg"));
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_LE(std::filesystem::file_size(folder.path() + "-wal"), 6u << 20);
}

// A run killed with turns in the log leaves it to the next run, which copies
// it into the file at start, beside play, and ends with no log at all.
TEST(Keeper, ALogLeftByAKilledRunIsCopiedInAtStartAndCutAtTheEnd) {
  const RecordFolder folder;
  const pid_t child = fork();
  if (child == 0) {
    Keeper keeper(folder.path());
    for (int i = 0; i < 60; ++i) keeper.keep(turn_at(first_day_ms + i, Outcome::right));
    kill(getpid(), SIGKILL);
  }
  waitpid(child, nullptr, 0);
  ASSERT_GT(std::filesystem::file_size(folder.path() + "-wal"), 0u);
  // The file alone, as it stands without its log.
  const std::string file_alone = "file:" + folder.path() + "?immutable=1";
  const auto in_file_alone = [&] {
    sqlite3* db = nullptr;
    sqlite3_open_v2(file_alone.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    sqlite3_stmt* count = nullptr;
    std::int64_t turns = -1;
    if (sqlite3_prepare_v2(db, "SELECT count(*) FROM turns", -1, &count, nullptr) == SQLITE_OK &&
        sqlite3_step(count) == SQLITE_ROW)
      turns = sqlite3_column_int64(count, 0);
    sqlite3_finalize(count);
    sqlite3_close(db);
    return turns;
  };
  {
    Keeper keeper(folder.path());
    for (int wait = 0; wait < 500 && in_file_alone() != 60; ++wait)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(in_file_alone(), 60);
    keeper.keep(turn_at(first_day_ms + 60, Outcome::right));
  }
  std::error_code gone;
  const std::uintmax_t log_size = std::filesystem::file_size(folder.path() + "-wal", gone);
  EXPECT_TRUE(gone || log_size == 0) << log_size;
  EXPECT_EQ(in_file_alone(), 61);
}

TEST(Keeper, NamesAreKeptAsAbsolutePaths) {
  const RecordFolder folder;
  {
    Keeper keeper(folder.path(), "/home/me/games");
    Turn turn = turn_at(first_day_ms, Outcome::right);
    turn.folder = "./照片/猫/";
    turn.picture = "照片/猫/tom.jpg";
    keeper.keep(turn);
    keeper.keep(turn_at(first_day_ms + 1, Outcome::right));
  }
  EXPECT_EQ(query_text(folder.path(), "SELECT group_concat(folder || '|' || path) FROM pictures"),
            reinterpret_cast<const char*>(u8"/home/me/games/照片/猫/|/home/me/games/照片/猫/"
                                          u8"tom.jpg,/pictures/a/|/pictures/a/cat.jpg"));
}

// Two games that find the same damage: the first puts the file aside and
// begins a new record, which the second then writes to, as it is.
TEST(Keeper, TwoGamesFindingTheSameDamagePutTheFileAsideOnce) {
  const RecordFolder folder;
  damage_pages_of_a_record(folder.path());
  const std::string damaged = file_bytes(folder.path());
  Keeper first(folder.path());
  Keeper second(folder.path());
  EXPECT_EQ(first.keep(turn_at(first_day_ms, Outcome::right)).value_or(KeepEvent{}).kind,
            KeepEvent::Kind::put_aside);
  EXPECT_EQ(second.keep(turn_at(first_day_ms + 1, Outcome::wrong)), std::nullopt);
  EXPECT_EQ(file_bytes(folder.path() + ".damaged-20251206T054640"), damaged);
  EXPECT_EQ(query_text(folder.path(), "SELECT group_concat(outcome) FROM turns ORDER BY id"),
            "0,1");
}

// Another program has the damaged record open, so its log and index stand
// beside it: they go aside under the damaged file's new name with their own
// endings, and the damaged file's bytes are kept.
TEST(Keeper, ADamagedRecordOpenElsewhereGoesAsideWithItsOwnLogAndIndex) {
  const RecordFolder folder;
  damage_pages_of_a_record(folder.path());
  sqlite3* other = nullptr;
  sqlite3_open(folder.path().c_str(), &other);
  sqlite3_exec(other, "SELECT * FROM sqlite_schema", nullptr, nullptr, nullptr);
  ASSERT_TRUE(std::filesystem::exists(folder.path() + "-shm"));
  const std::string damaged = file_bytes(folder.path());

  Keeper keeper(folder.path());
  ASSERT_EQ(keeper.keep(turn_at(first_day_ms, Outcome::right)).value_or(KeepEvent{}).kind,
            KeepEvent::Kind::put_aside);
  sqlite3_close(other);
  const std::string aside = folder.path() + ".damaged-20251206T054640";
  EXPECT_EQ(file_bytes(aside), damaged);
  EXPECT_TRUE(std::filesystem::exists(aside + "-wal"));
  EXPECT_TRUE(std::filesystem::exists(aside + "-shm"));
  EXPECT_EQ(query_number(folder.path(), "SELECT count(*) FROM turns"), 1);
}

// Each thing that stops the record is told as what it is. Those that need
// a mount or another user are set up in a child process of their own.
TEST(Keeper, EachCauseOfAStoppedRecordIsToldApart) {
  using Cause = KeepEvent::Cause;
  const auto cause_in = [](const std::string& path) {
    Keeper keeper(path);
    for (int i = 0; i < 5000; ++i)
      if (const std::optional<KeepEvent> event = keeper.keep(
              turn_at(first_day_ms + i, Outcome::wrong, "C2", std::to_string(i) + ".jpg")))
        return static_cast<int>(event->cause);
    return 100;
  };
  const struct {
    const char* name;
    std::function<int(const std::string& path, const std::string& folder)> setup_and_keep;
    Cause cause;
  } cases[] = {
      {"a folder in the record's place",
       [&](const std::string& path, const std::string&) {
         std::filesystem::create_directories(path);
         return cause_in(path);
       },
       Cause::folder_in_the_way},
      {"a link to /dev/null",
       [&](const std::string& path, const std::string& folder) {
         std::filesystem::create_directories(folder);
         std::filesystem::create_symlink("/dev/null", path);
         return cause_in(path);
       },
       Cause::not_a_file},
      {"a folder that cannot be written",
       [&](const std::string& path, const std::string& folder) {
         std::filesystem::create_directories(folder);
         return in_own_mounts([&] { return mount_read_only(folder) ? cause_in(path) : refused; });
       },
       Cause::read_only},
      {"a record another user may only read",
       [&](const std::string& path, const std::string& folder) {
         Keeper(path).keep(turn_at(first_day_ms, Outcome::right));
         for (std::string at = folder; at.size() > 1; at = at.substr(0, at.rfind('/')))
           std::filesystem::permissions(at, std::filesystem::perms::all);
         std::filesystem::permissions(path, std::filesystem::perms::owner_read |
                                                std::filesystem::perms::group_read |
                                                std::filesystem::perms::others_read);
         return in_own_mounts([&] { return setuid(65534) == 0 ? cause_in(path) : refused; });
       },
       Cause::file_read_only},
      {"a full disk under a record",
       [&](const std::string& path, const std::string& folder) {
         std::filesystem::create_directories(folder);
         return in_own_mounts([&] {
           return mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=256k") == 0 ? cause_in(path)
                                                                               : refused;
         });
       },
       Cause::disk_full},
  };
  for (const auto& c : cases) {
    const RecordFolder folder;
    const int told = c.setup_and_keep(folder.path(), folder.folder + "/state/quemira");
    if (told == refused) {
      std::printf("skipped, the system refuses it: %s\n", c.name);
      continue;
    }
    EXPECT_EQ(told, static_cast<int>(c.cause)) << c.name;
  }
}

// Two games at once, both starting on no record: both make it, neither
// loses a turn.
TEST(Keeper, TwoGamesAtOnceBothRecord) {
  const RecordFolder folder;
  const auto play = [&](int game) {
    Keeper keeper(folder.path());
    for (int i = 0; i < 200; ++i)
      EXPECT_EQ(keeper.keep(turn_at(first_day_ms + i, Outcome::right, "A1", std::to_string(game))),
                std::nullopt);
  };
  std::thread first(play, 1);
  std::thread second(play, 2);
  first.join();
  second.join();
  EXPECT_EQ(query_number(folder.path(), "SELECT count(*) FROM turns"), 400);
}

// A game killed while it writes loses at most the turn it was writing.
TEST(Keeper, AGameKilledAtAnyMomentLosesAtMostTheTurnInFlight) {
  const RecordFolder folder;
  std::mt19937 random(25);
  Keeper(folder.path()).keep(turn_at(first_day_ms, Outcome::right));
  std::int64_t told_kept = 1;
  for (int round = 0; round < 8; ++round) {
    int pipe_ends[2];
    ASSERT_EQ(pipe(pipe_ends), 0);
    const pid_t child = fork();
    if (child == 0) {
      close(pipe_ends[0]);
      Keeper keeper(folder.path());
      for (int i = 0;; ++i) {
        keeper.keep(turn_at(first_day_ms + i, Outcome::right, "D4", std::to_string(i % 50)));
        const char kept = 1;
        if (write(pipe_ends[1], &kept, 1) != 1) _exit(1);
      }
    }
    close(pipe_ends[1]);
    std::this_thread::sleep_for(std::chrono::microseconds(random() % 50'000));
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    char kept[4096];
    for (ssize_t n; (n = read(pipe_ends[0], kept, sizeof kept)) > 0;) told_kept += n;
    close(pipe_ends[0]);

    const std::int64_t in_record = query_number(folder.path(), "SELECT count(*) FROM turns");
    EXPECT_GE(in_record, told_kept);
    EXPECT_LE(in_record, told_kept + 1);
    told_kept = in_record;
    EXPECT_EQ(query_text(folder.path(), "PRAGMA integrity_check"), "ok");
  }
}

}  // namespace
}  // namespace quemira::record
