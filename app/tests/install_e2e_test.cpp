/*
 * Installs the built program into a scratch tree and runs it there, checking both what the install
 * lays down and how the installed or copied game plays. The cell geometry and the count of
 * non-white pixels tell an empty board from a filled one, and screenshot_when waits for the
 * sixteen. The first test runs with a home folder of its own and the default config location, to
 * see that a game started from its command writes nothing there. The second puts two sets of
 * one-colour pictures around a copy of the program and checks that only the folder named with
 * --pictures is drawn.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "app/tests/desktop.h"

namespace quemira::desktop {
namespace {

const Rgb white{255, 255, 255};
// Left and top edges of the sixteen framed cells, row by row, as they sit in the 531 x 614 window.
const int cell_lefts[] = {33, 154, 275, 396}, cell_tops[] = {31, 167, 303, 441};

std::string utf8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

// How many cells of the board show something other than their empty white.
int cells_with_pictures(const Screenshot& shot) {
  int filled = 0;
  // A cell counts as filled once any of its 113 x 128 inner pixels, inside the one-pixel frame, is
  // not white.
  for (int top : cell_tops)
    for (int left : cell_lefts)
      filled += shot.count(left + 1, top + 1, 113, 128, white) < 113 * 128;
  return filled;
}

// Used as screenshot_when's condition, so the shot is taken only once all sixteen cells have been
// drawn.
bool board_filled(const Screenshot& shot) { return cells_with_pictures(shot) == 16; }

// A home of its own, to see that a game leaves it as it found it.
class Home {
 public:
  // The previous HOME is kept so the destructor can put it back, or unset HOME if there was none.
  explicit Home(const fs::path& path) {
    if (const char* home = std::getenv("HOME")) saved_ = home;
    fs::create_directories(path);
    setenv("HOME", path.c_str(), 1);
  }
  ~Home() { saved_ ? setenv("HOME", saved_->c_str(), 1) : unsetenv("HOME"); }

 private:
  std::optional<std::string> saved_;
};

TEST(Installed, TreePlaysTheSamplesFromItsCommandAndWritesNothing) {
  if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "needs an X display";
  TempFolder root;
  const fs::path usr = root.path / "usr";
  // DESTDIR puts the /usr tree under the scratch folder; the command must exit with 0, its output
  // thrown away.
  ASSERT_EQ(std::system(("DESTDIR='" + root.path.string() + "' '" CMAKE_COMMAND "' --install '" +
                         std::string(QUEMIRA_BUILD_DIR) + "' --prefix /usr >/dev/null")
                            .c_str()),
            0);

  // Links stay relative so that the tree works wherever it is unpacked.
  const fs::path command = usr / QUEMIRA_BINDIR / "quemira";
  ASSERT_TRUE(fs::is_symlink(command));
  EXPECT_TRUE(fs::read_symlink(command).is_relative());
  // The pictures folder beside the program is a link too, and must hold the 风景 samples.
  EXPECT_TRUE(fs::read_symlink(usr / "lib/quemira" / utf8(u8"图片")).is_relative());
  EXPECT_TRUE(fs::is_directory(usr / "lib/quemira" / utf8(u8"图片") / utf8(u8"风景")));
  const std::string id = "io.github.quemira.Quemira";
  for (const fs::path& file :
       {usr / "share/applications" / (id + ".desktop"),
        usr / "share/metainfo" / (id + ".metainfo.xml"), usr / "share/man/man6/quemira.6.gz",
        usr / "share/doc/quemira/copyright", usr / "share/doc/quemira/changelog.gz"})
    EXPECT_TRUE(fs::is_regular_file(file)) << file;
  // A launcher whose PATH lacks the folder of programs still finds the game.
  std::ifstream entry(usr / "share/applications" / (id + ".desktop"));
  std::string line, exec;
  // If the entry has several Exec= lines, the last one wins.
  while (std::getline(entry, line))
    if (line.starts_with("Exec=")) exec = line.substr(5);
  EXPECT_TRUE(exec.starts_with('/') && exec.ends_with("/" QUEMIRA_BINDIR "/quemira")) << exec;
  // Each hicolor size folder must hold a PNG whose width and height are that size.
  for (int size : {16, 32, 48, 64, 128, 256}) {
    const std::string place = std::to_string(size) + "x" + std::to_string(size);
    const auto icon = read_png(usr / "share/icons/hicolor" / place / "apps" / (id + ".png"));
    ASSERT_TRUE(icon) << place;
    EXPECT_EQ(icon->width, size);
    EXPECT_EQ(icon->height, size);
  }

  const Home home(root.path / "home");
  // Where the game would keep its settings by default: in the home.
  const ScopedVariable default_config_home("XDG_CONFIG_HOME", std::nullopt);
  // No arguments: the game has to find its samples from the installed command alone.
  Game game(command, std::vector<std::string>{});
  ASSERT_TRUE(game.has_window());
  EXPECT_EQ(cells_with_pictures(game.screenshot("installed-empty")), 0);
  // The centre of the 80 x 32 Refresh button at 167, 576.
  game.click(167 + 40, 576 + 16);
  EXPECT_EQ(cells_with_pictures(game.screenshot_when(board_filled, "installed-board")), 16);
  game.focus();
  game.key("Escape");
  EXPECT_EQ(game.wait_for_exit(), 0);
  // Checked after the game has exited, so anything it wrote on the way out counts too.
  EXPECT_TRUE(fs::is_empty(root.path / "home")) << "the game wrote into the home folder";
}

TEST(Installed, PicturesOptionPlaysFromTheNamedFolderOnly) {
  if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "needs an X display";
  TempFolder folder;
  // Beside the program: pictures of one colour; named on the command line:
  // pictures of another.
  const Rgb beside{200, 40, 40}, named{40, 60, 200};
  // Pictures beside the copied program, under 图片, which must not be drawn.
  const fs::path own = folder.path / utf8(u8"图片") / "own";
  const fs::path chosen = folder.path / utf8(u8"我的图片") / utf8(u8"蓝色");
  fs::create_directories(own);
  fs::create_directories(chosen);
  for (int k = 0; k < 16; ++k) {
    write_solid_png(own / ("picture" + std::to_string(k) + ".png"), 16, beside);
    write_solid_png(chosen / ("picture" + std::to_string(k) + ".png"), 16, named);
  }
  const fs::path program = folder.path / "quemira";
  fs::copy_file(QUEMIRA_EXECUTABLE, program);

  // The parent folder is named, so the pictures one level down in 蓝色 must still be found.
  Game game(program, {"--pictures", (folder.path / utf8(u8"我的图片")).string()});
  ASSERT_TRUE(game.has_window());
  game.click(167 + 40, 576 + 16);
  const Screenshot board = game.screenshot_when(board_filled, "pictures-option");
  for (int top : cell_tops)
    for (int left : cell_lefts) EXPECT_EQ(board.at(left + 57, top + 65), named);
  game.focus();
  game.key("Escape");
  EXPECT_EQ(game.wait_for_exit(), 0);
}

}  // namespace
}  // namespace quemira::desktop
