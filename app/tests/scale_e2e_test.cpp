#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>

#include "app/tests/desktop.h"
#include "controls/record_page.h"

namespace quemira::desktop {
namespace {

const Rgb white{255, 255, 255}, face{240, 240, 240}, frame{100, 100, 100};

std::string utf8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

// The part of a screenshot at (x, y) of the other's size equals it, pixel for
// pixel.
bool same_pixels(const Screenshot& shot, int x, int y, const Screenshot& part) {
  for (int row = 0; row < part.height; ++row)
    for (int column = 0; column < part.width; ++column)
      if (!(shot.at(x + column, y + row) == part.at(column, row))) return false;
  return true;
}

// The layout at scale s, centred in a client area the size of the shot below
// a band of that height: the board's outer frame lines stand where the game's
// rounding puts them, and everything around the layout but the band is bare
// face colour.
void expect_layout(const Screenshot& shot, double s, int band = 0) {
  const auto edge = [s](int at) { return static_cast<int>(std::lround(at * s)); };
  const int x = (shot.width - edge(531)) / 2, y = band + (shot.height - band - edge(614)) / 2;
  const int left = x + edge(33), top = y + edge(31);
  const int right = x + edge(396 + 115), bottom = y + edge(441 + 130);
  EXPECT_EQ(shot.at(left, top), frame);
  EXPECT_EQ(shot.at(right - 1, bottom - 1), frame);
  EXPECT_EQ(shot.at(left - 1, top - 1), face);
  EXPECT_EQ(shot.at(right, bottom), face);
  const int around[][4] = {{0, band, shot.width, y - band},
                           {0, y + edge(614), shot.width, shot.height - y - edge(614)},
                           {0, 0, x, shot.height},
                           {x + edge(531), 0, shot.width - x - edge(531), shot.height}};
  for (const auto& band : around)
    EXPECT_EQ(shot.count(band[0], band[1], band[2], band[3], face), band[2] * band[3]);
}

TEST(Scale, ALargerWindowScalesTheLayoutToFitCentredAndTheKeysStepIt) {
  if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "needs an X display";
  TempFolder folder;
  Game game(QUEMIRA_EXECUTABLE, folder.path);
  ASSERT_TRUE(game.has_window());

  // Wider than the layout for its height: the height decides, and the
  // layout stands centred across; then the other way round.
  for (const auto& [width, height] : {std::pair{800, 700}, std::pair{600, 780}}) {
    SCOPED_TRACE(testing::Message() << width << " x " << height);
    std::system(("xdotool windowsize --sync " + game.window() + " " + std::to_string(width) + " " +
                 std::to_string(height))
                    .c_str());
    settle();
    const Screenshot shot = game.screenshot("resized");
    ASSERT_EQ(shot.width, width);
    ASSERT_EQ(shot.height, height);
    expect_layout(shot, std::min(width / 531.0, height / 614.0));
  }

  game.focus();
  const struct {
    std::string key;
    int width, height;
  } steps[] = {{"ctrl+0", 531, 614},     {"ctrl+plus", 664, 768}, {"ctrl+equal", 797, 921},
               {"ctrl+minus", 664, 768}, {"ctrl+0", 531, 614},    {"ctrl+minus", 398, 461},
               {"ctrl+minus", 266, 307}, {"ctrl+minus", 266, 307}};
  for (const auto& step : steps) {
    SCOPED_TRACE(step.key);
    game.key(step.key);
    // A screenshot would cut off what lies past the screen's edge.
    EXPECT_EQ(output_of("xdotool getwindowgeometry " + game.window() + " | grep Geometry"),
              "  Geometry: " + std::to_string(step.width) + "x" + std::to_string(step.height));
  }
  game.key("ctrl+0");

  // Fullscreen on a 1280 x 1024 screen: the height decides, with the band
  // above the layout where the caption shows.
  game.key("F11");
  const std::string root = folder.path / "root.png";
  std::system(("import -window root " + root).c_str());
  const std::optional<Screenshot> screen = read_png(root);
  ASSERT_TRUE(screen);
  ASSERT_EQ(screen->width, 1280);
  expect_layout(*screen, 1024.0 / (614 + 24), 39);
}

// Whether cell A1 at its place at that scale shows the photo rendered at
// the size inside its border.
bool shows_rendered(const Screenshot& shot, const fs::path& photo, int x, int y, int w, int h,
                    const fs::path& folder) {
  const std::string rendered = folder / "rendered.png";
  const std::string command = std::string(QUEMIRA_PICTURE_RENDER) + " '" + photo.string() + "' " +
                              std::to_string(w) + " " + std::to_string(h) + " white " + rendered;
  if (std::system(command.c_str()) != 0) return false;
  const std::optional<Screenshot> picture = read_png(rendered);
  return picture && picture->width == w && same_pixels(shot, x, y, *picture);
}

// Puts one sample photo into a picture library of one folder under `top` and
// gives the photo's path in the samples, to render it alike.
fs::path one_photo_library(const fs::path& top) {
  const fs::path photo = fs::path(QUEMIRA_SOURCE_DIR) / utf8(u8"samples/图片/风景/彩虹.jpg");
  fs::create_directories(top / utf8(u8"图片/一"));
  fs::copy_file(photo, top / utf8(u8"图片/一/彩虹.jpg"));
  return photo;
}

TEST(Scale, PicturesArePreparedAgainFromTheirBytesOnceTheSizeHoldsStill) {
  if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "needs an X display";
  TempFolder folder;
  const fs::path photo = one_photo_library(folder.path);
  Game game(QUEMIRA_EXECUTABLE, folder.path);
  ASSERT_TRUE(game.has_window());
  game.click(167 + 40, 576 + 16);
  EXPECT_TRUE(shows_rendered(game.screenshot("1x"), photo, 34, 32, 113, 128, folder.path));

  // At 1.25 cell A1 spans 41 to 185 across and 39 to 201 down, its border
  // one pixel wide.
  game.focus();
  std::system("xdotool key ctrl+plus");
  const Screenshot meanwhile = game.screenshot("meanwhile");
  EXPECT_LT(meanwhile.count(42, 40, 142, 160, white), 142 * 160 / 2)
      << "the old picture stretched, not an empty box";
  settle(1000);
  EXPECT_TRUE(shows_rendered(game.screenshot("1.25x"), photo, 42, 40, 142, 160, folder.path));

  game.key("ctrl+0");
  settle(1000);
  EXPECT_TRUE(shows_rendered(game.screenshot("back"), photo, 34, 32, 113, 128, folder.path));
}

// The size of the help box at that scale, as the window manager sees it.
std::string help_box_geometry(const fs::path& folder, const std::string& scale) {
  Game game(QUEMIRA_EXECUTABLE, {"--pictures", folder.string(), "--scale", scale});
  if (!game.has_window()) return {};
  game.focus();
  game.key("F1");
  const std::string box = window_named(utf8(u8"帮助"));
  if (box.empty()) return {};
  const std::string geometry = output_of("xdotool getwindowgeometry --shell " + box);
  game.key("Escape");
  return geometry;
}

int field(const std::string& shell, const std::string& name) {
  const std::size_t at = shell.find(name + "=");
  return at == std::string::npos ? 0 : std::atoi(shell.c_str() + at + name.size() + 1);
}

TEST(Scale, TheHelpBoxIsDrawnAtTheWindowsScale) {
  if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "needs an X display";
  TempFolder folder;
  write_solid_bmp(folder.path / "picture.bmp", white);
  const std::string one = help_box_geometry(folder.path, "1");
  const std::string larger = help_box_geometry(folder.path, "1.5");
  ASSERT_GT(field(one, "WIDTH"), 0) << one;
  // Text widths round by the glyph, so the box grows nearly, not exactly, as
  // the scale does.
  EXPECT_NEAR(field(larger, "WIDTH"), field(one, "WIDTH") * 1.5, field(one, "WIDTH") * 0.05);
  EXPECT_NEAR(field(larger, "HEIGHT"), field(one, "HEIGHT") * 1.5, field(one, "HEIGHT") * 0.05);
}

TEST(Scale, DesktopAtTwiceTheDotsDrawsTheWindowTwiceAsLargeWithPicturesDecodedToFit) {
  // A screen the doubled window fits on, with the desktop's resources saying
  // 192 dots per inch.
  PrivateDisplay display("2560x1600x24");
  ASSERT_TRUE(display.started()) << "no Xvfb of our own";
  ASSERT_EQ(std::system("echo 'Xft.dpi: 192' | xrdb -merge"), 0);
  TempFolder folder;
  const fs::path photo = one_photo_library(folder.path);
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
  EXPECT_TRUE(
      shows_rendered(game.screenshot("board"), photo, 66 + 2, 62 + 2, 226, 256, folder.path))
      << "cell A1 shows the photo decoded at 226 x 256";

  // Neither the window manager nor the keys take the window below half its
  // starting size, where its text would be too small to read.
  EXPECT_NE(output_of("xprop -id " + game.window() + " WM_NORMAL_HINTS")
                .find("program specified minimum size: 531 by 614"),
            std::string::npos);
  game.focus();
  for (int step = 0; step < 6; ++step) game.key("ctrl+minus");
  EXPECT_EQ(output_of("xdotool getwindowgeometry " + game.window() + " | grep Geometry"),
            "  Geometry: 531x614");
}

// Where a window stands and how large it is, as the X server has it.
struct Placed {
  int x = -1, y = -1, width = 0, height = 0;
};

Placed placed(const std::string& window) {
  const std::string shell = output_of("xdotool getwindowgeometry --shell " + window);
  const auto field = [&](const std::string& name) {
    const std::size_t at = shell.find(name + "=");
    return at == std::string::npos ? -1 : std::atoi(shell.c_str() + at + name.size() + 1);
  };
  return {field("X"), field("Y"), field("WIDTH"), field("HEIGHT")};
}

// At twice the size on a 1600 x 1000 screen the window would be 1228 tall:
// it opens at the largest quarter that leaves room for a window manager's
// frame, inside the screen, and says so; a work area the window manager
// leaves beside its panel counts instead of the screen.
TEST(Scale, AWindowTooLargeForTheScreenOpensAtTheLargestScaleThatFits) {
  struct Case {
    const char* work_area;
    int width, height;
  };
  const Case cases[] = {{nullptr, 797, 921}, {"0, 0, 1600, 900", 664, 768}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.work_area ? c.work_area : "the screen");
    PrivateDisplay display("1600x1000x24");
    ASSERT_TRUE(display.started()) << "no Xvfb of our own";
    if (c.work_area) {
      ASSERT_EQ(std::system(("xprop -root -f _NET_WORKAREA 32c -set _NET_WORKAREA '" +
                             std::string(c.work_area) + "'")
                                .c_str()),
                0);
    }
    TempFolder folder;
    Game game(QUEMIRA_EXECUTABLE, folder.path, {"--scale", "2"});
    ASSERT_TRUE(game.has_window());
    const Placed window = placed(game.window());
    EXPECT_EQ(window.width, c.width);
    EXPECT_EQ(window.height, c.height);
    EXPECT_GE(window.x, 0);
    EXPECT_GE(window.y, 0);
    EXPECT_LE(window.y + window.height, 1000) << "row D and the buttons on the screen";
    const std::string said = game.errors();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  }
}

// On a narrow screen the main window fits at a scale the wider record window
// does not: the record window opens at its own largest fitting quarter.
TEST(Scale, TheRecordWindowFitsTheScreenAsTheMainWindowDoes) {
  PrivateDisplay display("1000x1600x24");
  ASSERT_TRUE(display.started()) << "no Xvfb of our own";
  TempFolder folder;
  Game game(QUEMIRA_EXECUTABLE, folder.path, {"--scale", "2", "--no-record"});
  ASSERT_TRUE(game.has_window());
  EXPECT_EQ(placed(game.window()).width, 929) << "the main window at 1.75";
  game.focus();
  game.key("F2");
  const std::string record = window_named(utf8(u8"训练记录"));
  ASSERT_FALSE(record.empty()) << "no record window";
  const Placed shown = placed(record);
  EXPECT_EQ(shown.width, 915) << "at 0.75";
  EXPECT_LE(shown.x + shown.width, 1000);
  std::system(("xdotool windowfocus --sync " + record + " key Escape").c_str());
}

// On a 1600 x 1000 screen the record window opens at 1220 x 540; Ctrl+plus
// takes it a quarter larger while it fits the screen and no further, Ctrl+minus
// and Ctrl+0 take it back, and F11 fills the screen with charts drawn to it.
TEST(Scale, TheRecordWindowStepsByTheScaleKeysWithinTheScreenAndF11FillsIt) {
  PrivateDisplay display("1600x1000x24");
  ASSERT_TRUE(display.started()) << "no Xvfb of our own";
  TempFolder folder;
  Game game(QUEMIRA_EXECUTABLE, folder.path, {"--no-record"});
  ASSERT_TRUE(game.has_window());
  game.focus();
  game.key("F2");
  ASSERT_FALSE(window_named(utf8(u8"训练记录")).empty()) << "no record window";
  // Found again each time: without a window manager to ask, the toolkit
  // makes the window anew to leave fullscreen.
  const auto size_of = [&] {
    const Placed shown = placed(window_named(utf8(u8"训练记录")));
    EXPECT_GE(shown.x, 0);
    EXPECT_GE(shown.y, 0);
    EXPECT_LE(shown.x + shown.width, 1600);
    EXPECT_LE(shown.y + shown.height, 1000);
    return std::pair{shown.width, shown.height};
  };
  EXPECT_EQ(size_of(), std::pair(1220, 540));
  const struct {
    const char* key;
    int width, height;
  } steps[] = {{"ctrl+plus", 1525, 675},
               {"ctrl+plus", 1525, 675},
               {"ctrl+minus", 1220, 540},
               {"ctrl+minus", 915, 405},
               {"ctrl+0", 1220, 540}};
  for (const auto& step : steps) {
    SCOPED_TRACE(step.key);
    game.key(step.key);
    EXPECT_EQ(size_of(), std::pair(step.width, step.height));
  }

  // In fullscreen the window covers the screen, and the value chart's
  // bottom axis spans its plot across the chart's wider place. Without a
  // window manager the fullscreen window is one the toolkit places itself,
  // with no caption to find it by: the screen shows it.
  game.key("F11");
  const controls::Rect chart = controls::record_places({1600, 1000}).share_chart;
  const int plot_x = chart.x + 48, plot_w = chart.w - 56, axis_y = chart.y + chart.h - 40;
  EXPECT_GT(plot_w, controls::record_layout::share_chart.w);
  // The window is made anew at the screen's size: its first drawing may
  // still be on its way.
  const std::string root = folder.path / "record-fullscreen.png";
  Screenshot screen;
  for (int i = 0; i < 20; ++i) {
    std::system(("import -window root " + root).c_str());
    screen = read_png(root).value_or(Screenshot{});
    if (screen.width == 1600 &&
        screen.count(plot_x, axis_y, plot_w, 1, Rgb{120, 120, 120}) == plot_w)
      break;
    settle(150);
  }
  ASSERT_EQ(screen.width, 1600);
  EXPECT_EQ(screen.at(1599, 999), white);
  EXPECT_EQ(screen.at(0, 0), white);
  EXPECT_EQ(screen.count(plot_x, axis_y, plot_w, 1, Rgb{120, 120, 120}), plot_w);
  game.key("F11");
  EXPECT_EQ(size_of(), std::pair(1220, 540));
  game.key("Escape");
  EXPECT_TRUE(window_named(utf8(u8"训练记录"), 0).empty()) << "Esc left it open";
}

}  // namespace
}  // namespace quemira::desktop
