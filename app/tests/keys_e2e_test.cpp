#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include "app/tests/desktop.h"

// After the test's own headers: Xlib's macros would clash with them.
#include <X11/Xlib.h>

// The game played from the keyboard alone: keys go to the window that has
// the focus, and the pointer stays in a corner of the screen throughout.
namespace quemira::desktop {
namespace {

std::string utf8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

const std::string result_box = utf8(u8"信息：");
const Rgb white{255, 255, 255}, face{240, 240, 240}, black{0, 0, 0};
constexpr int refresh_left = 167, start_left = 296, buttons_top = 576, confirm_left = 236,
              confirm_top = 452;

std::string row_key(int cell) { return std::string(1, "abcd"[(cell - 1) / 4]); }
std::string column_key(int cell) { return std::string(1, "1234"[(cell - 1) % 4]); }

// The dotted focus frame just inside an 80-pixel button's edge.
bool focus_frame_on(const Screenshot& shot, int left, int top) {
  return shot.count(left + 2, top + 2, 76, 1, black) > 30;
}

bool board_shown(const Game& game) {
  const Rgb seen = game.screenshot().at(cell_lefts[0] + 57, cell_tops[0] + 65);
  return seen != white && seen != face;
}

// Gives the keyboard to the screen's root window, where no program reads it.
void focus_elsewhere() {
  if (Display* display = XOpenDisplay(nullptr)) {
    XSetInputFocus(display, DefaultRootWindow(display), RevertToPointerRoot, CurrentTime);
    XSync(display, False);
    XCloseDisplay(display);
  }
  settle();
}

class KeyPlayer {
 public:
  explicit KeyPlayer(Game& game) : game_(game) { game_.focus(); }

  // Refreshes and starts a turn with these keys; gives the cell drawn, after
  // checking that the board showed sixteen different colours.
  int new_turn(const std::string& refresh, const std::string& start) {
    game_.key(refresh);
    const std::array<Rgb, 16> board = board_colours(game_.screenshot("board"));
    for (int k = 0; k < 16; ++k)
      for (int j = 0; j < k; ++j)
        EXPECT_NE(board[k], board[j]) << "cells " << j + 1 << ", " << k + 1;
    game_.key(start);
    return target_cell(game_.screenshot("target"), board);
  }

  // Confirms with a key and waits for the result box; gives the main caption
  // seen while it was open, then closes it with the other key.
  std::string confirm(const std::string& confirm_key, const std::string& close_key) {
    game_.key(confirm_key);
    EXPECT_FALSE(window_named(result_box).empty()) << "no result box";
    const std::string caption_meanwhile = game_.caption();
    game_.key(close_key);
    EXPECT_TRUE(window_named(result_box, 0).empty()) << close_key << " left the result box open";
    return caption_meanwhile;
  }

 private:
  Game& game_;
};

// A game of sixteen colours, with the keyboard's focus on its window.
class KeyboardPlay : public testing::Test {
 protected:
  void SetUp() override {
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "needs an X display";
    write_colour_board(folder_.path);
    started_.emplace(QUEMIRA_EXECUTABLE, folder_.path);
    ASSERT_TRUE(game().has_window());
    player_.emplace(game());
  }
  Game& game() { return *started_; }
  KeyPlayer& player() { return *player_; }

