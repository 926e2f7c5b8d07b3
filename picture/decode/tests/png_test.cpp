#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include "picture/decode/tests/decoded.h"
#include "picture/decode/tests/imagemagick.h"

namespace quemira::picture::decode {
namespace {

namespace im = imagemagick;

struct Fixture {
  const char* what;
  std::vector<std::string> convert_arguments;
  const char* format;
};

// ImageMagick cuts 16-bit samples to 8 bits by truncation, libpng rounds;
// the expected pixels are ImageMagick's 16-bit decoding, rounded. Samples
// of 8 bits come through unchanged.
std::optional<Bitmap> rounded_to_8_bits(const std::string& path) {
  auto bitmap = im::rgba(path);
  const auto wide = im::run("convert", {path, "-depth", "16", "-endian", "LSB", "rgba:-"});
  if (!bitmap || !wide || wide->size() != 2 * bitmap->rgba.size()) return std::nullopt;
  for (std::size_t i = 0; i < bitmap->rgba.size(); ++i) {
    const unsigned sample = static_cast<std::uint8_t>((*wide)[2 * i]) |
                            static_cast<std::uint8_t>((*wide)[2 * i + 1]) << 8;
    bitmap->rgba[i] = static_cast<std::uint8_t>((2 * sample + 257) / 514);
  }
  return bitmap;
}

// Gradients touch most levels a channel can have, so a wrong scale from 16
// to 8 bits, a gamma step or premultiplied alpha shows in some pixel.
TEST(DecodePng, MatchesImageMagickPixelForPixel) {
  const std::vector<Fixture> fixtures = {
      {"colour with alpha",
       {"-size", "13x300", "gradient:rgba(255,0,0,1)-rgba(0,0,255,0.1)"},
       "PNG32"},
      {"fully transparent background",
       {"-size", "6x6", "xc:rgba(20,200,40,0)", "-fill", "rgba(200,10,10,0.6)", "-draw",
        "rectangle 2,2 5,5"},
       "PNG32"},
      {"greyscale",
       {"-size", "9x300", "gradient:white-black", "-type", "Grayscale", "-depth", "8"},
       "PNG"},
      {"greyscale with alpha",
       {"-size", "9x300", "gradient:rgba(0,0,0,1)-rgba(255,255,255,0.2)", "-type",
        "GrayscaleAlpha"},
       "PNG"},
      {"palette with a transparent entry",
       {"-size", "8x8", "xc:none", "-fill", "red", "-draw", "rectangle 0,0 3,7", "-fill",
        "rgb(10,20,30)", "-draw", "point 6,6"},
       "PNG8"},
      {"16 bits per channel",
       {"-size", "5x400", "gradient:rgb(255,128,0)-rgb(0,64,255)", "-depth", "16"},
       "PNG48"},
      {"16 bits with no gamma chunk",
       {"-size", "5x400", "gradient:rgb(255,128,0)-rgb(0,64,255)", "-depth", "16", "-define",
        "png:exclude-chunks=gAMA,cHRM,sRGB"},
       "PNG48"},
      {"16 bits with alpha",
       {"-size", "5x400", "gradient:rgba(255,128,0,1)-rgba(0,64,255,0.3)", "-depth", "16"},
       "PNG64"},
      {"interlaced",
       {"-size", "13x30", "gradient:rgba(255,0,0,1)-rgba(0,0,255,0.1)", "-interlace", "PNG"},
       "PNG32"},
  };
  im::Folder folder;
  for (const auto& fixture : fixtures) {
    SCOPED_TRACE(fixture.what);
    const std::string path = folder / "fixture.png";
    auto arguments = fixture.convert_arguments;
    arguments.push_back(std::string(fixture.format) + ":" + path);
    ASSERT_TRUE(im::convert(arguments));
    EXPECT_TRUE(im::same_pixels(streamed_png(im::read_bytes(path)), rounded_to_8_bits(path)));
  }
}

// The file with a gAMA chunk of this value (in 1/100000) right after IHDR.
std::vector<std::uint8_t> with_gamma(std::vector<std::uint8_t> png, std::uint32_t gamma) {
  std::vector<std::uint8_t> chunk{0, 0, 0, 4, 'g', 'A', 'M', 'A'};
  for (int shift = 24; shift >= 0; shift -= 8)
    chunk.push_back(static_cast<std::uint8_t>(gamma >> shift));
  const auto crc = static_cast<std::uint32_t>(crc32(0, chunk.data() + 4, 8));
  for (int shift = 24; shift >= 0; shift -= 8)
    chunk.push_back(static_cast<std::uint8_t>(crc >> shift));
  png.insert(png.begin() + 8 + 25, chunk.begin(), chunk.end());
  return png;
}

// What libpng's simplified interface reads from the file as 8-bit RGBA, 16-bit
// files taken as sRGB when they say nothing of their gamma.
std::optional<Bitmap> simplified_read(const std::vector<std::uint8_t>& png) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, png.data(), png.size())) return std::nullopt;
  image.format = PNG_FORMAT_RGBA;
  image.flags |= PNG_IMAGE_FLAG_16BIT_sRGB;
  Bitmap bitmap{static_cast<int>(image.width), static_cast<int>(image.height), {}};
  bitmap.rgba.resize(std::size_t{4} * image.width * image.height);
  if (!png_image_finish_read(&image, nullptr, bitmap.rgba.data(), 0, nullptr)) {
    png_image_free(&image);
    return std::nullopt;
  }
  return bitmap;
}

