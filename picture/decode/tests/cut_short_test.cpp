// Data that end before the picture does, in every part of every still
// format, and small files that claim huge pictures: a box shows nothing of
// them but its background.

#include <gtest/gtest.h>
#include <zlib.h>

#include <optional>
#include <string>
#include <vector>

#include "picture/decode/tests/byte_writer.h"
#include "picture/decode/tests/hand_made_gif.h"
#include "picture/decode/tests/imagemagick.h"
#include "picture/prepared_picture.h"
#include "picture/tests/first_shown.h"

namespace quemira::picture::decode {
namespace {

namespace im = imagemagick;
using Data = std::vector<std::uint8_t>;

// Whether a cell shows anything but its background for these bytes. Every
// fixture here has no white in it.
bool shows(const Data& data) {
  const Surface surface = first_shown(core::ByteData(data.begin(), data.end()), 113, 128, white);
  for (const std::uint8_t channel : surface.rgb)
    if (channel != 255) return true;
  return false;
}

// Why a cell shows nothing for these bytes, or nothing when it shows them.
std::optional<NoImage> no_image(const Data& data) {
  return prepare_picture(core::ByteData(data.begin(), data.end()), 113, 128, white,
                         Resampling::smooth)
      .no_image;
}

Data cut(const Data& data, std::size_t size) { return Data(data.begin(), data.begin() + size); }

std::size_t find(const Data& data, std::initializer_list<std::uint8_t> bytes,
                 std::size_t from = 0) {
  const auto at = std::search(data.begin() + static_cast<std::ptrdiff_t>(from), data.end(),
                              bytes.begin(), bytes.end());
  EXPECT_NE(at, data.end());
  return static_cast<std::size_t>(at - data.begin());
}

std::uint32_t u32_at(const Data& data, std::size_t at) {
  return data[at] | data[at + 1] << 8 | data[at + 2] << 16 | std::uint32_t{data[at + 3]} << 24;
}

std::uint32_t big_endian_at(const Data& data, std::size_t at) {
  return std::uint32_t{data[at]} << 24 | data[at + 1] << 16 | data[at + 2] << 8 | data[at + 3];
}

// A PNG chunk with its length and CRC.
void png_chunk(Data& out, const char* type, const Data& body) {
  for (int shift = 24; shift >= 0; shift -= 8)
    out.push_back(static_cast<std::uint8_t>(body.size() >> shift));
  const std::size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), body.begin(), body.end());
  const auto crc = static_cast<std::uint32_t>(
      crc32(0, out.data() + start, static_cast<uInt>(out.size() - start)));
  for (int shift = 24; shift >= 0; shift -= 8)
    out.push_back(static_cast<std::uint8_t>(crc >> shift));
}

