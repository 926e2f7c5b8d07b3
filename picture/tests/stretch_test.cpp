#include "picture/stretch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "picture/tests/reference_stretch.h"

namespace quemira::picture {
namespace {

Bitmap opaque(int width, int height, const std::vector<Rgb>& pixels) {
  Bitmap image{width, height, {}};
  for (const Rgb& p : pixels) image.rgba.insert(image.rgba.end(), {p.red, p.green, p.blue, 255});
  return image;
}

Surface stretched(const Bitmap& image, int width, int height, Resampling resampling,
                  Rgb background = white) {
  Surface surface{width, height, {}};
  stretch(image, background, resampling, surface);
  return surface;
}

Rgb pixel(const Surface& surface, int x, int y) {
  const std::size_t i = (static_cast<std::size_t>(y) * surface.width + x) * 3;
  return {surface.rgb[i], surface.rgb[i + 1], surface.rgb[i + 2]};
}

TEST(Blend, TruncatesTowardsTheBackground) {
  struct Case {
    int value, alpha, background, expected;
  };
  const Case cases[] = {
      {200, 255, 255, 200},  // opaque keeps its colour
      {0, 0, 255, 255},      // transparent takes white
      {0, 0, 240, 240},      // or button face
      {0, 128, 255, 127},    // 127 x 255 / 255
      {100, 128, 240, 169},  // 43280 / 255 = 169.7
      {255, 1, 240, 240},    // 61215 / 255 = 240.05
      {10, 200, 255, 62},    // 16025 / 255 = 62.8
      {255, 254, 0, 254},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(blend(c.value, c.alpha, c.background), c.expected)
        << c.value << " at alpha " << c.alpha << " over " << c.background;
  }
}

TEST(Stretch, BlendsEachPixelBeforeScaling) {
  // Opaque red beside transparent black, squeezed into one pixel over white:
  // blending first averages red with white; scaling first would darken it.
  Bitmap image{2, 1, {255, 0, 0, 255, 0, 0, 0, 0}};
  EXPECT_EQ(pixel(stretched(image, 1, 1, Resampling::smooth), 0, 0), (Rgb{255, 128, 128}));

  // At the image's own size nothing but the blend happens, in either mode.
  Bitmap translucent{1, 1, {100, 10, 250, 128}};
  for (Resampling mode : {Resampling::smooth, Resampling::plain}) {
    EXPECT_EQ(pixel(stretched(translucent, 1, 1, mode, button_face), 0, 0), (Rgb{169, 124, 245}));
  }
}

// A picture of 1000 by 200 fills a cell: left half red, right half blue,
// green 255 in the lower half, so the dividing lines fall mid-cell.
TEST(Stretch, WideImageFillsACell) {
  std::vector<Rgb> pixels;
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 1000; ++x) {
      pixels.push_back({static_cast<std::uint8_t>(x < 500 ? 255 : 0),
                        static_cast<std::uint8_t>(y < 100 ? 0 : 255),
                        static_cast<std::uint8_t>(x < 500 ? 0 : 255)});
    }
  }
  const Bitmap image = opaque(1000, 200, pixels);

  struct Spot {
    Resampling mode;
    int x, y;
    Rgb expected;
  };
  const Spot spots[] = {
      {Resampling::smooth, 0, 0, {255, 0, 0}},
      {Resampling::smooth, 112, 127, {0, 255, 255}},
      // Column 56 covers source columns 495.6 to 504.4: half red, half blue.
      {Resampling::smooth, 56, 0, {128, 0, 128}},
      {Resampling::smooth, 55, 63, {255, 0, 0}},
      {Resampling::smooth, 57, 64, {0, 255, 255}},
      // Plain resampling takes source column x * 1000 / 113: 495, then 504.
      {Resampling::plain, 56, 63, {255, 0, 0}},
      {Resampling::plain, 57, 63, {0, 0, 255}},
      {Resampling::plain, 56, 64, {255, 255, 0}},
      {Resampling::plain, 112, 127, {0, 255, 255}},
  };
  for (const Spot& spot : spots) {
    const Surface surface = stretched(image, 113, 128, spot.mode);
    ASSERT_EQ(surface.rgb.size(), 113u * 128u * 3u);
    EXPECT_EQ(pixel(surface, spot.x, spot.y), spot.expected)
        << (spot.mode == Resampling::smooth ? "smooth" : "plain") << " at " << spot.x << ","
        << spot.y;
  }
}