// Row by row, every kind of PNG reads exactly as the simplified interface
// reads it, gamma chunks and 16-bit samples included.
TEST(DecodePng, ReadsAsLibpngsSimplifiedInterfaceDoes) {
  const std::vector<std::vector<std::string>> kinds = {
      {"-size", "7x300", "gradient:rgba(255,0,0,1)-rgba(0,0,255,0.1)", "PNG32:"},
      {"-size", "7x300", "gradient:rgb(255,128,0)-rgb(0,64,255)", "PNG24:"},
      {"-size", "7x300", "gradient:white-black", "-type", "Grayscale", "-depth", "8", "PNG:"},
      {"-size", "7x300", "gradient:rgba(0,0,0,1)-rgba(255,255,255,0.2)", "-type", "GrayscaleAlpha",
       "PNG:"},
      {"-size", "7x300", "gradient:rgb(255,128,0)-rgb(0,64,255)", "-depth", "16", "PNG48:"},
      {"-size", "7x300", "gradient:rgba(255,128,0,1)-rgba(0,64,255,0.3)", "-depth", "16", "PNG64:"},
      {"-size", "8x8", "xc:none", "-fill", "rgba(200,10,10,0.6)", "-draw", "rectangle 0,0 3,7",
       "PNG8:"},
  };
  im::Folder folder;
  for (const auto& kind : kinds) {
    std::vector<std::string> arguments(kind.begin(), kind.end() - 1);
    arguments.insert(arguments.end(), {"-define", "png:exclude-chunks=gAMA,cHRM,sRGB,bKGD"});
    arguments.push_back(kind.back() + folder / "plain.png");
    ASSERT_TRUE(im::convert(arguments));
    const auto plain = im::read_bytes(folder / "plain.png");
    for (const std::uint32_t gamma : {0u, 45455u, 100000u, 80000u, 220000u}) {
      SCOPED_TRACE(kind.back() + " gamma " + std::to_string(gamma));
      const auto png = gamma ? with_gamma(plain, gamma) : plain;
      const auto expected = simplified_read(png);
      ASSERT_TRUE(expected);
      EXPECT_TRUE(im::same_pixels(decoded_png(png), expected));
    }
  }
}

// Damage anywhere gives no image or a whole one, never a crash, and libpng's
// complaints stay inside the decoder.
TEST(DecodePng, SurvivesEveryCutAndEveryFlippedByteSilently) {
  im::Folder folder;
  const std::string path = folder / "small.png";
  ASSERT_TRUE(im::convert({"-size", "7x5", "gradient:red-rgba(0,0,255,0.5)", "PNG32:" + path}));
  const auto bytes = im::read_bytes(path);
  const auto whole = decoded_png(bytes);
  ASSERT_TRUE(whole);

  testing::internal::CaptureStderr();
  for (std::size_t size = 0; size < bytes.size(); ++size) {
    const auto cut = decoded_png(Bytes(bytes).first(size));
    if (cut) {
      EXPECT_EQ(cut->rgba, whole->rgba) << "cut to " << size << " bytes";
    }
  }
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    auto damaged = bytes;
    damaged[i] ^= 0xFF;
    // A CRC guards every byte that shapes the pixels, so damage the decoder
    // lets through changes none of them.
    const auto result = decoded_png(damaged);
    if (result) {
      EXPECT_EQ(result->rgba, whole->rgba) << "byte " << i << " flipped";
    }
  }
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

}  // namespace
}  // namespace quemira::picture::decode
