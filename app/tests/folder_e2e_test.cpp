#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>

#include "app/tests/desktop.h"
#include "app/tests/xdnd_source.h"

namespace quemira::desktop {
namespace {

constexpr int cell_lefts[] = {33, 154, 275, 396};
constexpr int cell_tops[] = {31, 167, 303, 441};
const Rgb beside{200, 40, 40}, own{40, 60, 200};

std::string utf8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

// How many cells show this colour in their middle.
int cells_of_colour(const Screenshot& shot, Rgb colour) {
  int cells = 0;
  for (int top : cell_tops)
    for (int left : cell_lefts) cells += shot.at(left + 57, top + 65) == colour;
  return cells;
}

// A URI as a file manager writes it: every byte but the unreserved ones and
// "/" escaped.
std::string file_uri(const fs::path& path) {
  std::string uri = "file://";
  for (const unsigned char c : path.string()) {
    if (std::isalnum(c) ||
        std::string_view("/-._~").find(static_cast<char>(c)) != std::string::npos) {
      uri += static_cast<char>(c);
    } else {
      char escape[4];
      std::snprintf(escape, sizeof escape, "%%%02X", c);
      uri += escape;
    }
  }
  return uri;
}

// A game in a folder of its own with red pictures in 图片/ beside it and a
// folder of the player's own, blue pictures lying in it directly; its
// settings go to a config folder of its own.
class Folders : public testing::Test {
 protected:
  Folders() {
    const fs::path pictures = top_.path / utf8(u8"图片") / "red";
    fs::create_directories(pictures);
    fs::create_directories(mine_);
    for (int k = 0; k < 20; ++k) {
      const std::string name = std::to_string(k) + ".bmp";
      if (k < 16) write_solid_bmp(pictures / name, beside);
      write_solid_bmp(mine_ / name, own);
    }
  }
  std::string settings() const {
    std::ifstream file(config_.path / "quemira/settings", std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
  }
  void refresh(const Game& game) const { game.click(167 + 40, 576 + 16); }
  // Closes the box about a picture folder, once it has come up; false when
  // none came.
  static bool close_folder_box() {
    const std::string box = window_named(utf8(u8"图片文件夹"));
    if (box.empty()) return false;
    std::system(("xdotool windowfocus --sync " + box + " key Return").c_str());
    settle();
    return window_named(utf8(u8"图片文件夹"), 0).empty();
  }
  // Chooses the folder the chooser opens in, as Enter in it does.
  static void choose_where_the_chooser_opens(const Game& game) {
    game.focus();
    std::system("xdotool key ctrl+o");
    const std::string chooser = window_named(utf8(u8"选择图片文件夹"));
    ASSERT_FALSE(chooser.empty()) << "no folder chooser";
    std::system(("xdotool windowfocus --sync " + chooser + " key Return").c_str());
    settle(1000);
  }

  TempFolder top_, config_;
  const fs::path mine_ = top_.path / utf8(u8"我的 照片");
  const ScopedVariable config_home_{"XDG_CONFIG_HOME", config_.path.string()};
};

TEST_F(Folders, ADroppedFolderPlaysAtOnceAndIsRemembered) {
  if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "needs an X display";
  Game game(QUEMIRA_EXECUTABLE, top_.path);
  ASSERT_TRUE(game.has_window());
  refresh(game);
  ASSERT_EQ(cells_of_colour(game.screenshot("before-drop"), beside), 16);

  XdndSource source;
  // Taken, yet nothing changes: neither is a folder on this machine.
  for (const std::string& list : {std::string("http://example.org/photo.jpg\r\n"),
                                  file_uri(top_.path / "missing") + "\r\n"}) {
    const XdndSource::Outcome refused = source.drop(game.window(), list);
    EXPECT_TRUE(refused.accepted && refused.asked && refused.finished) << list;
    settle(500);
    EXPECT_EQ(cells_of_colour(game.screenshot("refused-drop"), beside), 16) << list;
  }
  EXPECT_FALSE(fs::exists(config_.path / "quemira")) << "nothing remembered";

  // A file of the folder stands for the folder.
  const XdndSource::Outcome dropped =
      source.drop(game.window(), "# two items\r\n" + file_uri(mine_ / "3.bmp") + "\r\n" +
                                     file_uri(top_.path) + "\r\n");
  EXPECT_TRUE(dropped.accepted && dropped.asked && dropped.finished);
  settle(1000);
  EXPECT_EQ(cells_of_colour(game.screenshot("dropped"), own), 16);
  EXPECT_NE(settings().find("pictures=" + mine_.string() + "\n"), std::string::npos) << settings();

  // The refresh button goes on in the dropped folder.
  refresh(game);
  EXPECT_EQ(cells_of_colour(game.screenshot("dropped-refreshed"), own), 16);
  game.focus();
  game.key("Escape");
  EXPECT_EQ(game.wait_for_exit(), 0);
  EXPECT_EQ(game.errors(), "");
}

TEST_F(Folders, AStartPlaysTheRememberedFolderWhileItIsThere) {
  if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "needs an X display";
  fs::create_directories(config_.path / "quemira");
  std::ofstream(config_.path / "quemira/settings") << "pictures=" << mine_.string() << "\n";
  {
    Game game(QUEMIRA_EXECUTABLE, top_.path);
    ASSERT_TRUE(game.has_window());
    refresh(game);
    EXPECT_EQ(cells_of_colour(game.screenshot("remembered"), own), 16);
    game.focus();
    game.key("Escape");
    EXPECT_EQ(game.wait_for_exit(), 0);
    EXPECT_EQ(game.errors(), "");
  }
  // --pictures wins for its run, and is not remembered. Its folder is named
  // in code page 936 bytes ("红色"), no UTF-8, as an archive from a Chinese
  // system leaves it: the game opens it by those bytes.
  {
    const fs::path code_page_936 = top_.path / "\xba\xec\xc9\xab";
    fs::copy(top_.path / utf8(u8"图片"), code_page_936, fs::copy_options::recursive);
    Game game(QUEMIRA_EXECUTABLE, std::vector<std::string>{"--pictures", code_page_936.string()});
    ASSERT_TRUE(game.has_window());
    refresh(game);
    EXPECT_EQ(cells_of_colour(game.screenshot("pictures-option"), beside), 16);
    game.focus();
    game.key("Escape");
    EXPECT_EQ(game.wait_for_exit(), 0);
    EXPECT_EQ(settings(), "pictures=" + mine_.string() + "\n");
  }
  // Gone: the sample pictures beside the program, and one line and a box
  // that say so.
  fs::remove_all(mine_);
  Game game(QUEMIRA_EXECUTABLE, top_.path);
  ASSERT_TRUE(game.has_window());
  EXPECT_TRUE(close_folder_box());
  refresh(game);
  EXPECT_EQ(cells_of_colour(game.screenshot("remembered-gone"), beside), 16);
  game.focus();
  game.key("Escape");
  EXPECT_EQ(game.wait_for_exit(), 0);
  const std::string errors = game.errors();
  EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
  EXPECT_NE(errors.find(mine_.string()), std::string::npos) << errors;
}

// The chooser opens in the folder playing when the player named it, else in
// the desktop's pictures folder.
TEST_F(Folders, TheChooserOpensInTheFolderPlayingElseInThePicturesFolder) {
  if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "needs an X display";
  std::ofstream(config_.path / "user-dirs.dirs")
      << "XDG_PICTURES_DIR=\"" << mine_.string() << "\"\n";
  Game game(QUEMIRA_EXECUTABLE, top_.path);
  ASSERT_TRUE(game.has_window());
  refresh(game);
  ASSERT_EQ(cells_of_colour(game.screenshot("samples"), beside), 16);
  choose_where_the_chooser_opens(game);
  EXPECT_EQ(cells_of_colour(game.screenshot("pictures-folder"), own), 16);

  const fs::path other = top_.path / utf8(u8"别的");
  fs::create_directories(other);
  for (int k = 0; k < 16; ++k) write_solid_bmp(other / (std::to_string(k) + ".bmp"), beside);
  XdndSource source;
  source.drop(game.window(), file_uri(other) + "\r\n");
  settle(1000);
  ASSERT_EQ(cells_of_colour(game.screenshot("dropped"), beside), 16);
  choose_where_the_chooser_opens(game);
  EXPECT_EQ(cells_of_colour(game.screenshot("playing-folder"), beside), 16);
  EXPECT_EQ(settings().find(mine_.string()), std::string::npos) << settings();
  game.focus();
  game.key("Escape");
  EXPECT_EQ(game.wait_for_exit(), 0);
}

// However a folder with no picture below it arrives, it is refused: the
// folder playing before goes on, and the settings stay as they were.
TEST_F(Folders, AFolderWithoutPicturesIsRefusedWhicheverWayItArrives) {
  if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "needs an X display";
  const fs::path empty = top_.path / utf8(u8"空的");
  fs::create_directories(empty / utf8(u8"笔记"));
  std::ofstream(empty / utf8(u8"笔记/说明.txt")) << "no picture";
  fs::create_directories(config_.path / "quemira");
  const std::string remembered = "pictures=" + mine_.string() + "\n";
  std::ofstream(config_.path / "quemira/settings") << remembered;
  std::ofstream(config_.path / "user-dirs.dirs")
      << "XDG_PICTURES_DIR=\"" << empty.string() << "\"\n";

  {
    SCOPED_TRACE("--pictures");
    const std::string command = std::string("'" QUEMIRA_EXECUTABLE "' --pictures '") +
                                empty.string() + "' 2>'" + (top_.path / "err").string() + "'";
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << status;
    std::ifstream file(top_.path / "err");
    const std::string said{std::istreambuf_iterator<char>(file), {}};
    EXPECT_NE(said.find(utf8(u8"这个文件夹里没有图片：") + empty.string() + "\n"),
              std::string::npos)
        << said;
    EXPECT_EQ(settings(), remembered);
  }

  Game game(QUEMIRA_EXECUTABLE, top_.path);
  ASSERT_TRUE(game.has_window());
  refresh(game);
  ASSERT_EQ(cells_of_colour(game.screenshot("remembered"), own), 16);
  const struct {
    const char* way;
    std::function<void()> name_the_folder;
  } ways[] = {
      {"chooser",
       [&] {
         // It opens in the folder playing, the player's own: out to the
         // desktop's pictures folder, which is empty.
         game.focus();
         std::system("xdotool key ctrl+o");
         const std::string chooser = window_named(utf8(u8"选择图片文件夹"));
         ASSERT_FALSE(chooser.empty());
         std::system(("xdotool windowfocus --sync " + chooser + " key ctrl+l").c_str());
         settle();
         std::system(("xdotool type --delay 20 '" + empty.string() + "/'").c_str());
         std::system("xdotool key Return");
         settle(1000);
       }},
      {"drop", [&] { XdndSource().drop(game.window(), file_uri(empty) + "\r\n"); }},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.way);
    way.name_the_folder();
    EXPECT_TRUE(close_folder_box());
    EXPECT_EQ(cells_of_colour(game.screenshot("refused"), own), 16);
    refresh(game);
    EXPECT_EQ(cells_of_colour(game.screenshot("refused-refreshed"), own), 16);
    EXPECT_EQ(settings(), remembered);
  }
  game.focus();
  game.key("Escape");
  EXPECT_EQ(game.wait_for_exit(), 0);

  {
    SCOPED_TRACE("remembered");
    std::ofstream(config_.path / "quemira/settings") << "pictures=" << empty.string() << "\n";
    Game remembered_empty(QUEMIRA_EXECUTABLE, top_.path);
    ASSERT_TRUE(remembered_empty.has_window());
    EXPECT_TRUE(close_folder_box()) << "said at start";
    refresh(remembered_empty);
    EXPECT_EQ(cells_of_colour(remembered_empty.screenshot("remembered-empty"), beside), 16);
    EXPECT_EQ(settings(), "pictures=" + empty.string() + "\n");
    remembered_empty.focus();
    remembered_empty.key("Escape");
    EXPECT_EQ(remembered_empty.wait_for_exit(), 0);
    EXPECT_NE(remembered_empty.errors().find(empty.string()), std::string::npos);
  }
}

}  // namespace
}  // namespace quemira::desktop
