#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/tests/desktop.h"
#include "controls/layout.h"
#include "game/levels.h"

// Boards of other sizes and training by levels, played through the real
// window by keys and by the mouse: the guess names the board's own rows and
// columns, the caption keeps the tally, and the record keeps the size, the
// level and the look of every turn.
namespace quemira::desktop {
namespace {

std::string utf8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

struct Centre {
  int x, y;
};
Centre centre_of(const controls::Rect& place) {
  return {place.x + place.w / 2, place.y + place.h / 2};
}

// Every exported turn's fields after the header, checking the header.
std::vector<std::vector<std::string>> exported_turns() {
  const std::string csv = output_of(std::string(QUEMIRA_EXECUTABLE) + " --export-record");
  std::istringstream lines(csv);
  std::string line;
  std::getline(lines, line);
  EXPECT_EQ(line, "time,folder,picture,answer,guess,result,look_ms,answer_ms,rows,columns\r");
  std::vector<std::vector<std::string>> turns;
  while (std::getline(lines, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::vector<std::string> fields;
    std::istringstream cells(line);
    for (std::string field; std::getline(cells, field, ',');) fields.push_back(field);
    turns.push_back(fields);
  }
  return turns;
}

// A game beside 36 colours that all differ, with its settings and record in
// the test's own folder.
class Boards : public testing::Test {
 protected:
  void SetUp() override {
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "needs an X display";
    const fs::path pictures = folder_.path / utf8(u8"图片/颜色");
    fs::create_directories(pictures);
    for (int k = 0; k < settings::most_cells; ++k)
      write_solid_bmp(pictures / ("colour" + std::to_string(k) + ".bmp"),
                      {20 + 40 * (k % 6), 20 + 40 * (k / 6), 250 - 6 * k});
    fs::create_directories(folder_.path / "config/quemira");
  }

  void settings(const std::string& lines) {
    std::ofstream(folder_.path / "config/quemira/settings") << lines;
  }
  Game& start_game() {
    game_.emplace(QUEMIRA_EXECUTABLE, folder_.path);
    EXPECT_TRUE(game_->has_window());
    game_->focus();
    return *game_;
  }
  void quit() {
    game_->focus();
    game_->key("ctrl+q");
    EXPECT_EQ(game_->wait_for_exit(), 0);
  }
  // What the record says of every turn, one line each, by SQL.
  std::string kept(const std::string& columns) const {
    return output_of("sqlite3 -readonly " +
                     (folder_.path / "state/quemira/record.sqlite3").string() + " 'SELECT " +
                     columns + " FROM turns ORDER BY id'");
  }

  void press(const std::string& key, const controls::Rect& place) const {
    if (by_mouse_) {
      game_->click(centre_of(place).x, centre_of(place).y);
    } else {
      game_->key(key);
    }
  }
  void pick(const std::string& key, const controls::Rect& place) const {
    if (by_mouse_) {
      game_->double_click(centre_of(place).x, centre_of(place).y);
    } else {
      game_->key(key);
    }
  }

  // Refreshes a board of this size and gives each cell's colour.
  std::vector<Rgb> refresh(settings::BoardSize size) const {
    const controls::BoardPlaces places = controls::board_places(size);
    press("F5", controls::layout::refresh_button);
    const Centre first = centre_of(places.cells.front());
    const Screenshot board = game_->screenshot_when(
        [&](const Screenshot& shot) {
          return !shot.rgb.empty() && shot.at(first.x, first.y) != Rgb{255, 255, 255};
        },
        "board");
    std::vector<Rgb> colours;
    for (const controls::Rect& cell : places.cells)
      colours.push_back(board.at(centre_of(cell).x, centre_of(cell).y));
    return colours;
  }

  // Answers the question shown, right or wrong, and closes its result box;
  // gives the target's cell. On a level's board the board then shows where
  // the picture stood, with the answer framed and the guess crossed, until
  // the next click.
  int answer(settings::BoardSize size, const std::vector<Rgb>& colours, bool right) const {
    const controls::BoardPlaces places = controls::board_places(size);
    const Rgb target = game_->screenshot("target").at(156 + 116, 48 + 124);
    int target_cell = 0;
    for (std::size_t k = 0; k < colours.size(); ++k)
      if (colours[k] == target) target_cell = static_cast<int>(k) + 1;
    EXPECT_GE(target_cell, 1) << "the enlarged picture matches no cell";
    const int guess = right || target_cell == 0 ? target_cell : target_cell == 1 ? 2 : 1;
    const int row = (std::max(guess, 1) - 1) / size.columns;
    const int column = (std::max(guess, 1) - 1) % size.columns;
    pick(std::string(1, static_cast<char>('a' + row)),
         places.row_selectors[static_cast<std::size_t>(row)]);
    pick(std::to_string(column + 1), places.column_selectors[static_cast<std::size_t>(column)]);
    press("Return", controls::layout::confirm_button);
    const std::string box = window_named(utf8(u8"信息："));
    EXPECT_NE(box, "") << "no result box";
    std::system(("xdotool windowfocus --sync " + box + " key Return").c_str());
    settle();
    game_->focus();
    if (levels_) {
      const Screenshot shown = game_->screenshot("answer");
      const Centre at =
          centre_of(places.cells[static_cast<std::size_t>(std::max(target_cell, 1) - 1)]);
      EXPECT_EQ(shown.at(at.x, at.y), target) << "the board is shown after the answer";
      game_->click(5, 5);
    }
    return target_cell;
  }

  TempFolder folder_;
  ScopedVariable state_home_{"XDG_STATE_HOME", (folder_.path / "state").string()};
  ScopedVariable config_home_{"XDG_CONFIG_HOME", (folder_.path / "config").string()};
  std::optional<Game> game_;
  bool by_mouse_ = false;
  bool levels_ = false;
};

TEST_F(Boards, ARightAndAWrongTurnByKeysAndByMouseOnEverySize) {
  const settings::BoardSize sizes[] = {{2, 2}, {3, 4}, {6, 6}};
  for (const settings::BoardSize size : sizes) {
    for (const bool by_mouse : {false, true}) {
      SCOPED_TRACE(testing::Message()
                   << settings::board_size_text(size) << (by_mouse ? " by mouse" : " by keys"));
      by_mouse_ = by_mouse;
      fs::remove_all(folder_.path / "state");
      settings("board=" + settings::board_size_text(size) + "\n");
      start_game();
      for (const bool right : {true, false}) {
        const std::vector<Rgb> colours = refresh(size);
        press("Return", controls::layout::start_button);
        answer(size, colours, right);
      }
      EXPECT_EQ(game_->caption(), utf8(u8"Quemira（猜图次数：2  猜对：1  猜错：1）"));
      quit();

      const std::vector<std::vector<std::string>> turns = exported_turns();
      ASSERT_EQ(turns.size(), 2u);
      const std::string rows = std::to_string(size.rows), columns = std::to_string(size.columns);
      for (const std::vector<std::string>& turn : turns) {
        ASSERT_EQ(turn.size(), 10u);
        EXPECT_EQ(turn[8], rows);
        EXPECT_EQ(turn[9], columns);
      }
      EXPECT_EQ(turns[0][5], "right");
      EXPECT_EQ(turns[0][3], turns[0][4]) << "the guess names the answer";
      EXPECT_EQ(turns[1][5], "wrong");
    }
  }
}

// Levels on: a player right every time climbs from the first level past the
// four by four board within a hundred questions, every question of a look
// asked in turn; one wrong every time stays at the first level; a new start
// goes on at the level reached.
TEST_F(Boards, LevelsFollowThePlayerAndResumeAtTheNextStart) {
  settings("levels=on\n");
  levels_ = true;
  start_game();
  game::LevelState level;
  int questions = 0;
  for (bool past_four_by_four = false; !past_four_by_four && questions < 100;) {
    const game::Level& playing = game::level_at(level.level);
    past_four_by_four = playing.board.cells() > 16;
    const std::vector<Rgb> colours = refresh(playing.board);
    press("Return", controls::layout::start_button);
    std::vector<int> asked;
    for (int question = 0; question < playing.questions; ++question, ++questions) {
      asked.push_back(answer(playing.board, colours, true));
      level = game::after_answer(level, true).state;
    }
    // A look's questions ask different pictures, with the board hidden.
    EXPECT_EQ(std::set<int>(asked.begin(), asked.end()).size(), asked.size());
  }
  EXPECT_LT(questions, 100);
  quit();
  // Every question of a look is one turn of that look, in its place.
  const std::string looks = kept("question, level, level_change");
  EXPECT_NE(looks.find("2|2|1"), std::string::npos) << looks;
  const std::vector<std::vector<std::string>> turns = exported_turns();
  ASSERT_EQ(static_cast<int>(turns.size()), questions);
  EXPECT_GT(std::stoi(turns.back()[8]) * std::stoi(turns.back()[9]), 16);

  // The next start plays the level reached.
  start_game();
  const game::Level& resumed = game::level_at(level.level);
  const std::vector<Rgb> colours = refresh(resumed.board);
  press("Return", controls::layout::start_button);
  answer(resumed.board, colours, false);
  quit();
  EXPECT_EQ(exported_turns().back()[8], std::to_string(resumed.board.rows));
  // Its first question is played at that level; closing the window cuts the
  // look's second short.
  std::istringstream levels(kept("level"));
  std::string played;
  for (int turn = 0; turn <= questions; ++turn) std::getline(levels, played);
  EXPECT_EQ(played, std::to_string(level.level));
}

TEST_F(Boards, WithLevelsAPlayerWrongEveryTimeStaysAtTheFirstLevel) {
  settings("levels=on\n");
  levels_ = true;
  start_game();
  for (int look = 0; look < 4; ++look) {
    const std::vector<Rgb> colours = refresh(game::level_at(game::first_level).board);
    press("Return", controls::layout::start_button);
    answer(game::level_at(game::first_level).board, colours, false);
  }
  quit();
  EXPECT_EQ(kept("DISTINCT level"), "1");
  for (const std::vector<std::string>& turn : exported_turns()) EXPECT_EQ(turn[8], "2");
}

}  // namespace
}  // namespace quemira::desktop
