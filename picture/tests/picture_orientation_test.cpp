#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "picture/decode/tests/exif_writer.h"
#include "picture/decode/tests/imagemagick.h"
#include "picture/orientation.h"
#include "picture/tests/first_shown.h"

namespace quemira::picture {
namespace {

namespace im = decode::imagemagick;
using namespace decode::exif_writer;
using core::ByteData;

const std::map<char, Rgb> colours = {
    {'R', {255, 0, 0}},   {'G', {0, 255, 0}},   {'B', {0, 0, 255}},
    {'C', {0, 255, 255}}, {'M', {255, 0, 255}}, {'Y', {255, 255, 0}},
};

// Blocks of 16x16 pixels, one a letter, rows given top to bottom. Blocks that
// size sit on whole JPEG blocks, so even JPEG keeps their centres nearly exact.
constexpr int block = 16;

ByteData picture_data(const std::vector<std::uint8_t>& bytes) {
  return ByteData(bytes.begin(), bytes.end());
}

std::vector<std::uint8_t> blocks_file(const im::Folder& folder,
                                      const std::vector<std::string>& rows,
                                      const std::string& format) {
  const int width = static_cast<int>(rows[0].size()) * block;
  const int height = static_cast<int>(rows.size()) * block;
  std::vector<std::uint8_t> rgb;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const Rgb c = colours.at(rows[y / block][x / block]);
      rgb.insert(rgb.end(), {c.red, c.green, c.blue});
    }
  }
  im::write_bytes(folder / "pixels", rgb);
  EXPECT_TRUE(im::convert({"-size", std::to_string(width) + "x" + std::to_string(height), "-depth",
                           "8", "rgb:" + folder / "pixels", "-quality", "100", "-sampling-factor",
                           "1x1", format + ":" + folder / "blocks"}));
  return im::read_bytes(folder / "blocks");
}

// The letter whose colour is at the centre of each block of a box that shows
// the blocks at half size, or '?' for a colour that is none of them.
std::vector<std::string> shown_blocks(const Surface& shown, int tolerance) {
  constexpr int half_block = block / 2;
  std::vector<std::string> rows;
  for (int y = half_block / 2; y < shown.height; y += half_block) {
    std::string row;
    for (int x = half_block / 2; x < shown.width; x += half_block) {
      const std::size_t i = (static_cast<std::size_t>(y) * shown.width + x) * 3;
      char letter = '?';
      for (const auto& [name, c] : colours) {
        if (std::abs(shown.rgb[i] - c.red) <= tolerance &&
            std::abs(shown.rgb[i + 1] - c.green) <= tolerance &&
            std::abs(shown.rgb[i + 2] - c.blue) <= tolerance)
          letter = name;
      }
      row += letter;
    }
    rows.push_back(row);
  }
  return rows;
}

class PictureOrientationTest : public testing::Test {
 protected:
  // Stored three blocks wide and two high: every turn and mirror of it
  // differs from every other.
  const std::vector<std::string> stored{"RGB", "CMY"};
  im::Folder folder;
  const std::vector<std::uint8_t> png = blocks_file(folder, stored, "png");
  const std::vector<std::uint8_t> jpeg = blocks_file(folder, stored, "jpg");
};

TEST_F(PictureOrientationTest, EveryOrientationShowsUprightAndFillsTheTurnedBox) {
  struct Case {
    std::uint16_t orientation;
    std::vector<std::string> upright;
  };
  const Case cases[] = {
      {1, {"RGB", "CMY"}},     {2, {"BGR", "YMC"}},     {3, {"YMC", "BGR"}},
      {4, {"CMY", "RGB"}},     {5, {"RC", "GM", "BY"}}, {6, {"CR", "MG", "YB"}},
      {7, {"YB", "MG", "CR"}}, {8, {"BY", "GM", "RC"}},
  };
  for (const Case& c : cases) {
    // The box has the upright shape at half size, so a picture left on its
    // side would show squeezed blocks in the wrong places.
    const int width = static_cast<int>(c.upright[0].size()) * block / 2;
    const int height = static_cast<int>(c.upright.size()) * block / 2;
    const Surface png_shown = first_shown(
        picture_data(with_chunk(
            png, png_chunk("eXIf", tiff_with_orientation(ByteOrder::little, c.orientation)))),
        width, height, white);
    EXPECT_EQ(shown_blocks(png_shown, 0), c.upright) << "PNG, orientation " << c.orientation;

    const Surface jpeg_shown =
        first_shown(picture_data(with_segment(
                        jpeg, exif_segment(tiff_with_orientation(ByteOrder::big, c.orientation)))),
                    width, height, white);
    EXPECT_EQ(shown_blocks(jpeg_shown, 8), c.upright) << "JPEG, orientation " << c.orientation;
  }
}

TEST_F(PictureOrientationTest, BrokenExifShowsThePictureAsStored) {
  std::vector<std::uint8_t> damaged_crc =
      png_chunk("eXIf", tiff_with_orientation(ByteOrder::little, 6));
  damaged_crc.back() ^= 1;
  const std::vector<std::uint8_t> directory_outside =
      tiff(ByteOrder::big, {{orientation_tag, short_type, 1, 6}}, 4000);
  std::vector<std::uint8_t> truncated = tiff_with_orientation(ByteOrder::little, 8);
  truncated.resize(20);

  const ByteData pictures[] = {
      picture_data(with_chunk(png, damaged_crc)),
      picture_data(with_chunk(png, png_chunk("eXIf", directory_outside))),
      picture_data(with_segment(jpeg, exif_segment(truncated))),
      picture_data(with_segment(jpeg, exif_segment(directory_outside))),
  };
  for (const ByteData& picture : pictures) {
    EXPECT_EQ(shown_blocks(first_shown(picture, 3 * block / 2, 2 * block / 2, white), 8), stored);
  }
}

}  // namespace
}  // namespace quemira::picture
