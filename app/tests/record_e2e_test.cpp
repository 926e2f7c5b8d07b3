#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "app/tests/desktop.h"
#include "controls/record_page.h"
#include "record/keeper.h"

// The training record as a player meets it: turns kept across runs and
// exported, a game killed with its result box open, the record window.
namespace quemira::desktop {
namespace {

std::string utf8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

const std::string result_box = utf8(u8"信息：");
const std::string record_title = utf8(u8"训练记录");

// The result column of every exported turn, after checking the header.
std::vector<std::string> exported_results() {
  const std::string csv = output_of(std::string(QUEMIRA_EXECUTABLE) + " --export-record");
  std::istringstream lines(csv);
  std::string line;
  std::getline(lines, line);
  EXPECT_EQ(line, "time,folder,picture,answer,guess,result,look_ms,answer_ms,rows,columns\r");
  std::vector<std::string> results;
  while (std::getline(lines, line)) {
    std::vector<std::string> fields;
    std::istringstream cells(line);
    for (std::string field; std::getline(cells, field, ',');) fields.push_back(field);
    results.push_back(fields.size() == 10 && fields[8] == "4" && fields[9] == "4\r"
                          ? fields[5]
                          : "(" + line + ")");
  }
  return results;
}

// A game of sixteen colours whose record is kept in the test's own folder.
class Record : public testing::Test {
 protected:
  void SetUp() override {
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "needs an X display";
    write_colour_board(folder_.path);
  }

  Game& start_game() {
    game_.emplace(QUEMIRA_EXECUTABLE, folder_.path);
    EXPECT_TRUE(game_->has_window());
    game_->focus();
    return *game_;
  }

  // Refreshes, starts, guesses right or wrong and confirms, with keys; the
  // result box is left open.
  void play_to_result_box(bool right) {
    Game& game = *game_;
    game.key("F5");
    const std::array<Rgb, 16> board = board_colours(game.screenshot("board"));
    game.key("Return");
    const int target = target_cell(game.screenshot("target"), board);
    ASSERT_GE(target, 1) << "the enlarged picture matches no cell";
    const int guess = right ? target : target == 16 ? 1 : 16;
    game.key(std::string(1, "abcd"[(guess - 1) / 4]));
    game.key(std::string(1, "1234"[(guess - 1) % 4]));
    game.key("Return");
    EXPECT_FALSE(window_named(result_box).empty()) << "no result box";
  }
  void play(bool right) {
    play_to_result_box(right);
    game_->key("Return");
  }
  void quit() {
    game_->key("ctrl+q");
    EXPECT_EQ(game_->wait_for_exit(), 0);
  }

  fs::path record_file() const { return folder_.path / "state/quemira/record.sqlite3"; }

