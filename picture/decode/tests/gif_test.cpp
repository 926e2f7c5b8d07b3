/*
 * Tests GifReader, which opens GIF data held in memory, hands out frames one at a time through
 * next_frame or skip_frame, reports through failure() why the frames stopped, and can rewind to
 * the first frame. Two tests have ImageMagick write fixtures and compare each frame's placement,
 * delay, disposal and pixels with what `identify` and `convert` report for it. The others build
 * exact files with HandMadeGif to check control values, clipping, the end of the data, refusals at
 * open, and that damaged or cut data never yields a frame off the screen.
 */
#include "picture/decode/gif.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <sstream>

#include "picture/decode/tests/hand_made_gif.h"
#include "picture/decode/tests/imagemagick.h"

namespace quemira::picture::decode {
namespace {

namespace im = imagemagick;

// The reader, or null when the data cannot be opened.
std::unique_ptr<GifReader> opened(Bytes data) {
  auto reader = GifReader::open(data);
  return reader ? std::move(*reader) : nullptr;
}

// Stops at the first empty result, which is either the end or a failure; failure() tells them
// apart, and a later call yields nothing until rewind.
std::vector<GifFrame> all_frames(GifReader& reader) {
  std::vector<GifFrame> frames;
  while (auto frame = reader.next_frame()) frames.push_back(std::move(*frame));
  return frames;
}

// The bitmap spans only the frame's own rectangle, not the whole screen.
Bitmap as_bitmap(const GifFrame& frame) { return {frame.width, frame.height, frame.rgba}; }

// What ImageMagick knows of one frame, its pixels with the colour of fully
// transparent ones cleared, since only their alpha means anything.
struct ExpectedFrame {
  // Filled from identify's %X, %Y and %T, so delay is in ImageMagick's ticks and is compared with
  // delay_centiseconds.
  int left = 0, top = 0, delay = 0;
  Disposal disposal = Disposal::unspecified;
  // Empty when convert cannot decode the frame; same_pixels then reports a failure.
  std::optional<Bitmap> pixels;
};

std::vector<ExpectedFrame> imagemagick_frames(const std::string& path) {
  // Maps ImageMagick's disposal names onto Disposal; an unknown name makes at() throw.
  const std::map<std::string, Disposal> disposals = {{"Undefined", Disposal::unspecified},
                                                     {"None", Disposal::keep},
                                                     {"Background", Disposal::background},
                                                     {"Previous", Disposal::previous}};
  std::vector<ExpectedFrame> frames;
  // One line of four fields per frame; a failing identify gives no lines and so no expected
  // frames.
  std::istringstream lines(im::run("identify", {"-format", "%X %Y %T %D\n", path}).value_or(""));
  std::string disposal;
  // The same ExpectedFrame is reused, each field being overwritten before it is pushed.
  for (ExpectedFrame frame; lines >> frame.left >> frame.top >> frame.delay >> disposal;) {
    frame.disposal = disposals.at(disposal);
    // The index is frames.size() before the push, so "[0]" is the first frame.
    frame.pixels = im::rgba(path + "[" + std::to_string(frames.size()) + "]");
    if (frame.pixels) {
      for (std::size_t i = 0; i < frame.pixels->rgba.size(); i += 4) {
        // The reader gives fully transparent pixels as all zeros, so the colour channels are
        // cleared here to match.
        if (frame.pixels->rgba[i + 3] == 0) std::fill_n(frame.pixels->rgba.begin() + i, 3, 0);
      }
    }
    frames.push_back(frame);
  }
  return frames;
}

void expect_frames_match_imagemagick(const std::string& path) {
  const auto bytes = im::read_bytes(path);
  const auto reader = opened(bytes);
  // ASSERT in a void helper leaves only this helper, not the calling test.
  ASSERT_TRUE(reader);
  const auto frames = all_frames(*reader);
  const auto expected = imagemagick_frames(path);
  // Stops before indexing when the counts differ.
  ASSERT_EQ(frames.size(), expected.size());
  for (std::size_t i = 0; i < frames.size(); ++i) {
    SCOPED_TRACE("frame " + std::to_string(i));
    EXPECT_EQ(frames[i].left, expected[i].left);
    EXPECT_EQ(frames[i].top, expected[i].top);
    EXPECT_EQ(frames[i].delay_centiseconds, expected[i].delay);
    EXPECT_EQ(frames[i].disposal, expected[i].disposal);
    EXPECT_TRUE(im::same_pixels(as_bitmap(frames[i]), expected[i].pixels));
  }
}

TEST(GifReader, AnimationMatchesImageMagickFrameByFrame) {
  im::Folder folder;
  const std::string path = folder / "animation.gif";
  // A full opaque frame, then one with two transparent pixels whose area
  // goes back to the background, then one that restores what it covered.
  ASSERT_TRUE(im::convert({"-dispose", "None",
                           "-delay",   "20",
                           "-size",    "40x30",
                           "xc:blue",  //
                           "-dispose", "Background",
                           "-delay",   "7",
                           "-page",    "+5+4",  //
                           "(",        "-size",
                           "10x8",     "xc:red",
                           "-alpha",   "set",
                           "-fill",    "none",  //
                           "-draw",    "color 1,1 point",
                           "-draw",    "color 2,1 point",
                           ")",  //
                           "-dispose", "Previous",
                           "-delay",   "0",
                           "-page",    "+20+10",  //
                           "(",        "-size",
                           "6x6",      "xc:none",
                           "-fill",    "yellow",
                           "-draw",    "rectangle 0,0 2,5",
                           ")",        "-loop",
                           "0",        path}));
  expect_frames_match_imagemagick(path);
}

TEST(GifReader, InterlacedAndGif87aMatchImageMagick) {
  im::Folder folder;
  ASSERT_TRUE(im::make_test_picture(folder / "source.png"));
  const std::vector<std::vector<std::string>> variants = {
      {"-interlace", "GIF", "GIF:" + folder / "interlaced.gif"},
      {"GIF87:" + folder / "old.gif"},
  };
  for (const auto& options : variants) {
    // The source comes first so that convert reads it before the options and the output.
    std::vector<std::string> arguments{folder / "source.png"};
    arguments.insert(arguments.end(), options.begin(), options.end());
    ASSERT_TRUE(im::convert(arguments));
    const std::string path = options.back().substr(options.back().find(':') + 1);
    SCOPED_TRACE(path);
    expect_frames_match_imagemagick(path);
  }
}

using Colour = GifColour;
constexpr Colour red{255, 0, 0}, green{0, 255, 0}, blue{0, 0, 255}, white{255, 255, 255},
    yellow{255, 255, 0}, cyan{0, 255, 255};

// Flattens pixels into one buffer of four bytes each, in the order given.
std::vector<std::uint8_t> rgba(std::initializer_list<std::array<std::uint8_t, 4>> pixels) {
  std::vector<std::uint8_t> bytes;
  for (const auto& pixel : pixels) bytes.insert(bytes.end(), pixel.begin(), pixel.end());
  return bytes;
}

// A transparent pixel as the reader gives it, colour cleared too.
constexpr std::array<std::uint8_t, 4> clear{0, 0, 0, 0};
std::array<std::uint8_t, 4> opaque(Colour colour) { return {colour[0], colour[1], colour[2], 255}; }

struct Placed {
  int left, top, width, height, delay;
  Disposal disposal;
  std::vector<std::uint8_t> rgba;
};

// ASSERT_TRUE returns here when there is no frame, so the fields are read only from a present one.
void expect_frame(const std::optional<GifFrame>& frame, const Placed& expected) {
  ASSERT_TRUE(frame);
  EXPECT_EQ(frame->left, expected.left);
  EXPECT_EQ(frame->top, expected.top);
  EXPECT_EQ(frame->width, expected.width);
  EXPECT_EQ(frame->height, expected.height);
  EXPECT_EQ(frame->delay_centiseconds, expected.delay);
  EXPECT_EQ(frame->disposal, expected.disposal);
  EXPECT_EQ(frame->rgba, expected.rgba);
}

// One file through every rule of reading frames: graphic control values
// hold until the next extension, other extensions are passed over, frames
// are clipped to the screen, and a rewind starts again from nothing.
TEST(GifReader, ReadsFramesByTheRules) {
  // Screen 4x3 with a four-colour global map. The control before frame two sets delay 10, disposal
  // 2 (background) and transparent index 3, and it still holds for frame three past the comment;
  // control(0, 1) later sets delay 0 and disposal keep.
  const auto bytes = HandMadeGif(4, 3, {red, green, blue, white})
                         .extension(0xFF, "NETSCAPE2.0")
                         .image(0, 0, 2, 1, {0, 3})
                         .control(10, 2, 3)
                         .image(1, 1, 2, 2, {0, 3, 1, 2})
                         .extension(0xFE, "a comment")
                         .image(3, 2, 2, 2, {3, 1, 0, 0})  // only its first pixel shows
                         .extension(0x01, "plain text, not drawn")
                         .control(0, 1)
                         .image(4, 0, 1, 1, {1})                     // wholly off the screen
                         .image(0, 2, 2, 1, {1, 3}, {yellow, cyan})  // 3 lies past its map
                         .trailer();
  const auto reader = opened(bytes);
  ASSERT_TRUE(reader);
  EXPECT_EQ(reader->screen_width(), 4);
  EXPECT_EQ(reader->screen_height(), 3);

  // Kept so the same expectation checks the first frame after rewind.
  const Placed first{0, 0, 2, 1, 0, Disposal::unspecified, rgba({opaque(red), opaque(white)})};
  expect_frame(reader->next_frame(), first);
  // Index 3 is transparent under the control, so the second pixel is clear.
  expect_frame(reader->next_frame(), {1, 1, 2, 2, 10, Disposal::background,
                                      rgba({opaque(red), clear, opaque(green), opaque(blue)})});
  // A 2x2 image at (3,2) on a 4x3 screen keeps only its top-left pixel, index 3, so it is clear.
  expect_frame(reader->next_frame(), {3, 2, 1, 1, 10, Disposal::background, rgba({clear})});
  // A frame wholly off the screen comes back as 0x0 at (0,0) with no pixels, not at (4,0).
  expect_frame(reader->next_frame(), {0, 0, 0, 0, 0, Disposal::keep, {}});
  // The local map {yellow, cyan} applies: index 1 is cyan, and index 3, past its two entries,
  // gives opaque black.
  expect_frame(reader->next_frame(),
               {0, 2, 2, 1, 0, Disposal::keep, rgba({opaque(cyan), opaque({0, 0, 0})})});
  EXPECT_FALSE(reader->next_frame());
  // Reading past the end keeps giving nothing.
  EXPECT_FALSE(reader->next_frame());

  // Reaching the trailer is not a failure.
  EXPECT_FALSE(reader->failure());

  ASSERT_TRUE(reader->rewind());
  // The first frame again has delay 0 and disposal unspecified, so control values from the end of
  // the last pass do not carry over.
  expect_frame(reader->next_frame(), first);
  // Stepping over the pixels keeps everything else.
  expect_frame(reader->skip_frame(), {1, 1, 2, 2, 10, Disposal::background, {}});
  // Frames three, four and five remain after the skipped one.
  EXPECT_EQ(all_frames(*reader).size(), 3u);
}

// The frames end cleanly at the trailer, at a zero byte in place of a block
// and where the data stop between blocks; data that stop inside a block, or
// that are not what a GIF holds, fail, whether read or stepped over, and say
// why.
TEST(GifReader, TellsTheEndOfTheFramesFromDataItCannotRead) {
  const auto one_frame = [] {
    // Builds a fresh builder on each call, so each case appends to its own copy.
    return HandMadeGif(2, 2, {red, green}).control(5, 1).image(0, 0, 1, 1, {1});
  };
  // Drops the last `less` bytes; 0 leaves the data whole.
  const auto cut = [](std::vector<std::uint8_t> bytes, std::size_t less) {
    bytes.erase(bytes.end() - static_cast<std::ptrdiff_t>(less), bytes.end());
    return bytes;
  };
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    std::size_t frames;
    std::optional<NoImage> failure;
  };
  // Each case yields exactly one frame. Cuts of 3 and 4 take off the end of the image data or the
  // comment's text and terminator, and a frame of 65535x65535 on a 2x2 screen is refused as
  // too_large rather than clipped.
  const Case cases[] = {
      {"the trailer", one_frame().trailer(), 1, std::nullopt},
      {"a zero byte in place of a block", one_frame().byte(0).image(0, 0, 1, 1, {0}).trailer(), 1,
       std::nullopt},
      {"the data end after a frame", one_frame().bytes(), 1, std::nullopt},
      {"the data end inside an image's data",
       cut(one_frame().image(0, 0, 2, 2, {0, 1, 0, 1}).bytes(), 3), 1, NoImage::truncated},
      {"the data end inside an image descriptor", cut(one_frame().byte(0x2C).bytes(), 0), 1,
       NoImage::truncated},
      {"the data end inside an extension", cut(one_frame().extension(0xFE, "a comment").bytes(), 4),
       1, NoImage::truncated},
      {"a byte that begins no block", one_frame().byte(0x42).trailer(), 1, NoImage::corrupt},
      {"a frame with neither colour map",
       HandMadeGif(2, 2).image(0, 0, 1, 1, {1}, {red, green}).image(0, 0, 1, 1, {1}).trailer(), 1,
       NoImage::corrupt},
      {"a frame too big to hold", one_frame().image(0, 0, 65535, 65535, {}).trailer(), 1,
       NoImage::too_large},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto reader = opened(c.bytes);
    ASSERT_TRUE(reader);
    // Reading and skipping must stop after the same number of frames with the same failure.
    EXPECT_EQ(all_frames(*reader).size(), c.frames);
    EXPECT_EQ(reader->failure(), c.failure);
    EXPECT_FALSE(reader->next_frame());
    // Rewind must still succeed after a failure.
    ASSERT_TRUE(reader->rewind());
    std::size_t skipped = 0;
    while (reader->skip_frame()) ++skipped;
    EXPECT_EQ(skipped, c.frames);
    EXPECT_EQ(reader->failure(), c.failure);
  }
}

// These faults are found by open itself, which then gives no reader but a reason().
TEST(GifReader, RefusesScreensItCannotHold) {
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    NoImage reason;
  };
  const Case cases[] = {
      {"empty", {}, NoImage::truncated},
      {"header alone", {'G', 'I', 'F', '8', '9', 'a'}, NoImage::truncated},
      {"no width", HandMadeGif(0, 5, {red, green}).trailer(), NoImage::corrupt},
      {"past the pixel cap", HandMadeGif(65535, 65535, {red, green}).trailer(), NoImage::too_large},
  };
  for (const Case& c : cases) {
    const auto reader = GifReader::open(c.bytes);
    ASSERT_FALSE(reader) << c.what;
    EXPECT_EQ(reader.reason(), c.reason) << c.what;
  }
}

