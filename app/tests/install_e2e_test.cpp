#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/tests/desktop.h"

namespace quemira::desktop {
namespace {

const Rgb white{255, 255, 255};
const int cell_lefts[] = {33, 154, 275, 396}, cell_tops[] = {31, 167, 303, 441};

std::string utf8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

// How many cells of the board show something other than their empty white.
int cells_with_pictures(const Screenshot& shot) {
  int filled = 0;
  for (int top : cell_tops)
    for (int left : cell_lefts)
      filled += shot.count(left + 1, top + 1, 113, 128, white) < 113 * 128;
  return filled;
}

// A picture of one colour, which any scaling leaves that colour.
void write_solid_png(const fs::path& path, Rgb colour) {
  constexpr int side = 16;
  std::vector<unsigned char> rgb;
  for (int i = 0; i < side * side; ++i)
    rgb.insert(rgb.end(),
               {static_cast<unsigned char>(colour.r), static_cast<unsigned char>(colour.g),
                static_cast<unsigned char>(colour.b)});
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = image.height = side;
  image.format = PNG_FORMAT_RGB;
  ASSERT_TRUE(png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr));
}

// A home of its own, to see that a game leaves it as it found it.
class Home {
 public:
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
  ASSERT_EQ(std::system(("DESTDIR='" + root.path.string() + "' '" CMAKE_COMMAND "' --install '" +
                         std::string(QUEMIRA_BUILD_DIR) + "' --prefix /usr >/dev/null")
                            .c_str()),
            0);

  // Links stay relative so that the tree works wherever it is unpacked.
  const fs::path command = usr / QUEMIRA_BINDIR / "quemira";
  ASSERT_TRUE(fs::is_symlink(command));
  EXPECT_TRUE(fs::read_symlink(command).is_relative());
  EXPECT_TRUE(fs::read_symlink(usr / "lib/quemira" / utf8(u8"图片")).is_relative());
  EXPECT_TRUE(fs::is_directory(usr / "lib/quemira" / utf8(u8"图片") / utf8(u8"风景")));
  const std::string id = "io.github.quemira.Quemira";
  for (const fs::path& file :
       {usr / "share/applications" / (id + ".desktop"),
        usr / "share/metainfo" / (id + ".metainfo.xml"), usr / "share/man/man6/quemira.6.gz",
        usr / "share/doc/quemira/copyright", usr / "share/doc/quemira/changelog.gz"})
    EXPECT_TRUE(fs::is_regular_file(file)) << file;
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
  Game game(command, std::vector<std::string>{});
  ASSERT_TRUE(game.has_window());
  EXPECT_EQ(cells_with_pictures(game.screenshot("installed-empty")), 0);
  game.click(167 + 40, 576 + 16);
  EXPECT_EQ(cells_with_pictures(game.screenshot("installed-board")), 16);
  game.focus();
  game.key("Escape");
  EXPECT_EQ(game.wait_for_exit(), 0);
  EXPECT_TRUE(fs::is_empty(root.path / "home")) << "the game wrote into the home folder";
}

TEST(Installed, PicturesOptionPlaysFromTheNamedFolderOnly) {
  if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "needs an X display";
  TempFolder folder;
  // Beside the program: pictures of one colour; named on the command line:
  // pictures of another.
  const Rgb beside{200, 40, 40}, named{40, 60, 200};
  const fs::path own = folder.path / utf8(u8"图片") / "own";
  const fs::path chosen = folder.path / utf8(u8"我的图片") / utf8(u8"蓝色");
  fs::create_directories(own);
  fs::create_directories(chosen);
  for (int k = 0; k < 16; ++k) {
    write_solid_png(own / ("picture" + std::to_string(k) + ".png"), beside);
    write_solid_png(chosen / ("picture" + std::to_string(k) + ".png"), named);
  }
  const fs::path program = folder.path / "quemira";
  fs::copy_file(QUEMIRA_EXECUTABLE, program);

  Game game(program, {"--pictures", (folder.path / utf8(u8"我的图片")).string()});
  ASSERT_TRUE(game.has_window());
  game.click(167 + 40, 576 + 16);
  const Screenshot board = game.screenshot("pictures-option");
  for (int top : cell_tops)
    for (int left : cell_lefts) EXPECT_EQ(board.at(left + 57, top + 65), named);
  game.focus();
  game.key("Escape");
  EXPECT_EQ(game.wait_for_exit(), 0);
}

}  // namespace
}  // namespace quemira::desktop