  TempFolder folder_;
  ScopedVariable state_home_{"XDG_STATE_HOME", (folder_.path / "state").string()};
  ScopedVariable config_home_{"XDG_CONFIG_HOME", (folder_.path / "config").string()};
  std::optional<Game> game_;
};

TEST_F(Record, TurnsPlayedWithKeysAreKeptAcrossARestartAndExported) {
  start_game();
  EXPECT_FALSE(fs::exists(folder_.path / "state")) << "made before the first turn";
  play(true);
  play(true);
  play(false);
  quit();
  start_game();
  quit();
  EXPECT_EQ(exported_results(), (std::vector<std::string>{"right", "right", "wrong"}));
}

TEST_F(Record, AGameKilledWithItsResultBoxOpenHasKeptThatTurn) {
  start_game();
  play_to_result_box(false);
  game_->kill_hard();
  EXPECT_EQ(exported_results(), std::vector<std::string>{"wrong"});
}

TEST_F(Record, ATurnCutShortByClosingTheWindowIsKeptAsAbandoned) {
  start_game();
  game_->key("F5");
  game_->key("Return");
  game_->key("b");
  quit();
  EXPECT_EQ(exported_results(), std::vector<std::string>{"abandoned"});
}

TEST_F(Record, NoRecordOrRecordOffKeepsAndMakesNothing) {
  fs::create_directories(folder_.path / "config/quemira");
  // Written twice, and once as a person may write it.
  std::ofstream(folder_.path / "config/quemira/settings") << "record=OFF\nrecord=off\n";
  start_game();
  play(true);
  quit();
  fs::remove(folder_.path / "config/quemira/settings");

  game_.emplace(QUEMIRA_EXECUTABLE,
                std::vector<std::string>{"--no-record", "--pictures",
                                         (folder_.path / utf8(u8"图片")).string()});
  ASSERT_TRUE(game_->has_window());
  game_->focus();
  play(true);
  quit();
  EXPECT_FALSE(fs::exists(folder_.path / "state"));
}

TEST_F(Record, ADamagedRecordIsPutAsideAndToldOnceInTheWindow) {
  fs::create_directories(record_file().parent_path());
  std::ofstream(record_file()) << std::string(4096, 'x');
  start_game();
  game_->key("F5");
  const std::array<Rgb, 16> board = board_colours(game_->screenshot("board"));
  game_->key("Return");
  const int target = target_cell(game_->screenshot("target"), board);
  game_->key(std::string(1, "abcd"[(target - 1) / 4]));
  game_->key(std::string(1, "1234"[(target - 1) % 4]));
  game_->key("Return");
  EXPECT_FALSE(window_named(result_box).empty()) << "no result box";
  game_->key("Return");
  EXPECT_FALSE(window_named(record_title).empty()) << "not told after the result box";
  game_->key("Return");
  play(false);
  EXPECT_TRUE(window_named(record_title, 0).empty()) << "told twice";
  quit();

  int aside = 0;
  for (const fs::directory_entry& entry : fs::directory_iterator(record_file().parent_path()))
    aside += entry.path().filename().string().starts_with("record.sqlite3.damaged-");
  EXPECT_EQ(aside, 1);
  EXPECT_EQ(exported_results(), (std::vector<std::string>{"right", "wrong"}));
}

// A record that cannot be written: the turn's result first, then why the
// record is off, and the record window says so too, in red above its
// numbers.
TEST_F(Record, AnUnwritableRecordIsToldAfterTheResultAndInTheRecordWindow) {
  std::ofstream(folder_.path / "state") << "a file where the folder should be";
  start_game();
  play_to_result_box(true);
  game_->key("Return");
  EXPECT_FALSE(window_named(record_title).empty()) << "not told after the result box";
  game_->key("Return");
  EXPECT_TRUE(window_named(record_title, 0).empty());
  game_->key("F2");
  const std::string record_window = window_named(record_title);
  ASSERT_FALSE(record_window.empty()) << "F2 opened no record window";
  const std::string path = (folder_.path / "record-window.png").string();
  std::system(("import -window " + record_window + " " + path).c_str());
  const Screenshot shot = read_png(path).value_or(Screenshot{});
  EXPECT_GE(shot.count(0, 0, shot.width, shot.height / 8, Rgb{190, 20, 20}), 20)
      << "the record window does not say the record is off";
  game_->key("Escape");
  quit();
}

// A record of 72 missed turns on 6x6 and 12 on 2x3: the map is drawn for
// 6x6, played most, and Space goes to 2x3 and back. Every cell was missed
// each time, so each is drawn in the map's deepest red.
TEST_F(Record, TheMapShowsTheSizePlayedMostAndSpaceTheNext) {
  {
    record::Keeper keeper(record_file().string());
    for (const auto& [rows, columns, turns] : {std::tuple{6, 6, 72}, std::tuple{2, 3, 12}})
      for (int i = 0; i < turns; ++i) {
        record::Turn turn;
        turn.started_at_ms = 1'765'000'000'000 + i;
        turn.folder = "/p/";
        turn.picture = "/p/a.jpg";
        const int cell = i % (rows * columns);
        turn.answer = {static_cast<char>('A' + cell / columns),
                       static_cast<char>('1' + cell % columns)};
        turn.guess = "A1";
        turn.outcome = record::Outcome::wrong;
        turn.rows = rows;
        turn.columns = columns;
        keeper.keep(turn);
      }
  }
  start_game();
  game_->key("F2");
  const std::string record_window = window_named(record_title);
  ASSERT_FALSE(record_window.empty()) << "F2 opened no record window";
  const auto deep_red_in_map = [&](const std::string& name) {
    const std::string path = (folder_.path / (name + ".png")).string();
    std::system(("import -window " + record_window + " " + path).c_str());
    const Screenshot shot = read_png(path).value_or(Screenshot{});
    // The map's part of the window at scale 1.
    const controls::Rect& map = controls::record_layout::map;
    return shot.width < controls::record_layout::width
               ? -1
               : shot.count(map.x, map.y, map.w, map.h, Rgb{255, 70, 50});
  };
  const int six_by_six = deep_red_in_map("map-first");
  game_->key("space");
  const int two_by_three = deep_red_in_map("map-next");
  game_->key("space");
  const int again = deep_red_in_map("map-again");
  // 36 cells of 23 pixels a side, and 6 of 40, each less its white frame
  // and the share and turns written in it.
  EXPECT_GT(six_by_six, 36 * 15 * 15);
  EXPECT_LE(six_by_six, 36 * 21 * 21);
  EXPECT_GT(two_by_three, 6 * 34 * 34);
  EXPECT_LE(two_by_three, 6 * 38 * 38);
  EXPECT_EQ(again, six_by_six);
  game_->key("Escape");
  quit();
}

// Turns at levels three days ago, two days ago and today: each day is a
// point of the level and places charts, and the day with the most turns is
// the calendar's darkest square.
TEST_F(Record, TheRecordWindowShowsDaysAtLevelsAndTheCalendar) {
  const std::int64_t now_ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                                  std::chrono::system_clock::now().time_since_epoch())
                                  .count();
  const std::int64_t today = now_ms / 86'400'000;
  {
    record::Keeper keeper(record_file().string());
    for (const auto& [days_ago, turns] : {std::pair{3, 4}, std::pair{2, 2}, std::pair{0, 9}})
      for (int i = 0; i < turns; ++i) {
        record::Turn turn;
        turn.started_at_ms = (today - days_ago) * 86'400'000LL + 60'000 * i;
        turn.folder = "/p/";
        turn.picture = "/p/a.jpg";
        turn.answer = "A1";
        turn.guess = i % 2 == 0 ? "A1" : "B2";
        turn.outcome = i % 2 == 0 ? record::Outcome::right : record::Outcome::wrong;
        turn.rows = turn.columns = 3;
        turn.level = 6;
        turn.level_change = i % 2 == 0 ? 0 : -1;
        keeper.keep(turn);
      }
  }
  start_game();
  game_->key("F2");
  const std::string record_window = window_named(record_title);
  ASSERT_FALSE(record_window.empty()) << "F2 opened no record window";
  const std::string path = (folder_.path / "levels.png").string();
  std::system(("import -window " + record_window + " " + path).c_str());
  const Screenshot shot = read_png(path).value_or(Screenshot{});
  namespace layout = controls::record_layout;
  ASSERT_EQ(shot.width, layout::width);
  const Rgb blue{30, 90, 200}, darkest{20, 70, 170};
  for (const controls::Rect& chart : {layout::level_chart, layout::places_chart})
    EXPECT_GE(shot.count(chart.x, chart.y, chart.w, chart.h, blue), 3 * 4 * 4)
        << "a day at levels is no point of the chart at " << chart.y;
  const controls::Rect& calendar = layout::calendar;
  const int square = layout::calendar_cell_side * layout::calendar_cell_side;
  EXPECT_EQ(shot.count(calendar.x, calendar.y, calendar.w, calendar.h, darkest), 2 * square)
      << "today and the key's darkest square";
  game_->key("Escape");
  quit();
}

TEST_F(Record, F2OpensTheRecordWindowAndEscClosesIt) {
  start_game();
  play(true);
  game_->key("F2");
  const std::string record_window = window_named(record_title);
  ASSERT_FALSE(record_window.empty()) << "F2 opened no record window";
  // The one turn is one point of each chart, drawn in the charts' blue.
  const std::string path = (folder_.path / "record-window.png").string();
  std::system(("import -window " + record_window + " " + path).c_str());
  const Screenshot shot = read_png(path).value_or(Screenshot{});
  EXPECT_GE(shot.count(0, 0, shot.width, shot.height, Rgb{30, 90, 200}), 2 * 25);
  game_->key("Escape");
  EXPECT_TRUE(window_named(record_title, 0).empty()) << "Esc left it open";
  EXPECT_TRUE(game_->has_window());
  quit();
}

}  // namespace
}  // namespace quemira::desktop