// Grey ramps along one axis, stretched along the same axis, row and column.
TEST(Stretch, SmallRampsInBothAxes) {
  struct Case {
    std::vector<std::uint8_t> source;
    Resampling mode;
    std::vector<std::uint8_t> expected;
  };
  const Case cases[] = {
      // Enlarged: pixel centres 0.25 source pixels apart from the ends.
      {{0, 255}, Resampling::smooth, {0, 64, 191, 255}},
      {{0, 255}, Resampling::plain, {0, 0, 255, 255}},
      // Shrunk: each pixel averages 1.5 source pixels.
      {{0, 90, 255}, Resampling::smooth, {30, 200}},
      {{0, 90, 255}, Resampling::plain, {0, 90}},
  };
  for (const Case& c : cases) {
    std::vector<Rgb> greys;
    for (std::uint8_t v : c.source) greys.push_back({v, v, v});
    const int from = static_cast<int>(c.source.size());
    const int to = static_cast<int>(c.expected.size());
    const Surface row = stretched(opaque(from, 1, greys), to, 1, c.mode);
    const Surface column = stretched(opaque(1, from, greys), 1, to, c.mode);
    for (int i = 0; i < to; ++i) {
      const Rgb expected{c.expected[i], c.expected[i], c.expected[i]};
      EXPECT_EQ(pixel(row, i, 0), expected) << from << " to " << to << ", pixel " << i;
      EXPECT_EQ(pixel(column, 0, i), expected) << from << " to " << to << ", pixel " << i;
    }
  }
}

// The weights of one destination pixel along an axis, by the textbook
// definitions in floating point: the covered area when shrinking, distance
// between pixel centres when enlarging.
std::vector<double> reference_weights(int source, int destination, int d) {
  std::vector<double> weights(source, 0.0);
  const double scale = static_cast<double>(source) / destination;
  if (source == destination) {
    weights[d] = 1.0;
  } else if (destination < source) {
    const double start = d * scale;
    const double end = (d + 1) * scale;
    for (int s = 0; s < source; ++s) {
      const double overlap = std::min(end, s + 1.0) - std::max(start, static_cast<double>(s));
      if (overlap > 0) weights[s] = overlap / scale;
    }
  } else {
    const double centre = std::clamp((d + 0.5) * scale - 0.5, 0.0, source - 1.0);
    const int left = static_cast<int>(centre);
    const double right = centre - left;
    weights[left] += 1 - right;
    if (right > 0) weights[left + 1] += right;
  }
  return weights;
}

TEST(Stretch, SmoothMatchesFloatingPointReference) {
  struct Size {
    int width, height, to_width, to_height;
  };
  const Size sizes[] = {
      {1000, 200, 113, 128}, {7, 5, 113, 128},    {300, 40, 113, 128},  {113, 128, 113, 128},
      {1, 1, 230, 246},      {3, 3000, 230, 246}, {640, 480, 230, 246}, {231, 247, 230, 246},
  };
  std::mt19937 random(7);
  for (const Size& size : sizes) {
    Bitmap image{size.width, size.height, {}};
    image.rgba.resize(static_cast<std::size_t>(size.width) * size.height * 4);
    for (auto& byte : image.rgba) byte = static_cast<std::uint8_t>(random());
    const Surface surface =
        stretched(image, size.to_width, size.to_height, Resampling::smooth, button_face);

    int worst = 0;
    for (int y = 0; y < size.to_height; ++y) {
      const auto wy = reference_weights(size.height, size.to_height, y);
      for (int x = 0; x < size.to_width; ++x) {
        const auto wx = reference_weights(size.width, size.to_width, x);
        double sums[3] = {0, 0, 0};
        for (int sy = 0; sy < size.height; ++sy) {
          if (wy[sy] == 0) continue;
          for (int sx = 0; sx < size.width; ++sx) {
            if (wx[sx] == 0) continue;
            const std::uint8_t* p = &image.rgba[(std::size_t{0} + sy * size.width + sx) * 4];
            const Rgb over{blend(p[0], p[3], 240), blend(p[1], p[3], 240), blend(p[2], p[3], 240)};
            sums[0] += wy[sy] * wx[sx] * over.red;
            sums[1] += wy[sy] * wx[sx] * over.green;
            sums[2] += wy[sy] * wx[sx] * over.blue;
          }
        }
        const Rgb ours = pixel(surface, x, y);
        const int got[3] = {ours.red, ours.green, ours.blue};
        for (int c = 0; c < 3; ++c) {
          worst = std::max(worst, static_cast<int>(std::abs(got[c] - std::lround(sums[c]))));
        }
      }
    }
    EXPECT_LE(worst, 1) << size.width << "x" << size.height << " to " << size.to_width << "x"
                        << size.to_height;
  }
}

