/*
 * Plays the built program in a real X window on three board sizes, once by keys and once by mouse.
 * Each pass gets a fresh temporary folder holding its state, its config and a settings file naming
 * the board size. It also gets one solid picture per cell, each a different colour, so a sampled
 * colour identifies a cell. Each pass plays a right turn and then a wrong one. It then checks the
 * caption tally, a zero exit status and the exported CSV record.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/tests/desktop.h"
#include "controls/layout.h"

// Boards of other sizes played through the real window, by keys and by the
// mouse: the guess names the board's own rows and columns, the caption keeps
// the tally, and the record keeps the size of every turn.
namespace quemira::desktop {
namespace {

// A u8 literal doesn't convert to std::string directly, so its bytes are reread as char.
std::string utf8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

struct Centre {
  int x, y;
};
// Halves round down, so a rect at x 10 with w 5 gives a centre x of 12.
Centre centre_of(const controls::Rect& place) { return {place.x + place.w / 2, place.y + place.h / 2}; }

// As many colours as the board has cells, all different, beside the program.
void write_colours(const fs::path& folder, std::int32_t count) {
  const fs::path pictures = folder / utf8(u8"图片/颜色");
  fs::create_directories(pictures);
  // k%6 and k/6 together fix k, so every colour differs; k = 7 gives {60, 60, 208}.
  for (int k = 0; k < count; ++k)
    write_solid_bmp(pictures / ("colour" + std::to_string(k) + ".bmp"),
                    {20 + 40 * (k % 6), 20 + 40 * (k / 6), 250 - 6 * k});
}

// Every exported turn's fields after the header, checking the header.
std::vector<std::vector<std::string>> exported_turns() {
  // The export runs as its own process after the game has quit. Splitting on '\n' leaves the CRLF
  // line ends' '\r' behind, which the header check expects and the loop strips from each turn.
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

TEST(BoardSizes, ARightAndAWrongTurnByKeysAndByMouseOnEverySize) {
  if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "needs an X display";
  const controls::BoardSize sizes[] = {{2, 2}, {3, 4}, {6, 6}};
  for (const controls::BoardSize size : sizes) {
    for (const bool by_mouse : {false, true}) {
      SCOPED_TRACE(testing::Message() << controls::board_size_text(size)
                                      << (by_mouse ? " by mouse" : " by keys"));
      // A fresh folder per pass keeps the record empty at the start, so exactly this pass's two
      // turns are exported.
      TempFolder folder;
      const ScopedVariable state_home{"XDG_STATE_HOME", (folder.path / "state").string()};
      const ScopedVariable config_home{"XDG_CONFIG_HOME", (folder.path / "config").string()};
      fs::create_directories(folder.path / "config/quemira");
      // Written before the game starts, so the board size is read at startup.
      std::ofstream(folder.path / "config/quemira/settings")
          << "board=" << controls::board_size_text(size) << "\n";
      write_colours(folder.path, size.cells());
      Game game(QUEMIRA_EXECUTABLE, folder.path);
      ASSERT_TRUE(game.has_window());
      game.focus();

      const controls::BoardPlaces places = controls::board_places(size);
      // Selectors are picked by double-click, while buttons are pressed by a single click; by keys
      // both are one key press.
      const auto press = [&](const std::string& key, const controls::Rect& place) {
        if (by_mouse) {
          const Centre at = centre_of(place);
          game.click(at.x, at.y);
        } else {
          game.key(key);
        }
      };
      const auto pick = [&](const std::string& key, const controls::Rect& place) {
        if (by_mouse) {
          const Centre at = centre_of(place);
          game.double_click(at.x, at.y);
        } else {
          game.key(key);
        }
      };
      for (const bool right : {true, false}) {
        SCOPED_TRACE(right ? "right" : "wrong");
        press("F5", controls::layout::refresh_button);
        // Waits until the first cell's centre is no longer white, which means the pictures have
        // been drawn.
        const Screenshot board = game.screenshot_when(
            [&](const Screenshot& shot) {
              return !shot.rgb.empty() &&
                     shot.at(centre_of(places.cells.front()).x, centre_of(places.cells.front()).y) !=
                         Rgb{255, 255, 255};
            },
            "board");
        std::vector<Rgb> colours;
        for (const controls::Rect& cell : places.cells)
          colours.push_back(board.at(centre_of(cell).x, centre_of(cell).y));
        press("Return", controls::layout::start_button);
        const Rgb target = game.screenshot("target").at(156 + 116, 48 + 124);
        // Cells count from 1, and 0 means no cell's colour matched the enlarged picture.
        int target_cell = 0;
        for (std::size_t k = 0; k < colours.size(); ++k)
          if (colours[k] == target) target_cell = static_cast<int>(k) + 1;
        ASSERT_GE(target_cell, 1) << "the enlarged picture matches no cell";
        // A wrong guess takes cell 2 when the target is 1 and cell 1 otherwise, which the smallest
        // board of four cells always has.
        const int guess = right ? target_cell : target_cell == 1 ? 2 : 1;
        // On 3 by 4, guess 6 gives row 5/4 = 1, the key "b", and column 5%4 = 1, the key "2".
        const int row = (guess - 1) / size.columns, column = (guess - 1) % size.columns;
        pick(std::string(1, static_cast<char>('a' + row)), places.row_selectors[static_cast<std::size_t>(row)]);
        pick(std::to_string(column + 1), places.column_selectors[static_cast<std::size_t>(column)]);
        press("Return", controls::layout::confirm_button);
        // The result box is found by its title and closed with Return, then the game window takes
        // the focus back.
        const std::string box = window_named(utf8(u8"信息："));
        ASSERT_NE(box, "") << "no result box";
        std::system(("xdotool windowfocus --sync " + box + " key Return").c_str());
        settle();
        game.focus();
      }
      EXPECT_EQ(game.caption(), utf8(u8"Quemira（猜图次数：2  猜对：1  猜错：1）"));
      game.key("ctrl+q");
      EXPECT_EQ(game.wait_for_exit(), 0);

      const std::vector<std::vector<std::string>> turns = exported_turns();
      ASSERT_EQ(turns.size(), 2u);
      const std::string rows = std::to_string(size.rows), columns = std::to_string(size.columns);
      // Fields that vary from run to run are compared with themselves. Only the guess equalling
      // the answer, the result and the board size are checked.
      EXPECT_EQ(turns[0], (std::vector<std::string>{turns[0][0], turns[0][1], turns[0][2],
                                                    turns[0][3], turns[0][3], "right", turns[0][6],
                                                    turns[0][7], rows, columns}));
      EXPECT_EQ(turns[1].size(), 10u);
      EXPECT_EQ(turns[1][5], "wrong");
      EXPECT_EQ(turns[1].back(), columns);
    }
  }
}

}  // namespace
}  // namespace quemira::desktop
