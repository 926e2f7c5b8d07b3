/*
 * Checks thumbnail_facts against hand-built PNGs, each either good or broken in one way. It also
 * checks that a PNG made by thumbnail_png reads back with its size and keys, and tries
 * thumbnail_covers on several box sizes for both fits. png_of lays the chunks out directly, so a
 * case can change chunk order, type or length without libpng.
 */
#include "picture/thumbnail.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quemira::picture {
namespace {

// A PNG's chunks after the signature, each given as its type and data; the
// checksums are left zero, as the keys are read without them.
core::ByteData png_of(const std::vector<std::pair<std::string, std::string>>& chunks) {
  // The eight-byte signature that thumbnail_facts compares first; each chunk then follows as
  // length, type, data and checksum.
  core::ByteData png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  for (const auto& [type, data] : chunks) {
    // The data's length as four bytes, most significant first; for example, a 23-byte text gives
    // 00 00 00 17.
    for (int shift = 24; shift >= 0; shift -= 8)
      png.push_back(static_cast<std::uint8_t>(data.size() >> shift));
    png.insert(png.end(), type.begin(), type.end());
    png.insert(png.end(), data.begin(), data.end());
    png.insert(png.end(), 4, 0);
  }
  return png;
}

// Thirteen bytes, the size of an IHDR's data. These strings are given explicit lengths so that the
// zero bytes inside them are kept and do not end the string.
const std::string header_200_by_150{"\0\0\0\xC8\0\0\0\x96\x08\x02\0\0\0", 13};
const std::string uri_text = std::string("Thumb::URI\0file:///p/a.jpg", 26);
const std::string time_text = std::string(
    "Thumb::MTime\0"
    "1700000000",
    23);

TEST(ThumbnailFacts, ReadsTheKeysOrNothing) {
  struct Case {
    const char* what;
    core::ByteData png;
    bool read;
  };
  // An uncompressed iTXt entry of 30 bytes: the key and its zero, a zero compression flag, a
  // method byte, then an empty language tag and an empty translated keyword, each ended by a zero.
  const std::string itxt_uri = std::string("Thumb::URI\0\0\0\0\0file:///p/a.jpg", 30);
  core::ByteData cut =
      png_of({{"IHDR", header_200_by_150}, {"tEXt", uri_text}, {"tEXt", time_text}});
  // Dropping six bytes removes the last chunk's checksum and two of its data bytes. The chunk
  // still claims 23 bytes, but only 17 remain after its 12 framing bytes.
  cut.resize(cut.size() - 6);
  const Case cases[] = {
      {"text chunks",
       png_of({{"IHDR", header_200_by_150}, {"tEXt", uri_text}, {"tEXt", time_text}}), true},
      {"after the pixels, one as iTXt",
       png_of(
           {{"IHDR", header_200_by_150}, {"IDAT", "x"}, {"tEXt", time_text}, {"iTXt", itxt_uri}}),
       true},
      {"no time", png_of({{"IHDR", header_200_by_150}, {"tEXt", uri_text}}), false},
      {"keys after the end",
       png_of({{"IHDR", header_200_by_150}, {"IEND", ""}, {"tEXt", uri_text}, {"tEXt", time_text}}),
       false},
      {"a chunk longer than the file", cut, false},
      {"a zero byte in a text",
       png_of({{"IHDR", header_200_by_150},
               {"tEXt", uri_text + std::string(1, '\0')},
               {"tEXt", time_text}}),
       false},
      {"no header first", png_of({{"tEXt", uri_text}, {"tEXt", time_text}}), false},
      {"no PNG", core::ByteData(64, 'x'), false},
  };
  for (const Case& c : cases) {
    const std::optional<ThumbnailFacts> facts = thumbnail_facts(c.png);
    // ASSERT ends the test at the first case read wrongly, so facts are never checked on a case
    // that should have been refused.
    ASSERT_EQ(facts.has_value(), c.read) << c.what;
    if (!facts) continue;
    EXPECT_EQ(facts->width, 200) << c.what;
    EXPECT_EQ(facts->height, 150) << c.what;
    EXPECT_EQ(facts->uri, "file:///p/a.jpg") << c.what;
    EXPECT_EQ(facts->modification_time, "1700000000") << c.what;
  }
}

TEST(ThumbnailFacts, AThumbnailWrittenGivesItsKeysAndSizeBack) {
  // Three by two pixels need exactly 18 bytes at three per pixel, which thumbnail_png requires.
  Surface surface{3, 2, std::vector<std::uint8_t>(3 * 2 * 3, 90)};
  const std::optional<ThumbnailFacts> facts =
      thumbnail_facts(thumbnail_png(surface, "file:///%E5%9B%BE/a%20b.jpg", 1700000000));
  ASSERT_TRUE(facts);
  EXPECT_EQ(facts->width, 3);
  EXPECT_EQ(facts->height, 2);
  EXPECT_EQ(facts->uri, "file:///%E5%9B%BE/a%20b.jpg");
  EXPECT_EQ(facts->modification_time, "1700000000");
}

// Stretched, the picture takes the whole box; whole, only its placement.
TEST(ThumbnailCovers, WhenItHasThePixelsThePictureTakes) {
  struct Case {
    int width, height, box_width, box_height;
    Fit fit;
    bool covers;
  };
  const Case cases[] = {
      {256, 192, 113, 128, Fit::stretch, true}, {128, 96, 113, 128, Fit::stretch, false},
      {128, 96, 113, 128, Fit::whole, true},    {256, 192, 226, 256, Fit::stretch, false},
      {256, 192, 226, 256, Fit::whole, true},   {256, 192, 400, 300, Fit::whole, false},
      {113, 128, 113, 128, Fit::stretch, true},
  };
  // Each failure message names its case's thumbnail and box sizes.
  for (const Case& c : cases)
    EXPECT_EQ(thumbnail_covers(c.width, c.height, c.box_width, c.box_height, c.fit), c.covers)
        << c.width << "x" << c.height << " in " << c.box_width << "x" << c.box_height;
}

}  // namespace
}  // namespace quemira::picture