TEST(Stretch, BitmapWhosePixelsDoNotMatchItsSizeIsNotDrawn) {
  Surface surface{2, 2, std::vector<std::uint8_t>(12, 7)};
  stretch(Bitmap{1000, 1000, std::vector<std::uint8_t>(16, 255)}, white, Resampling::smooth,
          surface);
  EXPECT_EQ(surface.rgb, std::vector<std::uint8_t>(12, 7));
}

Bitmap random_picture(int width, int height, std::mt19937& random, bool translucent) {
  Bitmap image{width, height,
               std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 4)};
  for (std::size_t i = 0; i < image.rgba.size(); ++i)
    image.rgba[i] = i % 4 == 3 && !translucent ? 255 : static_cast<std::uint8_t>(random());
  return image;
}

struct Size {
  int width, height, to_width, to_height;
};
// Shrinking, growing, both at once, equal sides, one-pixel sides.
constexpr Size sizes[] = {
    {1000, 200, 113, 128}, {7, 5, 113, 128},    {300, 40, 113, 128},  {113, 128, 113, 128},
    {1, 1, 230, 246},      {3, 3000, 230, 246}, {231, 247, 230, 246}, {500, 1, 3, 7},
};

// Rows handed over in either order, as decoders do, give exactly the
// definition's result, whichever way the rows are summed.
TEST(Stretch, StreamedRowsEqualTheDefinitionExactly) {
  std::mt19937 random(11);
  for (const Size& size : sizes) {
    const Bitmap image = random_picture(size.width, size.height, random, true);
    const std::size_t stride = static_cast<std::size_t>(size.width) * 4;
    for (const Resampling mode : {Resampling::smooth, Resampling::plain}) {
      const auto expected =
          reference::stretch(image, button_face, mode, size.to_width, size.to_height);
      EXPECT_EQ(stretched(image, size.to_width, size.to_height, mode, button_face).rgb, expected);

      Surface surface{size.to_width, size.to_height, {}};
      StretchSink sink(button_face, mode, surface);
      ASSERT_TRUE(sink.begin(size.width, size.height, true));
      for (int y = size.height - 1; y >= 0; --y)
        sink.row(std::span(image.rgba).subspan(static_cast<std::size_t>(y) * stride, stride));
      ASSERT_TRUE(sink.finish());
      EXPECT_EQ(surface.rgb, expected) << size.width << "x" << size.height << " bottom up to "
                                       << size.to_width << "x" << size.to_height;
    }
  }
}

// Rows given as black plus a drawn part, or as runs of black rows, are the
// same rows written out in full.
TEST(Stretch, RowsOnBlackEqualTheRowsInFull) {
  std::mt19937 random(5);
  for (const Size& size : sizes) {
    if (size.width < 3) continue;
    Bitmap image = random_picture(size.width, size.height, random, false);
    const std::size_t stride = static_cast<std::size_t>(size.width) * 4;
    // Every third row black; the others black but for columns 1 to width - 2.
    for (int y = 0; y < size.height; ++y) {
      for (int x = 0; x < size.width; ++x) {
        if (y % 3 == 0 || x == 0 || x == size.width - 1) {
          std::uint8_t* p = &image.rgba[y * stride + x * 4];
          p[0] = p[1] = p[2] = 0;
        }
      }
    }
    for (const Resampling mode : {Resampling::smooth, Resampling::plain}) {
      Surface surface{size.to_width, size.to_height, {}};
      StretchSink sink(white, mode, surface);
      ASSERT_TRUE(sink.begin(size.width, size.height, false));
      for (int y = 0; y < size.height; ++y) {
        if (y % 3 == 0)
          sink.black_rows(1);
        else
          sink.row_on_black(1, std::span(image.rgba).subspan(y * stride + 4, stride - 8));
      }
      ASSERT_TRUE(sink.finish());
      EXPECT_EQ(surface.rgb, reference::stretch(image, white, mode, size.to_width, size.to_height))
          << size.width << "x" << size.height;
    }
  }
  // Thousands of black rows at once.
  Surface surface{113, 128, {}};
  StretchSink sink(white, Resampling::smooth, surface);
  ASSERT_TRUE(sink.begin(8192, 8191, true));
  sink.row_on_black(8000, std::vector<std::uint8_t>(4 * 192, 255));
  sink.black_rows(8190);
  ASSERT_TRUE(sink.finish());
  EXPECT_EQ(pixel(surface, 0, 0), (Rgb{0, 0, 0}));
  // The last cell row averages 64 rows, the bottom one white in the last
  // cell column: 255 x 128 / 8191.
  EXPECT_EQ(pixel(surface, 112, 127), (Rgb{4, 4, 4}));
}

