/*
 * Checks that fill_board leaves every cell holding and painting exactly what setting each cell
 * from its file's bytes in turn gives, whether it works on 1, 2 or 16 pictures at once. It also
 * checks that the bytes it returns are the very objects the cells store. The fixtures span a JPEG,
 * a BMP, a translucent PNG, an animated GIF, ICO bytes under a ".png" name, a text file named
 * ".jpg", a dangling link and a very wide JPEG.
 */
#include "library/board_fill.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/main_window.h"
#include "core/file_read.h"
#include "library/tests/temporary_tree.h"
#include "picture/decode/tests/imagemagick.h"
#include "picture/manual_animation_clock.h"

namespace quemira::library {
namespace {

namespace im = picture::decode::imagemagick;

// What a cell holds and shows.
struct CellState {
  // The bytes the cell keeps, then the size and RGB channels of the surface it paints.
  core::ByteData bytes;
  int width;
  int height;
  std::vector<std::uint8_t> painted;
  bool operator==(const CellState&) const = default;
};

std::vector<CellState> cell_states(controls::MainWindow& window) {
  std::vector<CellState> states;
  for (controls::PictureBox& cell : window.cells) {
    const picture::Surface& painted = cell.paint();
    states.push_back({cell.picture().bytes(), painted.width, painted.height, painted.rgb});
  }
  return states;
}

// A cell counts as showing a picture once any channel of its painted surface is not 255, so a
// blank cell must paint all white.
bool shows_a_picture(const CellState& cell) {
  for (const std::uint8_t channel : cell.painted)
    if (channel != 255) return true;
  return false;
}

TEST(BoardFill, SideBySideGivesTheBoardThatSettingEachCellInTurnGives) {
  const picture::ManualAnimationClock clock;
  TemporaryTree tree;
  tree.make_folder("P");
  const auto convert_to = [&](const core::Text& name, std::vector<std::string> arguments,
                              const std::string& format = "") {
    arguments.push_back(format + tree.on_disk("P/" + name).string());
    ASSERT_TRUE(im::convert(arguments)) << name;
  };
  // Each picture differs, so a picture set on the wrong cell shows.
  convert_to("photo.jpg", {"-size", "300x200", "gradient:red-blue"});
  convert_to("bitmap.bmp", {"-size", "40x90", "gradient:green-yellow"});
  convert_to("translucent.png",
             {"-size", "64x64", "xc:none", "-fill", "#FF000080", "-draw", "circle 32,32 32,8"});
  convert_to("frames.gif",
             {"-delay", "10", "-size", "16x16", "xc:red", "xc:blue", "+dither", "-colors", "2"});
  // Named as a PNG, yet the bytes decide.
  convert_to("icon-bytes.png", {"-size", "32x32", "xc:navy"}, "ico:");
  tree.make_file("P/text.jpg", "这不是一张图片");
  tree.make_link("P/gone.jpg", tree.path("nowhere.jpg"));
  convert_to("wide.jpeg", {"-size", "500x20", "gradient:white-black"});
  const std::vector<core::Text> names = {"photo.jpg",       "gone.jpg",   "bitmap.bmp",
                                         "translucent.png", "frames.gif", "text.jpg",
                                         "icon-bytes.png",  "wide.jpeg"};

  // The board as setting each cell from its file, one after another, makes it.
  controls::MainWindow one_by_one;
  for (std::size_t k = 0; k < names.size(); ++k)
    one_by_one.cells[k].set_picture(core::read_whole_file(tree.path("P/" + names[k])));
  const std::vector<CellState> expected = cell_states(one_by_one);
  int pictures_shown = 0;
  for (const CellState& cell : expected) pictures_shown += shows_a_picture(cell);
  // Six of the eight names: the dangling link and the text file show nothing.
  ASSERT_EQ(pictures_shown, 6) << "every fixture that holds a picture shows it";
  // The dangling link reads as no bytes, while the text file's bytes are kept even though they
  // decode to no picture.
  EXPECT_TRUE(expected[1].bytes.empty());
  EXPECT_FALSE(expected[5].bytes.empty());

  // Sixteen is more than the eight paths, so that case works on every picture at once.
  for (const unsigned at_once : {1u, 2u, 16u}) {
    controls::MainWindow window;
    std::vector<core::Text> paths;
    for (const core::Text& name : names) paths.push_back(tree.path("P/" + name));
    const std::optional<std::vector<core::SharedBytes>> stored =
        fill_board(window.cells, paths, at_once, [] { return false; });
    const std::vector<CellState> filled = cell_states(window);
    for (std::size_t k = 0; k < filled.size(); ++k)
      EXPECT_TRUE(filled[k] == expected[k]) << at_once << " at once, cell " << k + 1;
    // What the fill gives is what each cell stores.
    ASSERT_TRUE(stored);
    ASSERT_EQ(stored->size(), window.cells.size());
    for (std::size_t k = 0; k < stored->size(); ++k)
      EXPECT_EQ(&(*stored)[k].bytes(), &window.cells[k].picture().bytes()) << "cell " << k + 1;
  }
}

}  // namespace
}  // namespace quemira::library