Data png_header(std::uint32_t width, std::uint32_t height) {
  Data png{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  Data ihdr;
  for (const std::uint32_t side : {width, height})
    for (int shift = 24; shift >= 0; shift -= 8)
      ihdr.push_back(static_cast<std::uint8_t>(side >> shift));
  ihdr.insert(ihdr.end(), {8, 2, 0, 0, 0});  // 8-bit RGB, not interlaced
  png_chunk(png, "IHDR", ihdr);
  return png;
}

Data deflated(const Data& raw) {
  uLongf size = compressBound(static_cast<uLong>(raw.size()));
  Data out(size);
  compress2(out.data(), &size, raw.data(), static_cast<uLong>(raw.size()), 9);
  out.resize(size);
  return out;
}

// The PNG with its image data replaced: IDAT chunks well formed, the zlib
// stream inside them cut to `keep` bytes.
Data png_with_image_data_cut(const Data& png, std::size_t keep) {
  const std::size_t idat = find(png, {'I', 'D', 'A', 'T'}) - 4;
  const std::uint32_t length = big_endian_at(png, idat);
  Data out(png.begin(), png.begin() + static_cast<std::ptrdiff_t>(idat));
  png_chunk(out, "IDAT", Data(png.begin() + idat + 8, png.begin() + idat + 8 + keep));
  EXPECT_LT(keep, length);
  png_chunk(out, "IEND", {});
  return out;
}

TEST(CutShort, EveryFormatShowsNothingOfAPictureCutShort) {
  im::Folder folder;
  auto fixture = [&](const std::string& name, std::vector<std::string> arguments,
                     const std::string& format = "") {
    arguments.insert(arguments.begin(), {"-seed", "4", "-size", "40x30", "plasma:red-blue", "-fill",
                                         "navy", "-opaque", "white"});
    arguments.push_back(format + folder / name);
    EXPECT_TRUE(im::convert(arguments));
    const Data data = im::read_bytes(folder / name);
    EXPECT_TRUE(shows(data)) << name << " whole";
    return data;
  };
  const Data bmp = fixture("palette.bmp", {"-type", "Palette", "-compress", "None"});
  const Data rle = fixture("rle.bmp", {"-type", "Palette", "-compress", "RLE"}, "BMP3:");
  const Data ico = fixture("icon.ico", {"-colors", "16", "-resize", "32x32!"});
  const Data pcx = fixture("palette.pcx", {"-type", "Palette"});
  const Data true_pcx = fixture("true.pcx", {"-type", "TrueColor"});
  const Data png = fixture("picture.png", {});
  const Data jpeg = fixture("baseline.jpg", {});
  const Data progressive = fixture("progressive.jpg", {"-interlace", "JPEG"});

  const std::size_t bmp_palette = 14 + u32_at(bmp, 14);
  const std::size_t bmp_pixels = u32_at(bmp, 10);
  const std::size_t icon_dib = u32_at(ico, 6 + 12);
  const std::size_t icon_palette = icon_dib + 40;
  const std::size_t icon_pixels = icon_palette + 16 * 4;
  const std::size_t icon_mask = icon_pixels + 32 * 16;  // 32 rows of 4-bit pixels
  const std::size_t png_data = find(png, {'I', 'D', 'A', 'T'});
  const std::size_t second_scan =
      find(progressive, {0xFF, 0xDA}, find(progressive, {0xFF, 0xDA}) + 2);
  const std::size_t baseline_scan = find(jpeg, {0xFF, 0xDA});

  struct Case {
    const char* what;
    Data data;
  };
  // The PNG whose image data are whole but lacks its end chunk shows
  // nothing either: the end chunk is how a PNG says it is whole.
  // A JPEG of several scans must reach its end marker for the same reason;
  // a single-scan JPEG that lacks only its end marker does show.
  const Case cases[] = {
      {"BMP file header", cut(bmp, 12)},
      {"BMP info header", cut(bmp, 30)},
      {"BMP palette", cut(bmp, bmp_palette + 100)},
      {"BMP pixels", cut(bmp, bmp_pixels + (bmp.size() - bmp_pixels) / 2)},
      {"BMP last pixel row", cut(bmp, bmp.size() - 1)},
      {"BMP run-length codes", cut(rle, u32_at(rle, 10) + (rle.size() - u32_at(rle, 10)) / 2)},
      {"BMP run-length codes before the last row ends", cut(rle, rle.size() - 4)},
      {"icon directory", cut(ico, 10)},
      {"icon image header", cut(ico, icon_dib + 20)},
      {"icon palette", cut(ico, icon_palette + 30)},
      {"icon colour pixels", cut(ico, icon_pixels + 100)},
      {"icon mask", cut(ico, icon_mask + 60)},
      {"PCX header", cut(pcx, 100)},
      {"PCX scan lines", cut(pcx, 128 + (pcx.size() - 769 - 128) / 2)},
      {"PCX palette at the end", cut(pcx, pcx.size() - 100)},
      {"PCX true-colour scan lines", cut(true_pcx, true_pcx.size() - 10)},
      {"PNG header chunk", cut(png, 20)},
      {"PNG image data", cut(png, png_data + 50)},
      {"PNG image data, chunks whole", png_with_image_data_cut(png, 60)},
      {"PNG before the end chunk", cut(png, png.size() - 12)},
      {"JPEG header", cut(jpeg, baseline_scan - 40)},
      {"JPEG scan data", cut(jpeg, baseline_scan + (jpeg.size() - baseline_scan) / 2)},
      {"progressive JPEG between scans", cut(progressive, second_scan)},
      {"progressive JPEG before its end marker", cut(progressive, progressive.size() - 2)},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(shows(c.data)) << c.what;
    EXPECT_EQ(no_image(c.data), NoImage::truncated) << c.what;
  }
  EXPECT_TRUE(shows(cut(jpeg, jpeg.size() - 2))) << "single-scan JPEG without its end marker";
}

// Run-length codes for an 8192 x 8191 picture: a few drawn pixels, then
// either nothing more or the end-of-bitmap code that leaves the rest black.
Data run_length_bomb(bool ends) {
  ByteWriter file;
  file.u8('B').u8('M').u32(0).u32(0).u32(14 + 40 + 8);
  file.u32(40).u32(8192).u32(8191).u16(1).u16(8).u32(1).u32(0).u32(0).u32(0).u32(2).u32(0);
  file.u32(0x000000FF).u32(0x0000FF00);                          // blue, green
  for (int i = 0; i < 240; ++i) file.u8(255).u8(1).u8(0).u8(0);  // runs, then end of line
  if (ends) file.u8(0).u8(1);
  return file.result();
}

// Small files whose headers claim huge pictures cost the box nothing: those
// whose data run out fail where they do.
TEST(CutShort, SmallFilesClaimingHugePictures) {
  im::Folder folder;
  ASSERT_TRUE(im::convert({"-size", "16x16", "xc:navy", folder / "small.jpg"}));
  ASSERT_TRUE(im::convert(
      {"-size", "16x16", "xc:navy", "-interlace", "JPEG", folder / "small-progressive.jpg"}));
  auto huge_jpeg = [](Data jpeg) {
    const std::size_t frame = find(jpeg, {0xFF, 0xC0}) + 5;
    jpeg.at(frame) = jpeg.at(frame + 2) = 0xFF;  // 65500 x 65500
    jpeg.at(frame + 1) = jpeg.at(frame + 3) = 0xDC;
    return jpeg;
  };
  auto huge_progressive = [](Data jpeg) {
    const std::size_t frame = find(jpeg, {0xFF, 0xC2}) + 5;
    jpeg.at(frame) = jpeg.at(frame + 2) = 0xFF;
    jpeg.at(frame + 1) = jpeg.at(frame + 3) = 0xDC;
    return jpeg;
  };
  Data tiny_png = png_header(8192, 8192);
  png_chunk(tiny_png, "IDAT", deflated(Data(8, 0)));
  png_chunk(tiny_png, "IEND", {});

  ByteWriter bmp;
  bmp.u8('B').u8('M').u32(0).u32(0).u32(54);
  bmp.u32(40).u32(30000).u32(2000).u16(1).u16(24).u32(0).u32(0).u32(0).u32(0).u32(0).u32(0);
  bmp.zeros(1000);

  ByteWriter pcx;
  pcx.u8(0x0A).u8(5).u8(1).u8(8).u16(0).u16(0).u16(3999).u16(3999).zeros(4 + 48 + 1);
  pcx.u8(3).u16(4000).zeros(128 - 68);
  for (int i = 0; i < 500; ++i) pcx.u8(0xFF).u8(7);
  ByteWriter icon;
  icon.u16(0).u16(1).u16(1).u8(0).u8(0).u8(0).u8(0).u16(1).u16(24).u32(40 + 1000).u32(22);
  icon.u32(40).u32(8192).u32(16384).u16(1).u16(24).u32(0).zeros(20).zeros(1000);

  // Those within the caps are cut short; the JPEGs claim more blocks than a
  // decoding may walk or hold, and are too large.
  struct Case {
    const char* what;
    Data data;
    bool shows;
    std::optional<NoImage> no_image;
  };
  const Case cases[] = {
      {"PNG of 68 bytes claiming 8192 x 8192", tiny_png, false, NoImage::truncated},
      {"run-length BMP claiming 8192 x 8191, codes running out", run_length_bomb(false), false,
       NoImage::truncated},
      {"run-length BMP claiming 8192 x 8191, the rest left black", run_length_bomb(true), true,
       std::nullopt},
      {"24-bit BMP claiming 30000 x 2000", bmp.result(), false, NoImage::truncated},
      {"PCX claiming 4000 x 4000", pcx.result(), false, NoImage::truncated},
      {"icon image claiming 8192 x 8192", icon.result(), false, NoImage::truncated},
      {"JPEG claiming 65500 x 65500", huge_jpeg(im::read_bytes(folder / "small.jpg")), false,
       NoImage::too_large},
      {"progressive JPEG claiming 65500 x 65500",
       huge_progressive(im::read_bytes(folder / "small-progressive.jpg")), false,
       NoImage::too_large},
  };
  for (const Case& c : cases) {
    EXPECT_LE(c.data.size(), 65536u) << c.what;
    EXPECT_EQ(shows(c.data), c.shows) << c.what;
    EXPECT_EQ(no_image(c.data), c.no_image) << c.what;
  }
}

// A BMP file of an info header and nothing after it.
Data bmp_header(std::int32_t width, std::int32_t height, std::uint16_t bits) {
  ByteWriter bmp;
  bmp.u8('B').u8('M').u32(0).u32(0).u32(54);
  bmp.u32(40).u32(static_cast<std::uint32_t>(width)).u32(static_cast<std::uint32_t>(height));
  bmp.u16(1).u16(bits).u32(0).zeros(20).zeros(1000);
  return bmp.result();
}

// Data that are whole but no picture say why: a size past the cap, values
// the format forbids, or a format or variant that is not read here.
TEST(CutShort, WholeDataThatGiveNoImageSayWhy) {
  Data garbled_png = png_header(4, 4);
  png_chunk(garbled_png, "IDAT", Data(40, 0x5A));
  png_chunk(garbled_png, "IEND", {});
  const std::string text = "These words are not a picture.";

  struct Case {
    const char* what;
    Data data;
    NoImage no_image;
  };
  const Case cases[] = {
      {"BMP claiming 20000 x 20000", bmp_header(20000, 20000, 24), NoImage::too_large},
      {"GIF screen of 65535 x 65535", HandMadeGif(65535, 65535, {{1, 2, 3}, {4, 5, 6}}).trailer(),
       NoImage::too_large},
      {"BMP of width 0", bmp_header(0, 10, 24), NoImage::corrupt},
      {"PNG whose image data are not deflated", garbled_png, NoImage::corrupt},
      {"GIF with a byte that begins no block",
       HandMadeGif(2, 2, {{1, 2, 3}, {4, 5, 6}}).image(0, 0, 1, 1, {1}).byte(0x42).trailer(),
       NoImage::corrupt},
      {"BMP of 2 bits a pixel", bmp_header(10, 10, 2), NoImage::unsupported},
      {"text", Data(text.begin(), text.end()), NoImage::unsupported},
  };
  for (const Case& c : cases) EXPECT_EQ(no_image(c.data), c.no_image) << c.what;
}

}  // namespace
}  // namespace quemira::picture::decode
