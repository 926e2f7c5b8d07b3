#include "picture/gif_animation.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <numeric>
#include <vector>

#include "picture/animation_timer.h"
#include "picture/decode/gif.h"
#include "picture/decode/tests/hand_made_gif.h"
#include "picture/manual_animation_clock.h"

namespace quemira::picture {
namespace {

using decode::HandMadeGif;
using Bytes = std::vector<std::uint8_t>;

constexpr decode::GifColour red{255, 0, 0}, green{0, 255, 0}, blue{0, 0, 255}, yellow{255, 255, 0};
const std::vector<decode::GifColour> palette = {red, green, blue, yellow};

TEST(FrameAt, FindsTheFrameOnShowAndWhenTheNextIsDue) {
  const std::vector<std::int64_t> ends = {100, 150, 300};
  struct Case {
    std::int64_t elapsed;
    std::size_t index;
    std::int64_t next_due;
  };
  const Case cases[] = {
      {0, 0, 100},   {99, 0, 100},  {100, 1, 150},   {149, 1, 150},   {150, 2, 300},
      {299, 2, 300}, {300, 0, 400}, {1234, 0, 1300}, {1450, 2, 1500}, {1500, 0, 1600},
  };
  for (const Case& c : cases) {
    const FramePosition position = frame_at(ends, c.elapsed);
    EXPECT_EQ(position.index, c.index) << "at " << c.elapsed;
    EXPECT_EQ(position.next_due, c.next_due) << "at " << c.elapsed;
  }
}

class FramePlayerTest : public testing::Test {
 protected:
  std::unique_ptr<FramePlayer> play(const std::vector<std::int64_t>& ends, int& changes) {
    return std::make_unique<FramePlayer>(ends, [&changes] { ++changes; });
  }