// A picture that does not come whole leaves the surface as it was.
TEST(Stretch, SinkWritesOnlyAWholePicture) {
  const std::vector<std::uint8_t> row(4 * 4, 200);
  const std::vector<std::uint8_t> before(2 * 2 * 3, 7);
  struct Case {
    const char* what;
    void (*feed)(StretchSink&, std::span<const std::uint8_t>);
  };
  const Case cases[] = {
      {"a row short", [](StretchSink& s, std::span<const std::uint8_t> r) { s.row(r); }},
      {"a row too many",
       [](StretchSink& s, std::span<const std::uint8_t> r) { s.row(r), s.row(r), s.row(r); }},
      {"a row of the wrong width",
       [](StretchSink& s, std::span<const std::uint8_t> r) { s.row(r), s.row(r.first(12)); }},
      {"black rows past the end",
       [](StretchSink& s, std::span<const std::uint8_t> r) { s.row(r), s.black_rows(2); }},
      {"a drawn part past the row's end",
       [](StretchSink& s, std::span<const std::uint8_t> r) { s.row(r), s.row_on_black(1, r); }},
  };
  for (const Case& c : cases) {
    Surface surface{2, 2, before};
    StretchSink sink(white, Resampling::smooth, surface);
    ASSERT_TRUE(sink.begin(4, 2, false));
    c.feed(sink, row);
    EXPECT_FALSE(sink.finish()) << c.what;
    EXPECT_EQ(surface.rgb, before) << c.what;
  }
}

// A part anywhere on a larger picture, or partly off it, stretches as the
// whole picture with the background around the part would.
TEST(StretchPart, EqualsTheWholePictureWithBackgroundAround) {
  std::mt19937 random(3);
  struct Case {
    int picture_width, picture_height, left, top, width, height, to_width, to_height;
  };
  const Case cases[] = {
      {640, 480, 100, 50, 37, 29, 113, 128},   // inside, shrinking
      {20, 10, 3, 4, 5, 5, 230, 246},          // inside, growing
      {300, 300, 0, 0, 300, 300, 113, 128},    // the whole picture
      {300, 200, -10, 190, 40, 30, 113, 128},  // off the left and the bottom
      {300, 200, 290, -5, 30, 30, 113, 128},   // off the right and the top
      {300, 200, 400, 10, 5, 5, 113, 128},     // wholly off the picture
      {1000, 2, 999, 1, 1, 1, 7, 3},           // the last pixel alone
  };
  for (const Case& c : cases) {
    const Bitmap part = random_picture(c.width, c.height, random, true);
    Bitmap whole{c.picture_width, c.picture_height, {}};
    for (int y = 0; y < c.picture_height; ++y) {
      for (int x = 0; x < c.picture_width; ++x) {
        const int px = x - c.left, py = y - c.top;
        if (px >= 0 && px < c.width && py >= 0 && py < c.height) {
          const auto* p = &part.rgba[(static_cast<std::size_t>(py) * c.width + px) * 4];
          whole.rgba.insert(whole.rgba.end(), p, p + 4);
        } else {
          whole.rgba.insert(whole.rgba.end(),
                            {button_face.red, button_face.green, button_face.blue, 255});
        }
      }
    }
    for (const Resampling mode : {Resampling::smooth, Resampling::plain}) {
      Surface surface{c.to_width, c.to_height, {}};
      stretch_part(part, c.left, c.top, c.picture_width, c.picture_height, button_face, mode,
                   surface);
      EXPECT_EQ(surface.rgb, reference::stretch(whole, button_face, mode, c.to_width, c.to_height))
          << c.picture_width << "x" << c.picture_height << " part at " << c.left << "," << c.top;
    }
  }
}

// A small frame on the largest GIF screen takes no memory or time of the
// screen's size.
TEST(StretchPart, HugePictureSmallPart) {
  const Bitmap part{2, 1, {255, 0, 0, 255, 0, 0, 255, 255}};
  Surface surface{113, 128, {}};
  stretch_part(part, 0, 0, 65535, 65535, white, Resampling::plain, surface);
  EXPECT_EQ(pixel(surface, 0, 0), (Rgb{255, 0, 0}));
  EXPECT_EQ(pixel(surface, 1, 0), white);
}

}  // namespace
}  // namespace quemira::picture
