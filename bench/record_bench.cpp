// The training record's costs: what keeping a turn adds to Confirm, how long
// the record window's numbers take, and the bytes a kept turn takes in the
// file, all on a record of many generated turns.
//
//   record_bench [TURNS]            the figures, on a record of TURNS
//                                   (1,000,000 unless given)
//   record_bench --make FILE TURNS DAYS [PICTURE...]
//                                   only makes a record, for a look at the
//                                   record window: TURNS over DAYS days of
//                                   play, the pictures named (else made-up
//                                   names) the ones played
//   record_bench --make-levels FILE DAYS
//                                   only makes a record of training by
//                                   levels over the DAYS up to today, with
//                                   days off, for a look at the window

#include <sqlite3.h>
#include <sys/stat.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "bench/measure.h"
#include "controls/main_window.h"
#include "core/platform.h"
#include "core/random.h"
#include "game/levels.h"
#include "game/turn.h"
#include "record/keeper.h"
#include "record/reader.h"

namespace fs = std::filesystem;
using namespace quemira;

namespace {

constexpr std::int64_t day_ms = 86'400'000;
constexpr std::int64_t first_day_ms = 20'000 * day_ms;

bool exec(sqlite3* db, const std::string& sql) {
  char* error = nullptr;
  if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) == SQLITE_OK) return true;
  std::fprintf(stderr, "record_bench: %s\n", error ? error : "?");
  sqlite3_free(error);
  return false;
}

// The game makes the record with its first turn; the rest go in at once, as
// if played: about 70 in 100 right, 3 abandoned, over the days given.
bool make_record(const std::string& path, long long turns, long long days,
                 const std::vector<std::string>& pictures) {
  {
    record::Keeper keeper(path);
    record::Turn first;
    first.started_at_ms = first_day_ms;
    first.folder = "/home/player/图片/猫/";
    first.picture = "/home/player/图片/猫/first.jpg";
    first.answer = first.guess = "A1";
    first.outcome = record::Outcome::right;
    if (keeper.keep(first)) return false;
  }
  sqlite3* db = nullptr;
  sqlite3_open(path.c_str(), &db);
  std::string names;
  for (std::size_t i = 0; i < pictures.size(); ++i)
    names += (i ? ",('" : "('") + pictures[i] + "')";
  const std::string spread = std::to_string(days * day_ms / std::max(1LL, turns - 1));
  const bool made =
      exec(db, "BEGIN") &&
      exec(db,
           pictures.empty()
               ? "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300) "
                 "INSERT INTO pictures(folder, path, digest) SELECT "
                 "CAST('/home/player/图片/' || (i % 12) || '/' AS BLOB), "
                 "CAST('/home/player/图片/' || (i % 12) || '/photo-' || i || '.jpg' AS BLOB), "
                 "randomblob(16) FROM n"
               : "WITH names(path) AS (VALUES " + names +
                     ") INSERT INTO pictures(folder, path, digest) SELECT "
                     "CAST(rtrim(path, replace(path, '/', '')) AS BLOB), CAST(path AS BLOB), "
                     "randomblob(16) FROM names") &&
      exec(db,
           "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
               std::to_string(turns - 1) +
               "), "
               "played AS (SELECT i, abs(random()) % 100 AS luck, "
               "char(65 + abs(random()) % 4) || char(49 + abs(random()) % 4) AS answer, "
               "(SELECT count(*) FROM pictures) AS pictures FROM n) "
               "INSERT INTO turns(started_at, picture, answer, guess, outcome, look_ms, "
               "answer_ms) SELECT " +
               std::to_string(first_day_ms) + " + i * " + spread +
               ", 1 + abs(random()) % pictures, answer, "
               "CASE WHEN luck < 70 THEN answer WHEN luck < 97 THEN 'D4' ELSE 'B' END, "
               "CASE WHEN luck < 70 THEN 0 WHEN luck < 97 THEN 1 ELSE 2 END, "
               "1500 + abs(random()) % 8000, "
               "700 + abs(random()) % 3000 + (luck >= 70) * abs(random()) % 4000 FROM played") &&
      exec(db, "COMMIT") && exec(db, "PRAGMA wal_checkpoint(TRUNCATE)");
  sqlite3_close(db);
  return made;
}