  ManualAnimationClock clock;
};

TEST_F(FramePlayerTest, ShowsEachFrameForItsTimeAndLoopsWithoutEnd) {
  const std::vector<std::int64_t> ends = {50, 150, 180};
  int changes = 0;
  const auto player = play(ends, changes);
  struct Step {
    int milliseconds;
    std::size_t frame;
    int changes;
  };
  const Step steps[] = {{49, 0, 0}, {1, 1, 1},  {99, 1, 1},  {1, 2, 2},
                        {30, 0, 3}, {50, 1, 4}, {500, 0, 12}};
  for (const Step& step : steps) {
    clock.advance(step.milliseconds);
    EXPECT_EQ(player->frame(), step.frame) << "at " << clock.now() << " ms";
    EXPECT_EQ(changes, step.changes) << "at " << clock.now() << " ms";
  }
  EXPECT_GT(clock.shortest_wait(), 0);
}

// A program kept busy past several frames shows the frame due when it gets
// back, keeps to the animation's own time, and never asks to be called at
// once, which would keep the event loop from drawing or reading input.
TEST_F(FramePlayerTest, ALateClockPassesOverTheFramesThatFellDue) {
  const std::vector<std::int64_t> ends = {100, 200, 300};
  int changes = 0;
  const auto player = play(ends, changes);
  clock.stall(250);
  EXPECT_EQ(player->frame(), 2u);
  EXPECT_EQ(changes, 1);
  clock.stall(1000);  // 1250 ms in, 50 ms into the fifth loop
  EXPECT_EQ(player->frame(), 0u);
  EXPECT_EQ(changes, 2);
  clock.advance(49);
  EXPECT_EQ(player->frame(), 0u);
  clock.advance(1);
  EXPECT_EQ(player->frame(), 1u);
  clock.stall(100 * 300);  // whole loops late lands on the same frame
  EXPECT_EQ(player->frame(), 1u);
  EXPECT_EQ(changes, 3);
  EXPECT_GT(clock.shortest_wait(), 0);
}

TEST_F(FramePlayerTest, PlayersShareOneCallAndStopAlone) {
  const std::vector<std::int64_t> quick = {30, 60};
  const std::vector<std::int64_t> slow = {100, 200};
  int quick_changes = 0;
  int slow_changes = 0;
  const auto first = play(quick, quick_changes);
  clock.advance(20);
  auto second = play(slow, slow_changes);  // starts 20 ms later
  clock.advance(100);
  EXPECT_EQ(first->frame(), 0u);  // 120 ms in
  EXPECT_EQ(second->frame(), 1u);
  EXPECT_EQ(quick_changes, 4);
  EXPECT_EQ(slow_changes, 1);
  second.reset();
  clock.advance(300);
  EXPECT_EQ(quick_changes, 14);
  EXPECT_EQ(slow_changes, 1);
  EXPECT_GT(clock.shortest_wait(), 0);
}

// A box told of its new frame may set pictures in the middle of a wake-up
// call: a player stopped there is never told of anything again, and one
// started there plays from that moment.
TEST_F(FramePlayerTest, PlayersStartedOrStoppedByAnotherFrameChangeKeepTheirOwnTime) {
  const std::vector<std::int64_t> ends = {50, 100};
  int first_changes = 0;
  int second_changes = 0;
  int third_changes = 0;
  std::unique_ptr<FramePlayer> second;
  std::unique_ptr<FramePlayer> third;
  const FramePlayer first(ends, [&] {
    if (++first_changes == 1) {
      second.reset();
      third = play(ends, third_changes);
    }
  });
  second = play(ends, second_changes);
  clock.advance(50);
  EXPECT_EQ(first_changes, 1);
  EXPECT_EQ(second_changes, 0);
  EXPECT_EQ(third->frame(), 0u);
  clock.advance(50);
  EXPECT_EQ(third_changes, 1);
  EXPECT_EQ(third->frame(), 1u);
  EXPECT_EQ(first.frame(), 0u);
  EXPECT_GT(clock.shortest_wait(), 0);
}

// Three frames: a full one, then two that a second frame's disposal puts
// back around.
HandMadeGif three_frames() {
  return HandMadeGif(4, 2, palette)
      .control(10, 1)
      .image(0, 0, 4, 2, {0, 0, 0, 0, 1, 1, 1, 1})
      .extension(0xFE, "between")
      .control(20, 3)
      .image(1, 0, 2, 2, {2, 2, 2, 2})
      .image(0, 1, 1, 1, {3});
}

Bytes cut(Bytes bytes, std::size_t less) {
  bytes.erase(bytes.end() - static_cast<std::ptrdiff_t>(less), bytes.end());
  return bytes;
}

// A GIF that stops short or is corrupt in a late frame is no image, found
// when it is set, rather than its first frames played in a loop.
TEST(DecodeGifAnimation, AGifCutShortOrCorruptAnywhereIsNoImage) {
  Bytes corrupt_code = three_frames().trailer();
  corrupt_code[corrupt_code.size() - 4] = 0xFF;  // codes past the table in the last image
  struct Case {
    const char* what;
    Bytes bytes;
  };
  const Case cases[] = {
      {"cut inside the last image's data", cut(three_frames().trailer(), 3)},
      {"cut inside an extension", cut(HandMadeGif(4, 2, palette)
                                          .control(10, 1)
                                          .image(0, 0, 1, 1, {1})
                                          .extension(0xFE, "note")
                                          .bytes(),
                                      3)},
      {"cut inside a graphic control extension",
       cut(HandMadeGif(4, 2, palette).control(10, 1).image(0, 0, 1, 1, {1}).control(5, 2).bytes(),
           2)},
      {"ending before the first image", HandMadeGif(4, 2, palette).control(10, 1).bytes()},
      {"no image before the trailer", HandMadeGif(4, 2, palette).extension(0xFE, "x").trailer()},
      {"corrupt image data", corrupt_code},
      {"a byte that begins no block", three_frames().byte(0x42).trailer()},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(decode_gif_animation(c.bytes, 8, 4, white, Resampling::smooth)) << c.what;
  }
  const auto whole =
      decode_gif_animation(three_frames().trailer(), 8, 4, white, Resampling::smooth);
  ASSERT_TRUE(whole);
  EXPECT_EQ(whole->frames.size(), 3u);
  EXPECT_EQ(whole->ends, (std::vector<std::int64_t>{100, 300, 500}));
}

// The logical screen as a plain full-size canvas, composed frame after frame
// by the GIF rules as the box plays them, disposal to the background like
// disposal to the previous picture.
std::vector<Bitmap> full_size_composition(const Bytes& bytes, Rgb background) {
  const auto opened = decode::GifReader::open(bytes);
  decode::GifReader* reader = opened->get();
  Bitmap canvas = *make_bitmap(reader->screen_width(), reader->screen_height());
  for (std::size_t i = 0; i < canvas.rgba.size(); i += 4) {
    canvas.rgba[i] = background.red;
    canvas.rgba[i + 1] = background.green;
    canvas.rgba[i + 2] = background.blue;
    canvas.rgba[i + 3] = 255;
  }
  std::vector<Bitmap> shown;
  std::optional<Bitmap> put_back;
  while (const auto frame = reader->next_frame()) {
    if (put_back) canvas = *put_back;
    put_back.reset();
    if (frame->disposal == decode::Disposal::background ||
        frame->disposal == decode::Disposal::previous)
      put_back = canvas;
    for (int y = 0; y < frame->height; ++y) {
      for (int x = 0; x < frame->width; ++x) {
        const auto* from = &frame->rgba[(static_cast<std::size_t>(y) * frame->width + x) * 4];
        if (from[3] == 0) continue;
        auto* to =
            &canvas
                 .rgba[(static_cast<std::size_t>(frame->top + y) * canvas.width + frame->left + x) *
                       4];
        std::copy(from, from + 3, to);
      }
    }
    shown.push_back(canvas);
  }
  return shown;
}

TEST(DecodeGifAnimation, KeptFramesAreTheFullScreenCompositionStretched) {
  // Frames fall in the middle of a larger screen, so the canvas covers only
  // part of it; transparency and every disposal method play a part.
  const Bytes bytes = HandMadeGif(23, 17, palette)
                          .control(4, 0)
                          .image(5, 4, 4, 3, {0, 1, 2, 3, 3, 2, 1, 0, 1, 1, 2, 2})
                          .control(4, 2, 3)
                          .image(6, 5, 4, 4, {3, 3, 0, 0, 3, 1, 1, 3, 2, 2, 3, 3, 0, 1, 2, 3})
                          .control(4, 3)
                          .image(8, 3, 3, 3, {1, 2, 1, 2, 1, 2, 1, 2, 1})
                          .control(4, 1, 0)
                          .image(4, 6, 5, 2, {0, 2, 0, 2, 0, 1, 1, 0, 1, 1})
                          .control(4, 2)
                          .image(12, 9, 2, 2, {3, 3, 3, 3})
                          .trailer();
  for (const Rgb background : {white, button_face}) {
    const auto expected = full_size_composition(bytes, background);
    for (const Resampling resampling : {Resampling::smooth, Resampling::plain}) {
      for (const auto& [width, height] :
           {std::pair{113, 128}, std::pair{23, 17}, std::pair{9, 40}}) {
        const auto animation = decode_gif_animation(bytes, width, height, background, resampling);
        ASSERT_TRUE(animation);
        ASSERT_EQ(animation->frames.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
          Surface stretched{width, height, {}};
          stretch(expected[i], background, resampling, stretched);
          EXPECT_EQ(animation->frames[i].rgb, stretched.rgb)
              << "frame " << i << " at " << width << "x" << height;
        }
      }
    }
  }
}

// 500 frames of one colour each, 10 ms to 40 ms apart. A box that cannot
// keep them all keeps every n-th, each for the n frames' time together.
TEST(DecodeGifAnimation, AVeryLongAnimationStaysWithinTheBudget) {
  HandMadeGif gif(2, 1, palette);
  std::vector<std::int64_t> delays;
  for (int i = 0; i < 500; ++i) {
    const auto index = static_cast<std::uint8_t>(i % 4);
    gif.control(1 + i % 4, 0).image(0, 0, 2, 1, {index, index});
    delays.push_back(10 * (1 + i % 4));
  }
  const Bytes bytes = gif.trailer();
  const std::int64_t loop = std::accumulate(delays.begin(), delays.end(), std::int64_t{0});

  struct Case {
    int width, height;
    std::size_t kept, step;
  };
  const Case cases[] = {
      {113, 128, 167, 3},  // 193 fit
      {230, 246, 46, 11},  // 49 fit
      {512, 512, 10, 50},  // 10 fit
      {4096, 4096, 1, 500},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    const auto animation =
        decode_gif_animation(bytes, c.width, c.height, white, Resampling::smooth);
    ASSERT_TRUE(animation);
    const std::size_t frame_bytes = std::size_t{3} * c.width * c.height;
    EXPECT_EQ(animation->frames.size(), c.kept);
    EXPECT_LE(animation->frames.size() * frame_bytes, std::max(kept_frames_budget, frame_bytes));
    ASSERT_EQ(animation->ends.size(), c.kept);
    EXPECT_EQ(animation->ends.back(), loop);
    for (std::size_t k = 0; k < c.kept; ++k) {
      const std::size_t last = std::min(delays.size(), (k + 1) * c.step);
      EXPECT_EQ(animation->ends[k],
                std::accumulate(delays.begin(), delays.begin() + static_cast<long>(last),
                                std::int64_t{0}));
      const decode::GifColour colour = palette[k * c.step % 4];
      const auto& rgb = animation->frames[k].rgb;
      EXPECT_EQ((decode::GifColour{rgb[0], rgb[1], rgb[2]}), colour) << "kept frame " << k;
    }
  }
}

}  // namespace
}  // namespace quemira::picture
