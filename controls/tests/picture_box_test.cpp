/*
 * Tests PictureBox, the square of pixels that shows a picture's bytes: it keeps exactly the bytes
 * it is given, shows its background for empty or unreadable data, lays translucent pixels over the
 * background and fills the box for each still format. GIFs play on a ManualAnimationClock, and a
 * new size or fit keeps the same bytes and where an animation stood. The fixture holds a white
 * cell box, a target box on button_face, a temporary folder for the files ImageMagick writes, and
 * a counter that count_changes hooks onto a box's change callback. The test files are written by
 * ImageMagick in their real formats, so each one goes through real decoding.
 */
#include "controls/picture_box.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "controls/main_window.h"
#include "picture/decode/tests/imagemagick.h"
#include "picture/manual_animation_clock.h"

namespace quemira::controls {
namespace {

namespace im = picture::decode::imagemagick;
using core::ByteData;
using picture::button_face;
using picture::ManualAnimationClock;
using picture::Rgb;
using picture::Surface;
using picture::white;

Rgb pixel(const Surface& surface, int x, int y) {
  // The surface's pixels are three bytes each, row after row with no padding, so pixel (x, y)
  // starts at (y * width + x) * 3.
  const std::size_t i = (static_cast<std::size_t>(y) * surface.width + x) * 3;
  return {surface.rgb[i], surface.rgb[i + 1], surface.rgb[i + 2]};
}

bool only(const Surface& surface, Rgb colour) {
  for (int y = 0; y < surface.height; ++y) {
    for (int x = 0; x < surface.width; ++x) {
      if (pixel(surface, x, y) != colour) return false;
    }
  }
  return true;
}

ByteData bytes(const std::string& text) { return ByteData(text.begin(), text.end()); }

ByteData file_bytes(const std::string& path) {
  const std::vector<std::uint8_t> read = im::read_bytes(path);
  return ByteData(read.begin(), read.end());
}

ByteData truncated(ByteData data, std::size_t size) {
  data.resize(size);
  return data;
}

// An image file that ImageMagick writes from raw pixels: RGBA, or RGB for an
// image without alpha.
ByteData image_file(const im::Folder& folder, int width, int height,
                    const std::vector<std::uint8_t>& pixels, const std::string& format) {
  // Four bytes for each pixel mark RGBA; any other count is read as RGB.
  const bool alpha = pixels.size() == static_cast<std::size_t>(width) * height * 4;
  im::write_bytes(folder / "pixels", pixels);
  const std::string size = std::to_string(width) + "x" + std::to_string(height);
  EXPECT_TRUE(
      im::convert({"-size", size, "-depth", "8", (alpha ? "rgba:" : "rgb:") + folder / "pixels",
                   format + ":" + folder / "image"}));
  return file_bytes(folder / "image");
}

// Two frames, red then blue, with a loop count of one that is not obeyed.
ByteData red_blue_gif(const im::Folder& folder, int delay) {
  // Without +dither ImageMagick spends a second quantising two colours.
  EXPECT_TRUE(im::convert({"-delay", std::to_string(delay), "-loop", "1", "-size", "4x4", "xc:red",
                           "xc:blue", "+dither", "-colors", "2", folder / "anim.gif"}));
  return file_bytes(folder / "anim.gif");
}

class PictureBoxTest : public testing::Test {
 protected:
  void count_changes(PictureBox& box) {
    // Each call sets a new callback, which increments the fixture's shared `changes`.
    box.on_change([this] { ++changes; });
  }