// Damage anywhere ends the frames early or changes pixels, but every frame
// handed out still lies on the screen with a buffer of its size.
TEST(GifReader, SurvivesEveryCutAndEveryFlippedByte) {
  // Two frames, the second with its own colour map, so damage can reach both maps, the control and
  // an extension.
  const auto bytes = HandMadeGif(4, 3, {red, green, blue, white})
                         .control(10, 2, 3)
                         .image(1, 1, 3, 2, {0, 3, 1, 2, 2, 1})
                         .extension(0xFE, "note")
                         .image(0, 0, 4, 3, {0, 1, 2, 3, 3, 2, 1, 0, 0, 0, 1, 1}, {cyan, yellow})
                         .trailer();
  const auto check = [](Bytes data) {
    const auto reader = opened(data);
    // Data that cannot be opened pass trivially.
    if (!reader) return;
    // A second pass after rewind checks that damage met on the first pass leaves no state that
    // breaks the next.
    for (int pass = 0; pass < 2; ++pass) {
      for (const auto& frame : all_frames(*reader)) {
        EXPECT_LE(frame.left + frame.width, reader->screen_width());
        EXPECT_LE(frame.top + frame.height, reader->screen_height());
        EXPECT_EQ(frame.rgba.size(), std::size_t{4} * frame.width * frame.height);
      }
      if (!reader->rewind()) return;
    }
  };
  // Every prefix, from no bytes to the whole file.
  for (std::size_t size = 0; size <= bytes.size(); ++size) check(Bytes(bytes).first(size));
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    auto damaged = bytes;
    // XOR with 0xFF flips all eight bits of one byte at a time, each copy damaged at a single
    // place.
    damaged[i] ^= 0xFF;
    check(damaged);
  }
}

}  // namespace
}  // namespace quemira::picture::decode
