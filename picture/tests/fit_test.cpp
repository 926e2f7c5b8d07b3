/*
 * Tests fitting a picture into a box. The first test checks placement() against a table of picture
 * and box sizes. The second builds small BMP and GIF files, prepares them fitted whole, and
 * compares every box pixel. Outside the placement each pixel must be the background colour.
 * Inside, it must match the picture prepared at the placement's own size.
 */
#include "picture/fit.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "picture/decode/tests/byte_writer.h"
#include "picture/decode/tests/hand_made_gif.h"
#include "picture/tests/first_shown.h"

namespace quemira::picture {
namespace {

TEST(Placement, LargestCentredRectangleOfThePicturesProportions) {
  struct Case {
    std::int64_t picture_width, picture_height;
    int box_width, box_height;
    Fit fit;
    Placement expected;
  };
  // A tall picture: 60 x 128 / 240 = 32 columns, leaving 81 columns, 40 on the left and 41 on the
  // right.
  const Case cases[] = {
      {240, 60, 113, 128, Fit::stretch, {0, 0, 113, 128}},
      // 60 x 113 / 240 = 28.25 rows, 50 rows of background above, 50 below.
      {240, 60, 113, 128, Fit::whole, {0, 50, 113, 28}},
      // 15 rows left over: 7 above, the odd one below.
      {130, 130, 113, 128, Fit::whole, {0, 7, 113, 113}},
      {60, 240, 113, 128, Fit::whole, {40, 0, 32, 128}},
      {226, 256, 113, 128, Fit::whole, {0, 0, 113, 128}},
      {1, 1, 230, 246, Fit::whole, {0, 8, 230, 230}},
      // A sliver never vanishes.
      {100000, 1, 113, 128, Fit::whole, {0, 63, 113, 1}},
      {0, 10, 113, 128, Fit::whole, {0, 0, 113, 128}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(placement(c.picture_width, c.picture_height, c.box_width, c.box_height, c.fit),
              c.expected)
        << c.picture_width << " x " << c.picture_height << " in " << c.box_width << " x "
        << c.box_height;
}

// An opaque 24-bit BMP whose every pixel differs from its neighbours, so a
// stretch that samples elsewhere shows.
core::ByteData bmp(int width, int height) {
  // BMP rows are padded to a multiple of four bytes: width 10 needs 30 bytes, rounded up to 32.
  const int row_bytes = (width * 3 + 3) / 4 * 4;
  decode::ByteWriter file;
  // File header: signature, file size left at 0, reserved words, then pixel data at offset 54,
  // after the 14-byte file header and 40-byte info header.
  file.u8('B').u8('M').u32(0).u32(0).u32(54);
  // Info header: a positive height, so rows are stored bottom-up, one plane, 24 bits a pixel, no
  // compression.
  file.u32(40).u32(width).u32(height).u16(1).u16(24).u32(0);
  file.u32(0).u32(0).u32(0).u32(0).u32(0);
  // Rows are written last first to match the bottom-up order, so picture row y gets green y*40;
  // bytes go blue, green, red.
  for (int y = height - 1; y >= 0; --y) {
    for (int x = 0; x < width; ++x)
      file.u8(static_cast<std::uint8_t>(x * 7)).u8(static_cast<std::uint8_t>(y * 40)).u8(200);
    for (int pad = width * 3; pad < row_bytes; ++pad) file.u8(0);
  }
  const std::vector<std::uint8_t> bytes = file.result();
  return core::ByteData(bytes.begin(), bytes.end());
}

core::ByteData gif(int width, int height) {
  const std::vector<decode::GifColour> palette = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {9, 9, 9}};
  // Indices cycle 0, 1, 2 over the whole buffer, so the fourth palette colour never appears.
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height);
  for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint8_t>(i % 3);
  const std::vector<std::uint8_t> bytes =
      decode::HandMadeGif(width, height, palette).image(0, 0, width, height, pixels).trailer();
  return core::ByteData(bytes.begin(), bytes.end());
}

// Fitted whole, a box shows the background around exactly what a box of the
// placement's size shows stretched: the stretch itself is the same.
TEST(FitWhole, BackgroundAroundTheSameStretchInStillsAndGifs) {
  struct Case {
    const char* what;
    core::ByteData bytes;
    int box_width, box_height;
    Rgb background;
  };
  const Case cases[] = {
      {"wide BMP in a cell", bmp(48, 12), 113, 128, white},
      {"tall BMP in the target", bmp(10, 30), 230, 246, button_face},
      {"wide GIF in a cell", gif(40, 10), 113, 128, white},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Surface whole = [&] {
      PreparedPicture prepared = prepare_picture(core::ByteData(c.bytes), c.box_width, c.box_height,
                                                 c.background, Resampling::smooth, Fit::whole);
      // The first shown frame stands for a GIF, as the still does for a BMP.
      return prepared.still ? *prepared.still : prepared.animation->frames.front();
    }();
    ASSERT_EQ(whole.width, c.box_width);
    ASSERT_EQ(whole.height, c.box_height);
    const std::vector<std::uint8_t> header(c.bytes.begin(), c.bytes.begin() + 26);
    const bool is_gif = header[0] == 'G';
    // Sizes are read straight from the headers: a GIF's logical screen at bytes 6 and 8, a BMP's
    // info header at 18 and 22. Only the low byte is read, which holds the whole size of these
    // small pictures.
    const int picture_width = is_gif ? header[6] : header[18];
    const int picture_height = is_gif ? header[8] : header[22];
    const Placement placed =
        placement(picture_width, picture_height, c.box_width, c.box_height, Fit::whole);
    // Every case must leave some background around the picture, so both branches below are
    // exercised.
    ASSERT_TRUE(placed.width < c.box_width || placed.height < c.box_height);
    // The same bytes prepared at the placement's size give the stretch the fitted box must hold
    // inside its placement.
    const Surface part = first_shown(c.bytes, placed.width, placed.height, c.background);
    for (int y = 0; y < c.box_height; ++y) {
      for (int x = 0; x < c.box_width; ++x) {
        const bool inside = x >= placed.left && x < placed.left + placed.width && y >= placed.top &&
                            y < placed.top + placed.height;
        const std::size_t at = (static_cast<std::size_t>(y) * c.box_width + x) * 3;
        const std::size_t from =
            inside ? (static_cast<std::size_t>(y - placed.top) * placed.width + x - placed.left) * 3
                   : 0;
        const Rgb shown{whole.rgb[at], whole.rgb[at + 1], whole.rgb[at + 2]};
        const Rgb expected =
            inside ? Rgb{part.rgb[from], part.rgb[from + 1], part.rgb[from + 2]} : c.background;
        ASSERT_EQ(shown, expected) << "at " << x << ", " << y;
      }
    }
  }
}

}  // namespace
}  // namespace quemira::picture
