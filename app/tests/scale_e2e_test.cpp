#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/tests/desktop.h"

namespace quemira::desktop {
namespace {

const Rgb white{255, 255, 255}, frame{100, 100, 100};

std::string utf8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

// The part of a screenshot at (x, y) of the other's size equals it, pixel for
// pixel.
bool same_pixels(const Screenshot& shot, int x, int y, const Screenshot& part) {
  for (int row = 0; row < part.height; ++row)
    for (int column = 0; column < part.width; ++column)
      if (!(shot.at(x + column, y + row) == part.at(column, row))) return false;
  return true;
}

TEST(Scale, DesktopAtTwiceTheDotsDrawsTheWindowTwiceAsLargeWithPicturesDecodedToFit) {
  // A screen the doubled window fits on, with the desktop's resources saying
  // 192 dots per inch.
  PrivateDisplay display("2560x1600x24");
  ASSERT_TRUE(display.started()) << "no Xvfb of our own";
  ASSERT_EQ(std::system("echo 'Xft.dpi: 192' | xrdb -merge"), 0);
  TempFolder folder;
  const fs::path photo = fs::path(QUEMIRA_SOURCE_DIR) / utf8(u8"samples/图片/风景/彩虹.jpg");
  fs::create_directories(folder.path / utf8(u8"图片/一"));
  fs::copy_file(photo, folder.path / utf8(u8"图片/一/彩虹.jpg"));
  Game game(QUEMIRA_EXECUTABLE, folder.path);
  ASSERT_TRUE(game.has_window());

  const Screenshot empty = game.screenshot("empty");
  ASSERT_EQ(empty.width, 1062);
  ASSERT_EQ(empty.height, 1228);
  const int lefts[] = {66, 308, 550, 792}, tops[] = {62, 334, 606, 882};
  for (int top : tops) {
    for (int left : lefts) {
      SCOPED_TRACE(testing::Message() << "cell at " << left << "," << top);
      EXPECT_EQ(empty.count(left + 2, top + 2, 226, 256, white), 226 * 256);
      EXPECT_EQ(empty.count(left, top, 230, 2, frame), 230 * 2);
      EXPECT_EQ(empty.count(left, top + 258, 230, 2, frame), 230 * 2);
      EXPECT_EQ(empty.count(left, top, 2, 260, frame), 2 * 260);
      EXPECT_EQ(empty.count(left + 228, top, 2, 260, frame), 2 * 260);
    }
  }

  game.click((167 + 40) * 2, (576 + 16) * 2);
  const std::string rendered = folder.path / "rendered.png";
  ASSERT_EQ(std::system((std::string(QUEMIRA_PICTURE_RENDER) + " '" + photo.string() +
                         "' 226 256 white " + rendered)
                            .c_str()),
            0);
  const std::optional<Screenshot> picture = read_png(rendered);
  ASSERT_TRUE(picture);
  ASSERT_EQ(picture->width, 226);
  EXPECT_TRUE(same_pixels(game.screenshot("board"), 66 + 2, 62 + 2, *picture))
      << "cell A1 shows the photo decoded at 226 x 256";
}

}  // namespace
}  // namespace quemira::desktop
