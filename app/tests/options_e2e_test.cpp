/*
 * Drives the built game under X to check each practice option as a player meets it, whether it is
 * set in the settings file or changed in the options dialog. OptionsGame writes a settings file
 * into a temporary folder and points XDG_CONFIG_HOME at it, and can also lay out a board of
 * sixteen colours. Each test then sends keys, clicks or xdotool commands and reads back
 * screenshots, the window caption or the rewritten settings file. The helpers decode guesses into
 * keys and test what a screenshot shows: whether the board is full, and whether a red answer frame
 * is drawn.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "app/tests/desktop.h"

// The practice options as a player meets them: set in the settings file or
// in the options dialog, and seen on the screen.
namespace quemira::desktop {
namespace {

// Gives the bytes of a u8 literal as a std::string, so that titles and captions written in UTF-8
// compare directly with what the game reports.
std::string utf8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

// The title window_named looks for to find the box that reports a guess.
const std::string result_box = utf8(u8"信息：");
// A cell still showing white has no picture yet (see board_set), and red is the colour of the
// frame drawn around the revealed answer.
const Rgb white{255, 255, 255}, red{255, 0, 0};
constexpr int selector_lefts[] = {148, 217, 286, 356};

// A game whose settings file holds these lines, playing a board of sixteen
// colours unless told otherwise.
class OptionsGame {
 public:
  explicit OptionsGame(const std::string& settings, bool colour_board = true)
      : config_("XDG_CONFIG_HOME", (folder_.path / "config").string()) {
    fs::create_directories(folder_.path / "config/quemira");
    // Written in binary so the lines reach the game byte for byte; the temporary stream is closed
    // at the end of the statement, before any Game starts.
    std::ofstream(settings_file(), std::ios::binary) << settings;
    // Passing false leaves the pictures folder empty, so a test can lay out only its own pictures.
    if (colour_board) write_colour_board(folder_.path);
  }
  fs::path settings_file() const { return folder_.path / "config/quemira/settings"; }
  // Reads the whole file again on each call, so it shows whatever the game has written since; a
  // file that is missing reads as an empty string.
  std::string settings() const {
    std::ifstream file(settings_file(), std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
  }
  const fs::path& folder() const { return folder_.path; }

 private:
  TempFolder folder_;
  // Keeps XDG_CONFIG_HOME pointed at this folder while the object lives, which is how the game
  // finds the settings written above.
  ScopedVariable config_;
};

// Serves as a wait condition for screenshot_when: it holds only once a screenshot exists and none
// of the sixteen cell colours is still white.
bool board_set(const Screenshot& shot) {
  if (shot.rgb.empty()) return false;
  for (const Rgb& colour : board_colours(shot))
    if (colour == white) return false;
  return true;
}

// Guesses cell k from the keyboard and closes the result box with Enter.
void guess_and_confirm(Game& game, int cell) {
  // Row letter from (cell - 1) / 4 and column digit from (cell - 1) % 4; for example cell 6 gives
  // "b" then "2", and cell 16 gives "d" then "4".
  game.key(std::string(1, "abcd"[(cell - 1) / 4]));
  game.key(std::string(1, "1234"[(cell - 1) % 4]));
  game.key("Return");
  const std::string box = window_named(result_box);
  ASSERT_FALSE(box.empty()) << "no result box";
  // The box is focused by its window id before Return is sent, so the key closes the box and does
  // not land on the main window.
  std::system(("xdotool windowfocus --sync " + box + " key Return").c_str());
  // Gives the game time to close the box and redraw before the caller takes its next screenshot.
  settle(500);
}

// Whether the thick frame around cell k (1 to 16) is red on every side.
bool framed_in_red(const Screenshot& shot, int cell) {
  // The column comes from (cell - 1) % 4 and the row from (cell - 1) / 4, so cell 5 is column 0,
  // row 1. Four points are sampled: the middle of the left and right edges (x + 2 and x + 112 at y
  // + 65), then the middle of the top and bottom (x + 57 at y + 2 and y + 127).
  const int left = cell_lefts[(cell - 1) % 4], top = cell_tops[(cell - 1) / 4];
  return shot.at(left + 2, top + 65) == red && shot.at(left + 112, top + 65) == red &&
         shot.at(left + 57, top + 2) == red && shot.at(left + 57, top + 127) == red;
}

TEST(PracticeOptions, RevealLeavesTheBoardWithTheAnswerFramedAfterAWrongGuess) {
  // Every test here needs a running X server and is skipped when DISPLAY is unset.
  if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "needs an X display";
  OptionsGame options("reveal=on\n");
  Game game(QUEMIRA_EXECUTABLE, options.folder());
  ASSERT_TRUE(game.has_window());
  game.focus();
  game.key("F5");
  // The board's colours are taken only after every cell is filled; target_cell later matches the
  // enlarged picture against this array.
  const std::array<Rgb, 16> board = board_colours(game.screenshot_when(board_set, "board"));
  // Return starts the turn, and the enlarged picture shows the target.
  game.key("Return");
  const int target = target_cell(game.screenshot("target"), board);
  ASSERT_GE(target, 1);
  // Guessing 16, or 1 when the target is 16, makes sure the guess is wrong.
  guess_and_confirm(game, target == 16 ? 1 : 16);

  const Screenshot shot = game.screenshot("revealed");
  EXPECT_EQ(board_colours(shot), board) << "the sixteen pictures are back";
  // After the box closes, every picture is back and the red frame surrounds the answer cell alone.
  for (int k = 1; k <= 16; ++k) EXPECT_EQ(framed_in_red(shot, k), k == target) << "cell " << k;
  EXPECT_EQ(game.caption(), utf8(u8"Quemira（猜图次数：1  猜对：0  猜错：1）"));
}

TEST(PracticeOptions, LookTimeStartsTheTurnWithNoOtherInput) {
  if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "needs an X display";
  OptionsGame options("look_seconds=3\n");
  Game game(QUEMIRA_EXECUTABLE, options.folder());
  ASSERT_TRUE(game.has_window());
  game.focus();
  game.key("F5");
  const std::array<Rgb, 16> board = board_colours(game.screenshot_when(board_set, "board"));
  // No Return is sent, so the target can only appear once the three seconds of look time have run
  // out.
  const Screenshot shot = game.screenshot_when(
      [&](const Screenshot& seen) { return target_cell(seen, board) >= 1; }, "target");
  EXPECT_GE(target_cell(shot, board), 1) << "the enlarged picture shows";
}

// The options dialog opened at once after a refresh holds the look time: the
// turn starts only once it has closed and the seconds left have run.
TEST(PracticeOptions, LookTimeWaitsWhileADialogIsOpen) {
  if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "needs an X display";
  OptionsGame options("look_seconds=3\n");
  Game game(QUEMIRA_EXECUTABLE, options.folder());
  ASSERT_TRUE(game.has_window());
  game.focus();
  game.key("F5");
  const std::array<Rgb, 16> board = board_colours(game.screenshot_when(board_set, "board"));
  // Ctrl+comma opens the options dialog right after the refresh, while the look time is still
  // running.
  game.key("ctrl+comma");
  const std::string dialog = window_named(utf8(u8"选项"));
  ASSERT_FALSE(dialog.empty()) << "no options dialog";
  // Waits longer than the three-second look time, so the turn would already have started if the
  // dialog did not hold it back.
  settle(4000);
  std::system(("xdotool windowfocus --sync " + dialog + " key Escape").c_str());
  settle(200);
  // An unchanged board shows that the turn has not yet started once the dialog has closed.
  EXPECT_EQ(board_colours(game.screenshot("held")), board) << "the turn started behind the dialog";
  const Screenshot shot = game.screenshot_when(
      [&](const Screenshot& seen) { return target_cell(seen, board) >= 1; }, "target");
  EXPECT_GE(target_cell(shot, board), 1) << "the turn starts once the seconds left have run";
}

// Sound on, through the desktop's real sound library on a machine with no
// sound card or server: the result boxes come at once, play goes on, and
// nothing is said.
TEST(PracticeOptions, WithSoundOnAndNoSoundCardPlayGoesOnAtOnce) {
  if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "needs an X display";
  OptionsGame options("sound=on\n");
  Game game(QUEMIRA_EXECUTABLE, options.folder());
  ASSERT_TRUE(game.has_window());
  game.focus();
  game.key("F5");
  const std::array<Rgb, 16> board = board_colours(game.screenshot_when(board_set, "board"));
  // Two rounds, first a right guess and then a wrong one, so that both result sounds are
  // attempted.
  for (const bool right : {true, false}) {
    SCOPED_TRACE(right ? "right" : "wrong");
    if (!right) {
      game.focus();
      game.key("F5");
      // Waits until the board is full again with the same sixteen colours, so the second round
      // matches its target against the same array.
      game.screenshot_when(
          [&](const Screenshot& seen) { return board_set(seen) && board_colours(seen) == board; },
          "board again");
    }
    game.key("Return");
    const int target = target_cell(game.screenshot("target"), board);
    ASSERT_GE(target, 1);
    // The same choice as guess_and_confirm, 16 or else 1, is made here when the guess must be
    // wrong.
    const int cell = right ? target : target == 16 ? 1 : 16;
    game.key(std::string(1, "abcd"[(cell - 1) / 4]));
    game.key(std::string(1, "1234"[(cell - 1) % 4]));
    game.key("Return");
    // Finding the box here means the result was not held back waiting for a sound that cannot
    // play.
    const std::string box = window_named(result_box, 2);
    ASSERT_FALSE(box.empty()) << "no result box at once";
    std::system(("xdotool windowfocus --sync " + box + " key Return").c_str());
    settle(300);
  }
  EXPECT_EQ(game.caption(), utf8(u8"Quemira（猜图次数：2  猜对：1  猜错：1）"));
  // The sound that fails must leave no error output behind.
  EXPECT_EQ(game.errors(), "") << "a sound that cannot play is no news";
}

TEST(PracticeOptions, KeepProportionsShowsAWidePictureWholeAcrossTheMiddleOfItsCell) {
  if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "needs an X display";
  // No colour board is laid out, so the wide picture is the only picture the game can deal.
  OptionsGame options("keep_proportions=on\n", false);
  const fs::path pictures = options.folder() / utf8(u8"图片/宽");
  fs::create_directories(pictures);
  const Rgb blue{0, 0, 255};
  // The picture is four times as wide as it is tall (240 by 60), so keeping proportions has to
  // leave bands above and below it.
  write_solid_bmp(pictures / "wide.bmp", blue, 240, 60);
  Game game(QUEMIRA_EXECUTABLE, options.folder());
  ASSERT_TRUE(game.has_window());
  game.focus();
  game.key("F5");
  // The horizontal middle of cell A1, halfway across its frame.
  const int middle = cell_lefts[0] + 57;
  const Screenshot shot = game.screenshot_when(
      [&](const Screenshot& seen) { return seen.at(middle, cell_tops[0] + 65) == blue; }, "wide");
  EXPECT_EQ(shot.at(middle, cell_tops[0] + 65), blue);
  // Points above and below the strip still show the white cell, which proves the picture was not
  // stretched to the cell's height.
  for (const int y : {cell_tops[0] + 10, cell_tops[0] + 40, cell_tops[0] + 90, cell_tops[0] + 120})
    EXPECT_EQ(shot.at(middle, y), white) << "the cell's background at " << y;
  // Blue three pixels in from the left edge shows that the picture was scaled to the cell's full
  // width.
  EXPECT_EQ(shot.at(cell_lefts[0] + 3, cell_tops[0] + 65), blue) << "the picture is full width";
}

TEST(PracticeOptions, QuickRoundsFillTheFirstBoardAndTheNextAfterTheBox) {
  if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "needs an X display";
  OptionsGame options("quick_rounds=on\n");
  Game game(QUEMIRA_EXECUTABLE, options.folder());
  ASSERT_TRUE(game.has_window());
  // No F5 is sent, so a full board here comes from quick rounds alone.
  const Screenshot first = game.screenshot_when(board_set, "first");
  ASSERT_TRUE(board_set(first)) << "the board fills with no input";
  const std::array<Rgb, 16> board = board_colours(first);
  game.focus();
  game.key("Return");
  const int target = target_cell(game.screenshot("target"), board);
  ASSERT_GE(target, 1);
  guess_and_confirm(game, target);
  // After the box closes, the next board of the same colours has to appear without F5.
  const Screenshot next = game.screenshot_when(
      [&](const Screenshot& seen) { return board_colours(seen) == board; }, "next");
  EXPECT_EQ(board_colours(next), board) << "a new board, without F5";
  EXPECT_EQ(game.caption(), utf8(u8"Quemira（猜图次数：1  猜对：1  猜错：0）"));
}

TEST(PracticeOptions, WithRevealTheAnswerShownWaitsForTheNextClickBeforeTheNextBoard) {
  if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "needs an X display";
  OptionsGame options("quick_rounds=on\nreveal=on\n");
  Game game(QUEMIRA_EXECUTABLE, options.folder());
  ASSERT_TRUE(game.has_window());
  const std::array<Rgb, 16> board = board_colours(game.screenshot_when(board_set, "first"));
  game.focus();
  game.key("Return");
  const int target = target_cell(game.screenshot("target"), board);
  ASSERT_GE(target, 1);
  // Guessing 16, or 1 when the target is 16, makes the guess wrong, so the answer is revealed.
  guess_and_confirm(game, target == 16 ? 1 : 16);
  // The pause gives quick rounds time to deal a new board if it were going to do so without
  // waiting for a click.
  settle(1500);
  EXPECT_TRUE(framed_in_red(game.screenshot("waiting"), target)) << "the answer stays shown";
  // Any click on a cell, here the middle of A1, should move on to the next board.
  game.click(cell_lefts[0] + 57, cell_tops[0] + 65);
  const Screenshot next = game.screenshot_when(
      [&](const Screenshot& seen) { return !framed_in_red(seen, target); }, "next");
  EXPECT_FALSE(framed_in_red(next, target));
  EXPECT_EQ(board_colours(next), board) << "the next board";
  EXPECT_EQ(game.caption(), utf8(u8"Quemira（猜图次数：1  猜对：0  猜错：1）"));
}

// Opens the options dialog and types the keys into it, then closes it with
// Esc.
void keys_in_options_dialog(Game& game, const std::string& keys) {
  game.key("ctrl+comma");
  const std::string dialog = window_named(utf8(u8"选项"));
  ASSERT_FALSE(dialog.empty()) << "no options dialog";
  // The keys go to the dialog as one xdotool command, so a string such as "Tab Right" presses each
  // named key in turn.
  std::system(("xdotool windowfocus --sync " + dialog + " key " + keys).c_str());
  settle(500);
  std::system(("xdotool windowfocus --sync " + dialog + " key Escape").c_str());
  settle(500);
  // The dialog's title no longer being found means that Esc closed it.
  EXPECT_TRUE(window_named(utf8(u8"选项"), 0).empty()) << "Esc closes the dialog";
}

TEST(PracticeOptions, EachControlOfTheDialogWritesItsOwnLineAndKeepsTheOthers) {
  if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "needs an X display";
  // A comment line and an option the game does not know have to survive the rewrite, and
  // look_seconds starts at 7 so the next Right must give 8.
  OptionsGame options("# mine\nfuture_option=42\nlook_seconds=7\n");
  Game game(QUEMIRA_EXECUTABLE, options.folder());
  ASSERT_TRUE(game.has_window());
  game.focus();
  // From the first control, reveal, to sound, changing each; the levels
  // switch last, as it takes the board's size over.
  keys_in_options_dialog(game,
                         "space Tab Right Tab space Tab space Tab space Tab Tab Right Tab space "
                         "shift+Tab shift+Tab space");
  const std::string written = options.settings();
  // Each line is searched for on its own, so this checks neither the order of the lines nor
  // whether any line is written twice.
  for (const char* line : {"# mine\n", "future_option=42\n", "reveal=on\n", "look_seconds=8\n",
                           "keep_proportions=on\n", "quick_rounds=on\n", "missed_back=on\n",
                           "board=4x5\n", "sound=on\n", "levels=on\n"})
    EXPECT_NE(written.find(line), std::string::npos) << line << " in:\n" << written;
}

TEST(PracticeOptions, ALookTimeSetInTheDialogStartsTheNextTurnByItself) {
  if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "needs an X display";
  OptionsGame options("");
  Game game(QUEMIRA_EXECUTABLE, options.folder());
  ASSERT_TRUE(game.has_window());
  game.focus();
  // From the first control, Tab reaches the look time, and Right takes it from 0 to 3, the same
  // step the counter test shows.
  keys_in_options_dialog(game, "Tab Right");
  EXPECT_NE(options.settings().find("look_seconds=3\n"), std::string::npos) << options.settings();
  game.focus();
  game.key("F5");
  const std::array<Rgb, 16> board = board_colours(game.screenshot_when(board_set, "board"));
  const Screenshot shot = game.screenshot_when(
      [&](const Screenshot& seen) { return target_cell(seen, board) >= 1; }, "target");
  EXPECT_GE(target_cell(shot, board), 1) << "the enlarged picture shows with no key";
}

// The look time's counter takes every key a person tries on it, one after
// the other in one dialog, each change written at once.
TEST(PracticeOptions, TheLookTimeCounterAnswersArrowsPagesEndsDigitsAndAHeldKey) {
  if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "needs an X display";
  OptionsGame options("look_seconds=10\n");
  Game game(QUEMIRA_EXECUTABLE, options.folder());
  ASSERT_TRUE(game.has_window());
  game.focus();
  game.key("ctrl+comma");
  const std::string dialog = window_named(utf8(u8"选项"));
  ASSERT_FALSE(dialog.empty()) << "no options dialog";
  const auto keys = [&](const std::string& keys) {
    std::system(("xdotool windowfocus --sync " + dialog + " key " + keys).c_str());
    settle(400);
  };
  // rfind picks the last look_seconds line, so a line written later wins. The 13 skips the length
  // of "look_seconds=", and atoi stops at the newline. The result is -1 when no such line exists.
  const auto look_seconds = [&] {
    const std::string written = options.settings();
    const std::size_t line = written.rfind("look_seconds=");
    return line == std::string::npos ? -1 : std::atoi(written.c_str() + line + 13);
  };
  // Moves focus from the first control to the look time counter.
  keys("Tab");
  // Digits typed after a pause begin a new number.
  struct Step {
    const char* keys;
    int seconds;
    bool after_pause = false;
  };
  // Starting at 10, the steps trace these rules: Prior adds 5 and Next takes away 5. The range is
  // 0 to 60, and Up at 60 stays put. Down from 3 drops to 0 and Up from 0 climbs to 3. Digits
  // typed without a pause join up, so 4 then 0 makes 40. Right and Left act as Up and Down.
  const Step steps[] = {
      {"Up", 11},  {"Down Down", 9}, {"Prior", 14},     {"Next Next", 4},
      {"Down", 3}, {"Down", 0},      {"Up", 3},         {"End", 60},
      {"Up", 60},  {"Home", 0},      {"2 5", 25, true}, {"4", 4, true},
      {"0", 40},   {"0", 0, true},   {"Right", 3},      {"Left", 0},
  };
  for (const Step& step : steps) {
    // The pause is longer than the gap that keeps typed digits joined, so the next digit begins a
    // new number.
    if (step.after_pause) settle(1200);
    keys(step.keys);
    EXPECT_EQ(look_seconds(), step.seconds) << "after " << step.keys;
  }
  // Held, the key repeats here, though each key acts once elsewhere.
  std::system(("xdotool windowfocus --sync " + dialog + " keydown Up").c_str());
  settle(1500);
  std::system("xdotool keyup Up");
  settle(400);
  EXPECT_GT(look_seconds(), 6) << "a held Up stepped once";
  keys("Escape");
}

TEST(PracticeOptions, TheBoardSizeListStepsBothWaysAndStopsAtItsEnds) {
  if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "needs an X display";
  // Each case gives the starting settings, the arrow keys pressed and the board line expected
  // afterwards.
  struct Case {
    const char* settings;
    const char* keys;
    const char* written;
  };
  const Case cases[] = {
      {"board=4x4\n", "Left Left", "board=3x3\n"},
      {"board=2x3\n", "Left Left Left", "board=2x2\n"},
      {"board=5x6\n", "Right Right", "board=6x6\n"},
      // A size no one is offered, written by hand, stands in the list in its
      // order.
      {"board=6x5\n", "Left", "board=5x6\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.settings);
    // Each case gets a fresh folder, settings file and game, so the cases do not affect one
    // another.
    OptionsGame options(c.settings);
    Game game(QUEMIRA_EXECUTABLE, options.folder());
    ASSERT_TRUE(game.has_window());
    game.focus();
    // Back from the first control past Close and the last row, sound.
    keys_in_options_dialog(game, std::string("shift+Tab shift+Tab shift+Tab ") + c.keys);
    EXPECT_NE(options.settings().find(c.written), std::string::npos) << options.settings();
  }
}

}  // namespace
}  // namespace quemira::desktop