// A player who trains by levels over `days` days up to today, skipping
// about one day in four and a week in the middle, and whose memory grows
// from 2 places held to about 12; each question they answer right if the
// picture stands in a place they hold, else by a guess among the rest.
bool make_levels_record(const std::string& path, int days) {
  record::Keeper keeper(path);
  std::mt19937 chance(1);
  const auto roll = [&chance](int below) {
    return static_cast<int>(std::uniform_int_distribution<int>(0, below - 1)(chance));
  };
  const std::int64_t today = core::platform().wall_clock_ms() / day_ms;
  game::LevelState state;
  for (int day = 0; day < days; ++day) {
    const bool week_away = day >= days / 2 && day < days / 2 + 7;
    if (week_away || (day > 0 && day < days - 1 && roll(4) == 0)) continue;
    const int held = 2 + 10 * day / days;
    const std::int64_t morning = (today - days + 1 + day) * day_ms + 8 * 3'600'000;
    const int looks = 8 + roll(25);
    std::int64_t at = morning;
    for (int look = 0; look < looks; ++look) {
      const game::Level& level = game::level_at(state.level);
      const int cells = level.board.rows * level.board.columns;
      for (int question = 1; question <= level.questions; ++question) {
        const bool right = roll(cells) < held + 1;
        const game::LevelStep step = game::after_answer(state, right);
        record::Turn turn;
        turn.started_at_ms = at;
        turn.look_started_at_ms = at;
        turn.question = question;
        turn.folder = "/home/player/图片/猫/";
        turn.picture = "/home/player/图片/猫/photo-" + std::to_string(roll(40)) + ".jpg";
        const std::string bytes = turn.picture;
        turn.picture_bytes = core::ByteData(bytes.begin(), bytes.end());
        turn.answer = std::string{static_cast<char>('A' + roll(level.board.rows)),
                                  static_cast<char>('1' + roll(level.board.columns))};
        turn.guess = right ? turn.answer : (turn.answer[0] == 'A' ? "B1" : "A1");
        turn.outcome = right ? record::Outcome::right : record::Outcome::wrong;
        turn.look_ms = 3000 + roll(6000);
        turn.answer_ms = 1000 + roll(4000);
        turn.rows = level.board.rows;
        turn.columns = level.board.columns;
        turn.level = state.level;
        turn.level_change = step.change == game::LevelChange::up     ? 1
                            : step.change == game::LevelChange::down ? -1
                                                                     : 0;
        if (keeper.keep(turn)) return false;
        state = step.state;
        at += 20'000;
      }
    }
  }
  return true;
}

struct Spread {
  double median_ms;
  double p99_ms;
  double worst_ms;
};

Spread spread_of(std::vector<double> ms) {
  std::sort(ms.begin(), ms.end());
  return {ms[ms.size() / 2], ms[ms.size() * 99 / 100], ms.back()};
}

double thread_cpu_ms() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1000 + static_cast<double>(now.tv_nsec) / 1e6;
}

// Each Confirm's time on the clock, and on this thread's processor time,
// which leaves out the time other programs of a busy machine took.
struct Times {
  std::vector<double> wall_ms;
  std::vector<double> cpu_ms;
};

// Confirm's own time over `turns` turns, each started from a board of
// sixteen pictures; a message box that returns at once.
Times confirm_times(int turns, const std::function<void(game::GameState&)>& bind) {
  controls::MainWindow window;
  game::GameState state;
  game::window_created(state, window);
  bind(state);
  state.round.folder = "/home/player/图片/猫/";
  for (int k = 1; k <= 16; ++k) {
    const std::string bytes = "picture " + std::to_string(k);
    state.round.cells.push_back({"/home/player/图片/猫/" + std::to_string(k) + ".jpg",
                                 core::ByteData(bytes.begin(), bytes.end())});
    window.cells[k - 1].set_picture(state.round.cells.back().bytes);
  }
  Times times;
  for (int turn = 0; turn < turns; ++turn) {
    window.start_button.show();
    window.guess.set_text("");
    game::start(state, window);
    game::select_row(state, window, turn % 4 + 1);
    game::select_column(state, window, turn / 4 % 4 + 1);
    const double cpu_before = thread_cpu_ms();
    times.wall_ms.push_back(1000 * bench::seconds([&] { game::confirm(state, window); }));
    times.cpu_ms.push_back(thread_cpu_ms() - cpu_before);
  }
  return times;
}