 private:
  TempFolder folder_;
  std::optional<Game> started_;
  std::optional<KeyPlayer> player_;
};

TEST_F(KeyboardPlay, RightThenWrongGuessPlayedWithKeysAlone) {
  const int target = player().new_turn("F5", "Return");
  ASSERT_GE(target, 1) << "the enlarged picture matches no cell";
  game().key(row_key(target));
  game().key(column_key(target));
  EXPECT_EQ(player().confirm("Return", "Return"),
            utf8(u8"Quemira（猜图次数：0  猜对：0  猜错：0）"));
  EXPECT_EQ(game().caption(), utf8(u8"Quemira（猜图次数：1  猜对：1  猜错：0）"));

  // The wrong guess is always D4, typed as a capital and on the keypad;
  // while D4 is the target, another refresh drops the turn.
  constexpr int d4 = 16;
  int second_target = d4;
  for (int draw = 1; draw <= 20 && second_target == d4; ++draw) {
    second_target = player().new_turn("ctrl+r", "KP_Enter");
    ASSERT_GE(second_target, 1);
  }
  ASSERT_NE(second_target, d4);
  game().key("shift+d");
  game().key("KP_4");
  player().confirm("KP_Enter", "space");
  EXPECT_EQ(game().caption(), utf8(u8"Quemira（猜图次数：2  猜对：1  猜错：1）"));

  game().key("ctrl+q");
  EXPECT_EQ(game().wait_for_exit(), 0);
}

// Enter held on Confirm: the server repeats it about 25 times a second after
// the first 660 ms, and every repeat that got through would close the result
// box the first press opened. A key let go while the game did not have the
// keyboard must not count as held when the game has it back.
TEST_F(KeyboardPlay, AHeldKeyActsOncePerPress) {
  if (Display* display = XOpenDisplay(nullptr)) {
    XAutoRepeatOn(display);
    XCloseDisplay(display);
  }
  ASSERT_GE(player().new_turn("F5", "Return"), 1);
  game().key("a");
  std::system("xdotool keydown 1");
  focus_elsewhere();
  std::system("xdotool keyup 1");
  game().focus();

  std::system("xdotool keydown Return");
  settle(1500);
  const bool open_while_held = !window_named(result_box, 0).empty();
  std::system("xdotool keyup Return");
  settle();
  EXPECT_TRUE(open_while_held) << "a repeat closed the result box";
  EXPECT_FALSE(window_named(result_box, 0).empty()) << "letting go closed the result box";
  game().key("Escape");
  EXPECT_TRUE(window_named(result_box, 0).empty());
  EXPECT_NE(game().caption().find(utf8(u8"猜图次数：1  ")), std::string::npos) << game().caption();

  ASSERT_GE(player().new_turn("F5", "Return"), 1);
  game().key("b");
  game().key("1");
  EXPECT_FALSE(player().confirm("Return", "Escape").empty()) << "the second 1 was taken for held";
}

// With the keyboard following the pointer, as on desktops that focus the
// window under it, a key let go with the pointer outside the game is never
// told to the game's windows, nor does the game get the focus back: the
// server's key map, looked at while the key counts as held, keeps the next
// press from being taken for a repeat. Start is clicked, not keyed, so that
// no other key's press has the key map looked at again: the key map is
// looked at for as long as F5 counts as held, not only just after its press.
TEST_F(KeyboardPlay, AKeyLetGoWithThePointerElsewhereActsAtItsNextPress) {
  if (Display* display = XOpenDisplay(nullptr)) {
    XSetInputFocus(display, PointerRoot, RevertToPointerRoot, CurrentTime);
    XSync(display, False);
    XCloseDisplay(display);
  }
  game().point_at(300, 300);
  std::system("xdotool keydown F5");
  settle(1000);
  std::system("xdotool mousemove 0 0");
  settle();
  std::system("xdotool keyup F5");
  settle();
  game().point_at(300, 300);
  settle();
  ASSERT_TRUE(board_shown(game()));
  game().click(296 + 40, 576 + 16);
  ASSERT_FALSE(board_shown(game())) << "Start showed no turn";
  game().key("F5");
  settle(500);
  EXPECT_TRUE(board_shown(game())) << "the second F5 was taken for held";
  game().focus();
}

// Only the game's own windows take a held key once: in a plain toolkit
// window, the folder chooser where GTK is missing, it repeats as anywhere.
TEST(PlainWindows, AHeldKeyRepeatsInTheToolkitsFolderChooser) {
  if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "needs an X display";
  if (Display* display = XOpenDisplay(nullptr)) {
    XAutoRepeatOn(display);
    XCloseDisplay(display);
  }
  TempFolder folder, config;
  write_colour_board(folder.path);
  // The chooser opens in the desktop's pictures folder, forty folders long.
  for (int i = 10; i < 50; ++i) fs::create_directories(folder.path / "many" / std::to_string(i));
  std::ofstream(config.path / "user-dirs.dirs")
      << "XDG_PICTURES_DIR=\"" << (folder.path / "many").string() << "\"\n";
  const ScopedVariable config_home("XDG_CONFIG_HOME", config.path.string());
  // An address-sanitized game takes the preload too.
  const ScopedVariable preload("LD_PRELOAD", WITHOUT_GTK);
  const ScopedVariable link_order("ASAN_OPTIONS", "verify_asan_link_order=0");
  Game game(QUEMIRA_EXECUTABLE, folder.path);
  ASSERT_TRUE(game.has_window());
  game.focus();
  game.key("ctrl+o");
  const std::string chooser = window_named(utf8(u8"选择图片文件夹"));
  ASSERT_FALSE(chooser.empty()) << "no folder chooser";
  const auto shot = [&](const char* name) {
    const std::string path = (folder.path / name).string();
    std::system(("import -window " + chooser + " " + path).c_str());
    return read_png(path).value_or(Screenshot{});
  };
  // The first folder picked in the list, then Down held: every repeat steps
  // on, and the list scrolls down from its top.
  std::system(("xdotool windowfocus --sync " + chooser + " mousemove --window " + chooser +
               " 100 75 click 1 mousemove 0 0")
                  .c_str());
  settle();
  const Screenshot picked = shot("picked.png");
  std::system("xdotool keydown Down");
  settle(2000);
  std::system("xdotool keyup Down");
  settle();
  const Screenshot held = shot("held.png");
  std::system(("xdotool windowfocus --sync " + chooser + " key Escape").c_str());
  ASSERT_EQ(held.width, picked.width);
  int changed = 0;
  for (int y = 48; y < 64; ++y)
    for (int x = 12; x < 200; ++x) changed += !(held.at(x, y) == picked.at(x, y));
  EXPECT_GT(changed, 50) << "the held key did not repeat: the list's top stayed";
  game.focus();
  game.key("Escape");
  EXPECT_EQ(game.wait_for_exit(), 0);
}

// Screenshots of the whole screen, for a fullscreen window: without a window
// manager the toolkit makes it anew, under another id.
Screenshot screen(const TempFolder& folder) {
  const std::string path = (folder.path / "screen.png").string();
  std::system(("import -window root " + path).c_str());
  return read_png(path).value_or(Screenshot{});
}

// The band above the board that a fullscreen window draws its caption in, at
// the scale a 1280 x 1024 screen gives the layout with it.
int ink_in_caption_band(const Screenshot& shot) {
  return shot.width * 38 - shot.count(0, 0, shot.width, 38, face);
}

TEST_F(KeyboardPlay, InFullscreenTheTallyIsDrawnAboveTheBoard) {
  TempFolder shots;
  const int target = player().new_turn("F5", "Return");
  ASSERT_GE(target, 1);
  game().key("F11");
  const std::string fullscreen =
      output_of("xdotool search --onlyvisible --name '^Quemira' | head -1");
  std::system(("xdotool windowfocus --sync " + fullscreen).c_str());
  const Screenshot before = screen(shots);
  ASSERT_EQ(before.width, 1280);
  EXPECT_GT(ink_in_caption_band(before), 200) << "no caption drawn";
  EXPECT_EQ(before.count(0, 38, 1280, 1, face), 1280) << "the layout starts below the band";

  game().key(row_key(target));
  game().key(column_key(target));
  game().key("Return");
  ASSERT_FALSE(window_named(result_box).empty());
  game().key("Return");
  const Screenshot after = screen(shots);
  EXPECT_EQ(output_of("xdotool getwindowname " + fullscreen),
            utf8(u8"Quemira（猜图次数：1  猜对：1  猜错：0）"));
  int changed = 0;
  for (int y = 0; y < 38; ++y)
    for (int x = 0; x < after.width; ++x) changed += !(after.at(x, y) == before.at(x, y));
  EXPECT_GT(changed, 20) << "the tally drawn did not follow the caption";

  // Back at its size the window shows no band, the board where it was.
  game().key("F11");
  const std::string window = output_of("xdotool search --onlyvisible --name '^Quemira' | head -1");
  EXPECT_EQ(output_of("xdotool getwindowgeometry " + window + " | grep Geometry"),
            "  Geometry: 531x614");
}

TEST_F(KeyboardPlay, TabMovesAFocusFrameAmongTheShownButtonsSpacePressesBoxesGiveItBack) {
  EXPECT_TRUE(focus_frame_on(game().screenshot(), refresh_left, buttons_top));
  game().key("space");
  ASSERT_TRUE(board_shown(game())) << "Space did not press Refresh";
  game().key("Tab");
  Screenshot shot = game().screenshot();
  EXPECT_TRUE(focus_frame_on(shot, start_left, buttons_top));
  EXPECT_FALSE(focus_frame_on(shot, refresh_left, buttons_top));
  game().key("shift+Tab");
  EXPECT_TRUE(focus_frame_on(game().screenshot(), refresh_left, buttons_top));
  game().key("Tab");

  game().key("F1");
  EXPECT_FALSE(window_named(utf8(u8"帮助")).empty()) << "no help box";
  const std::string caption = game().caption();
  game().key("Escape");
  EXPECT_TRUE(window_named(utf8(u8"帮助"), 0).empty());
  EXPECT_EQ(game().caption(), caption);
  EXPECT_TRUE(board_shown(game()));
  EXPECT_TRUE(focus_frame_on(game().screenshot(), start_left, buttons_top))
      << "the focus did not come back to Start";
  game().key("space");
  ASSERT_FALSE(board_shown(game())) << "Space did not press Start";

  game().key("b");
  game().key("2");
  // Backwards from Refresh, the first control shown, round to Confirm, the last.
  game().key("shift+Tab");
  EXPECT_TRUE(focus_frame_on(game().screenshot(), confirm_left, confirm_top));
  EXPECT_FALSE(player().confirm("space", "Escape").empty());
  EXPECT_NE(game().caption().find(utf8(u8"猜图次数：1")), std::string::npos) << game().caption();
}

}  // namespace
}  // namespace quemira::desktop