  ManualAnimationClock clock;
  PictureBox cell{cell_inner_width, cell_inner_height, white, true};
  PictureBox target{target_inner_width, target_inner_height, button_face, false};
  im::Folder folder;
  int changes = 0;
};

// A new box lays its background only when first painted.
TEST_F(PictureBoxTest, ANewBoxPaintsItsBackgroundAtItsSize) {
  for (PictureBox* box : {&cell, &target}) {
    const Surface& shown = box->paint();
    EXPECT_EQ(shown.width, box->inner_width());
    EXPECT_EQ(shown.height, box->inner_height());
    EXPECT_EQ(shown.rgb.size(), static_cast<std::size_t>(shown.width * shown.height * 3));
    EXPECT_TRUE(only(shown, box->background()));
  }
}

TEST_F(PictureBoxTest, KeepsExactlyTheBytesSetWhetherOrNotTheyAreAnImage) {
  // The list ends with empty bytes, and a PNG is set before the list, so the first bad picture
  // replaces one that was shown.
  const ByteData pictures[] = {
      bytes("这不是一张图片\r\n"),
      {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 0x4A},  // too short to be anything
      {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0},  // a GIF that ends in its header
      truncated(red_blue_gif(folder, 10), red_blue_gif(folder, 10).size() - 3),  // in frame 2
      truncated(image_file(folder, 8, 8, std::vector<std::uint8_t>(256, 90), "jpg"), 40),
      {},
  };
  count_changes(cell);
  cell.set_picture(image_file(folder, 1, 1, {1, 2, 3, 255}, "png"));
  for (const ByteData& picture : pictures) {
    cell.set_picture(ByteData(picture));
    EXPECT_EQ(cell.picture().bytes(), picture);
    EXPECT_TRUE(only(cell.paint(), white));
  }
  // One change for the PNG and one for each entry, whether or not its bytes could be read.
  EXPECT_EQ(changes, 1 + static_cast<int>(std::size(pictures)));
}

TEST_F(PictureBoxTest, ACopyOfThePictureChangesWithoutTouchingTheBox) {
  const ByteData picture = image_file(folder, 2, 2, std::vector<std::uint8_t>(16, 200), "png");
  cell.set_picture(ByteData(picture));
  // bytes() is copied into a ByteData of its own, so changing or clearing the copy leaves the
  // box's bytes as they were.
  ByteData copy = cell.picture().bytes();
  EXPECT_EQ(copy, picture);
  copy[0] ^= 0xFF;
  copy.clear();
  EXPECT_EQ(cell.picture().bytes(), picture);
  EXPECT_FALSE(only(cell.paint(), white));
}

TEST_F(PictureBoxTest, TranslucentPngIsLaidOverTheBoxBackground) {
  // Opaque red, (100, 10, 250) at alpha 128, fully transparent.
  const ByteData png =
      image_file(folder, 3, 1, {255, 0, 0, 255, 100, 10, 250, 128, 0, 0, 0, 0}, "png32");

  struct Case {
    Rgb background;
    Rgb translucent;
  };
  // The middle pixel's red over white: 100 × 128/255 + 255 × 127/255 ≈ 50.2 + 127.0 = 177.
  for (const Case& c : {Case{white, {177, 132, 252}}, Case{button_face, {169, 124, 245}}}) {
    PictureBox actual_size(3, 1, c.background, true);
    actual_size.set_picture(ByteData(png));
    const Surface& shown = actual_size.paint();
    EXPECT_EQ(pixel(shown, 0, 0), (Rgb{255, 0, 0}));
    EXPECT_EQ(pixel(shown, 1, 0), c.translucent);
    EXPECT_EQ(pixel(shown, 2, 0), c.background);
  }

  cell.set_picture(ByteData(png));
  target.set_picture(ByteData(png));
  // The three-pixel PNG is stretched over each whole box: on the bottom row the left edge is red
  // and the right edge, from the transparent pixel, is background.
  EXPECT_EQ(pixel(cell.paint(), 0, 127), (Rgb{255, 0, 0}));
  EXPECT_EQ(pixel(cell.paint(), 112, 127), white);
  EXPECT_EQ(pixel(target.paint(), 0, 245), (Rgb{255, 0, 0}));
  EXPECT_EQ(pixel(target.paint(), 229, 245), button_face);
}

TEST_F(PictureBoxTest, EveryStillFormatFillsTheWholeBox) {
  const std::vector<std::uint8_t> rgb = [] {
    std::vector<std::uint8_t> pixels;
    for (int i = 0; i < 32 * 32; ++i) pixels.insert(pixels.end(), {200, 60, 30});
    return pixels;
  }();
  ByteData cursor = image_file(folder, 32, 32, rgb, "ico");
  // In an ICO header, bytes 2 and 3 hold the type, 1 for an icon and 2 for a cursor.
  cursor[2] = 2;  // a cursor is an icon with another type word

  struct Case {
    std::string name;
    ByteData picture;
    int tolerance;
  };
  // JPEG compression loses a little, so its colours may be up to 4 off; the other formats must
  // match exactly.
  const Case cases[] = {
      {"bmp", image_file(folder, 32, 32, rgb, "bmp"), 0},
      {"jpeg", image_file(folder, 32, 32, rgb, "jpg"), 4},
      {"png", image_file(folder, 32, 32, rgb, "png"), 0},
      {"icon", image_file(folder, 32, 32, rgb, "ico"), 0},
      {"cursor", cursor, 0},
      {"pcx", image_file(folder, 32, 32, rgb, "pcx"), 0},
  };
  for (const Case& c : cases) {
    for (PictureBox* box : {&cell, &target}) {
      box->set_picture(ByteData(c.picture));
      const Surface& shown = box->paint();
      const std::pair<int, int> spots[] = {
          {0, 0}, {shown.width - 1, shown.height - 1}, {shown.width / 2, shown.height / 2}};
      for (const auto& [x, y] : spots) {
        const Rgb p = pixel(shown, x, y);
        EXPECT_NEAR(p.red, 200, c.tolerance) << c.name << " at " << x << "," << y;
        EXPECT_NEAR(p.green, 60, c.tolerance) << c.name << " at " << x << "," << y;
        EXPECT_NEAR(p.blue, 30, c.tolerance) << c.name << " at " << x << "," << y;
      }
    }
  }
}

TEST_F(PictureBoxTest, GifPlaysFromItsFirstPaintForEver) {
  constexpr Rgb red{255, 0, 0};
  constexpr Rgb blue{0, 0, 255};
  struct Case {
    int delay;
    int milliseconds;
  };
  // A GIF delay counts hundredths of a second: 10 gives 100 ms a frame, and a delay of 0 is
  // expected to play at 50 ms a frame.
  for (const Case& c : {Case{0, 50}, Case{10, 100}}) {
    cell.set_picture(red_blue_gif(folder, c.delay));
    count_changes(cell);
    EXPECT_TRUE(only(cell.paint(), red)) << "delay " << c.delay;
    // One millisecond short of the delay, no change yet; the next millisecond switches to blue.
    clock.advance(c.milliseconds - 1);
    EXPECT_EQ(changes, 0) << "delay " << c.delay;
    clock.advance(1);
    EXPECT_TRUE(only(cell.paint(), blue)) << "delay " << c.delay;
    clock.advance(c.milliseconds);
    EXPECT_TRUE(only(cell.paint(), red)) << "delay " << c.delay;
    clock.advance(10 * c.milliseconds);
    // One change to blue, one back to red, then ten more over ten frame times: 12, although the
    // file asks for a single loop.
    EXPECT_EQ(changes, 12) << "delay " << c.delay;
    // The callback is cleared so that the next case's set_picture is not counted.
    cell.on_change(nullptr);
    changes = 0;
  }
}

// A square GIF in a taller cell: whole, it leaves background above and
// below; the same bytes are prepared again and play on from the frame shown.
TEST_F(PictureBoxTest, ANewFitPreparesThePictureAgainAndAGifPlaysOn) {
  constexpr Rgb blue{0, 0, 255};
  cell.set_picture(red_blue_gif(folder, 10));
  // The address of the held bytes, to check later that changing the fit keeps the very same bytes
  // object.
  const core::ByteData* held = &cell.picture().bytes();
  cell.paint();
  // 100 ms into the first paint, the second, blue frame is showing.
  clock.advance(100);
  cell.set_fit(picture::Fit::whole);
  const Surface& whole = cell.paint();
  // Rows near the top and bottom stay white, because the square picture is as wide as the cell but
  // shorter than it.
  EXPECT_EQ(pixel(whole, 56, 2), white);
  EXPECT_EQ(pixel(whole, 56, cell_inner_height - 3), white);
  EXPECT_EQ(pixel(whole, 56, cell_inner_height / 2), blue) << "still the second frame";
  EXPECT_EQ(pixel(whole, 0, cell_inner_height / 2), blue) << "as wide as the cell";
  cell.set_fit(picture::Fit::stretch);
  EXPECT_TRUE(only(cell.paint(), blue));
  EXPECT_EQ(&cell.picture().bytes(), held);
}

TEST_F(PictureBoxTest, HiddenBoxGoesOnPlaying) {
  target.set_picture(red_blue_gif(folder, 10));
  target.show();
  target.paint();
  target.hide();
  // Counting starts only after hide, so the one change comes from the clock alone.
  count_changes(target);
  clock.advance(100);
  EXPECT_EQ(changes, 1);
  EXPECT_TRUE(only(target.paint(), (Rgb{0, 0, 255})));
}

TEST_F(PictureBoxTest, NewPictureStopsTheAnimation) {
  cell.set_picture(red_blue_gif(folder, 10));
  cell.paint();
  count_changes(cell);
  // The only change is this set_picture: the GIF's animation ends with it, and the clock's second
  // brings nothing more.
  cell.set_picture(bytes("not a picture"));
  clock.advance(1000);
  EXPECT_EQ(changes, 1);
  EXPECT_TRUE(only(cell.paint(), white));

  // A box that goes while it plays takes its frames with it, and once
  // nothing plays no more wake-up calls are asked for.
  auto short_lived = std::make_unique<PictureBox>(10, 10, white, true);
  short_lived->set_picture(red_blue_gif(folder, 10));
  short_lived->paint();
  // Pending while the GIF plays; once the box is destroyed and time goes by, no further wake-up is
  // requested.
  EXPECT_TRUE(clock.wake_up_pending());
  short_lived.reset();
  clock.advance(1000);
  EXPECT_FALSE(clock.wake_up_pending());
}

TEST_F(PictureBoxTest, ANewSizeKeepsTheBytesAndShowsThePictureAsPreparedUntilPreparedAgain) {
  constexpr Rgb red{255, 0, 0};
  constexpr Rgb blue{0, 0, 255};
  cell.set_picture(red_blue_gif(folder, 10));
  const core::SharedBytes held = cell.picture();
  cell.paint();
  // Blue shows from 100 to 200 ms.
  clock.advance(150);  // into the blue frame, due to give way at 200

  // A new size leaves the old preparation in place: paint gives the old width and the frame that
  // was showing, until set_picture receives a picture prepared for 200 by 250.
  cell.set_inner_size(200, 250);
  EXPECT_TRUE(cell.prepared_for_another_size());
  EXPECT_EQ(cell.paint().width, cell_inner_width) << "the picture as it was, to be stretched";
  EXPECT_TRUE(only(cell.paint(), blue));

  // A picture prepared from the same SharedBytes keeps the animation's place; at 200 ms the first
  // frame comes back.
  cell.set_picture(
      picture::prepare_picture(cell.picture(), 200, 250, white, picture::Resampling::smooth));
  EXPECT_FALSE(cell.prepared_for_another_size());
  EXPECT_EQ(&cell.picture().bytes(), &held.bytes()) << "the very bytes, not a copy";
  EXPECT_EQ(cell.paint().width, 200);
  EXPECT_TRUE(only(cell.paint(), blue)) << "the animation goes on where it stood";
  clock.advance(50);
  EXPECT_TRUE(only(cell.paint(), red));

  // Equal bytes read anew are another picture: it starts from its first frame.
  cell.set_picture(core::SharedBytes(ByteData(held.bytes())));
  clock.advance(50);
  EXPECT_TRUE(only(cell.paint(), red));

  // An empty box, or bytes that are no picture, show the background at the
  // new size at once.
  for (const ByteData& data : {ByteData{}, bytes("not a picture")}) {
    target.set_picture(core::SharedBytes(ByteData(data)));
    target.set_inner_size(300, 320);
    EXPECT_FALSE(target.prepared_for_another_size());
    EXPECT_EQ(target.paint().width, 300);
    EXPECT_EQ(target.paint().height, 320);
    EXPECT_TRUE(only(target.paint(), button_face));
    EXPECT_EQ(target.picture().bytes(), data);
    // The target's size is set back so that the next entry's new size is again a change.
    target.set_inner_size(target_inner_width, target_inner_height);
  }
}

}  // namespace
}  // namespace quemira::controls