// The window's queries, as the sqlite3 command runs them: the same SQL with
// the values the game binds written in.
std::string window_queries(const std::string& path) {
  std::string sql =
      "BEGIN;\n"
      "SELECT turns, right, abandoned, current_run, best_run, played_ms FROM totals;\n"
      "SELECT count(*) FROM days;\n"
      "SELECT day, turns, right FROM (SELECT * FROM days ORDER BY day DESC LIMIT 60) "
      "ORDER BY day;\n";
  sqlite3* db = nullptr;
  sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* days = nullptr;
  sqlite3_prepare_v2(db, "SELECT day, turns FROM days ORDER BY day DESC LIMIT 60", -1, &days,
                     nullptr);
  long long first_day = 0;
  while (sqlite3_step(days) == SQLITE_ROW) {
    const long long day = sqlite3_column_int64(days, 0), n = sqlite3_column_int64(days, 1);
    first_day = day;
    sql +=
        "SELECT avg(answer_ms) FROM (SELECT answer_ms FROM turns WHERE started_at / 86400000 = " +
        std::to_string(day) + " AND outcome < 2 ORDER BY answer_ms LIMIT " +
        std::to_string(2 - n % 2) + " OFFSET " + std::to_string((n - 1) / 2) + ");\n";
  }
  sqlite3_finalize(days);
  sqlite3_close(db);
  const std::string recent = std::to_string(core::platform().wall_clock_ms() / day_ms - 27 * 7);
  return sql + "SELECT rows, columns, sum(turns) FROM day_sizes WHERE day >= " +
         std::to_string(first_day) +
         " GROUP BY rows, columns;\n"
         "SELECT rows, columns, answer, turns, right FROM board_cells ORDER BY rows, columns;\n"
         "SELECT path, sum(misses) AS m FROM pictures WHERE misses > 0 GROUP BY path "
         "ORDER BY m DESC, min(id) LIMIT 8;\n"
         "SELECT day, turns FROM days WHERE day >= " +
         recent +
         " ORDER BY day;\n"
         "SELECT day, rows, columns, turns, right, highest FROM level_days WHERE day >= " +
         recent + " ORDER BY day;\nCOMMIT;\n";
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  if (arguments.size() >= 4 && arguments[0] == "--make") {
    const std::vector<std::string> pictures(arguments.begin() + 4, arguments.end());
    return make_record(arguments[1], std::stoll(arguments[2]), std::stoll(arguments[3]), pictures)
               ? 0
               : 1;
  }
  if (arguments.size() == 3 && arguments[0] == "--make-levels")
    return make_levels_record(arguments[1], std::stoi(arguments[2])) ? 0 : 1;
  const long long turns = arguments.empty() ? 1'000'000 : std::stoll(arguments[0]);
  char folder_pattern[] = "/tmp/record-bench-XXXXXX";
  const fs::path folder = mkdtemp(folder_pattern);
  const std::string path = (folder / "record.sqlite3").string();

  const double making = bench::seconds([&] { make_record(path, turns, 730, {}); });
  std::printf("record of %lld turns over 730 days made in %.1f s\n", turns, making);

  struct stat status {};
  stat(path.c_str(), &status);
  std::printf("bytes per kept turn: %.1f (file %lld bytes; goal at most 200)\n",
              static_cast<double>(status.st_size) / static_cast<double>(turns),
              static_cast<long long>(status.st_size));

  core::platform().message_box = [](const core::Text&, const core::Text&, core::BoxIcon) {};
  constexpr int confirms = 1000;
  record::Keeper keeper(path);
  const Times without = confirm_times(confirms, [](game::GameState&) {});
  const Times with = confirm_times(confirms, [&](game::GameState& state) {
    state.report_turn = [&](const record::Turn& turn) { keeper.keep(turn); };
  });
  std::printf(
      "Confirm over %d turns on that record (the record opened at start, as the game "
      "does); the first turn of a run, which begins the log, %.3f ms on the clock, "
      "%.3f ms of processor time:\n",
      confirms, with.wall_ms[0], with.cpu_ms[0]);
  // The worst of each side stands on its own: a difference of two maxima
  // would hide a slow turn behind one slow turn without recording.
  for (const auto& [name, without_ms, with_ms] :
       {std::tuple{"on the clock", without.wall_ms, with.wall_ms},
        std::tuple{"processor time", without.cpu_ms, with.cpu_ms}}) {
    const Spread off = spread_of(without_ms), on = spread_of(with_ms);
    const double rest_worst_ms = *std::max_element(with_ms.begin() + 1, with_ms.end());
    std::printf(
        "  %s: without recording median %.3f, 99th %.3f, worst %.3f ms\n"
        "    with recording median %.3f, 99th %.3f, worst %.3f ms (goal: worst with recording "
        "at most 1 ms), worst after the first turn %.3f ms\n"
        "    added at the median %.3f ms, at the 99th %.3f ms\n",
        name, off.median_ms, off.p99_ms, off.worst_ms, on.median_ms, on.p99_ms, on.worst_ms,
        rest_worst_ms, on.median_ms - off.median_ms, on.p99_ms - off.p99_ms);
  }

  std::vector<double> window_ms;
  for (int run = 0; run < 9; ++run)
    window_ms.push_back(1000 * bench::seconds([&] { record::Reader(path).summary(); }));
  const Spread window = spread_of(window_ms);

  const std::string queries = (folder / "queries.sql").string();
  std::ofstream(queries) << window_queries(path);
  std::vector<double> floor_ms;
  for (int run = 0; run < 9; ++run)
    floor_ms.push_back(
        1000 * bench::seconds([&] {
          bench::run({"sh", "-c", "sqlite3 -readonly " + path + " < " + queries + " > /dev/null"});
        }));
  const Spread floor = spread_of(floor_ms);
  const double start_ms = 1000 * bench::median_seconds(9, [] {
                            bench::run({"sh", "-c", "sqlite3 :memory: < /dev/null"});
                          });
  std::printf(
      "record window's numbers, opening the record included: median %.1f ms, worst %.1f ms "
      "(goal at most 100 ms)\n"
      "  the sqlite3 command on the same queries: median %.1f ms, worst %.1f ms, of which "
      "%.1f ms is starting sqlite3\n",
      window.median_ms, window.worst_ms, floor.median_ms, floor.worst_ms, start_ms);
  fs::remove_all(folder);
  return 0;
}
