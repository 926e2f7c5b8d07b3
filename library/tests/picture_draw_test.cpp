#include "library/picture_draw.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "core/random.h"

namespace quemira::library {
namespace {

core::List<core::Text> numbered(std::int32_t count) {
  core::List<core::Text> images;
  for (std::int32_t i = 1; i <= count; ++i) images.append(core::int_to_text(i));
  return images;
}

// A folder of no more pictures than cells: each picture in one cell, the
// rest blank, and the cells they take change from board to board; every
// picture reaches every cell.
TEST(PictureDraw, SixteenOrFewerEachTakeACellDrawnAtRandom) {
  core::random_generator().reseed(11);
  for (std::int32_t count : {0, 1, 5, 16}) {
    SCOPED_TRACE(count);
    std::set<std::vector<core::Text>> boards;
    std::vector<std::set<std::size_t>> cells_of(static_cast<std::size_t>(count + 1));
    for (int board = 0; board < 200; ++board) {
      const std::vector<core::Text> drawn = draw_pictures(numbered(count), 16);
      ASSERT_EQ(drawn.size(), 16u);
      std::multiset<core::Text> held(drawn.begin(), drawn.end());
      EXPECT_EQ(held.count(""), static_cast<std::size_t>(16 - count));
      for (std::int32_t i = 1; i <= count; ++i) EXPECT_EQ(held.count(core::int_to_text(i)), 1u);
      for (std::size_t k = 0; k < drawn.size(); ++k)
        if (!drawn[k].empty()) cells_of[static_cast<std::size_t>(std::stoi(drawn[k]))].insert(k);
      boards.insert(drawn);
    }
    EXPECT_EQ(boards.size() > 1, count > 0);
    for (std::int32_t i = 1; i <= count; ++i)
      EXPECT_EQ(cells_of[static_cast<std::size_t>(i)].size(), 16u) << "picture " << i;
  }
}

// One draw of the generator gives a number below 32768; a folder may hold
// far more pictures than that, and every one of them must have its chance.
TEST(PictureDraw, ReachesPicturesBeyondOneDrawOfTheGenerator) {
  constexpr std::int32_t count = 100000;
  const core::List<core::Text> images = numbered(count);
  core::random_generator().reseed(7);
  std::int32_t highest = 0;
  for (int round = 0; round < 8; ++round) {
    const std::vector<core::Text> drawn = draw_pictures(images, 16);
    std::set<core::Text> distinct;
    for (const core::Text& picture : drawn) {
      distinct.insert(picture);
      highest = std::max(highest, std::stoi(picture));
    }
    EXPECT_EQ(distinct.size(), 16u);
  }
  EXPECT_GT(highest, 65536);
}

// Weighted as a missed picture against pictures right every time, picture 7
// comes far more often, and still every picture comes, each once a board.
TEST(PictureDraw, WeightedDrawBringsTheHeavyPictureBackAndEveryPictureStillComes) {
  constexpr std::int32_t count = 40;
  std::vector<std::int32_t> weights(count, 1);
  weights[6] = 8;
  core::random_generator().reseed(11);
  std::vector<int> seen(count + 1, 0);
  constexpr int boards = 500;
  for (int board = 0; board < boards; ++board) {
    const std::vector<core::Text> drawn = draw_pictures(numbered(count), 16, weights);
    ASSERT_EQ(drawn.size(), 16u);
    std::set<core::Text> distinct;
    for (const core::Text& picture : drawn) {
      distinct.insert(picture);
      ++seen[static_cast<std::size_t>(std::stoi(picture))];
    }
    EXPECT_EQ(distinct.size(), 16u);
  }
  for (std::int32_t picture = 1; picture <= count; ++picture) {
    EXPECT_GT(seen[static_cast<std::size_t>(picture)], 0) << "picture " << picture;
    if (picture != 7) {
      EXPECT_LT(seen[static_cast<std::size_t>(picture)] * 2, seen[7]);
    }
  }
  // Sixteen of forty, drawn alike, come 200 times in 500 boards.
  EXPECT_GT(seen[7], boards * 9 / 10);

  // A folder of sixteen or fewer gives every picture, weights or not.
  const std::vector<core::Text> few =
      draw_pictures(numbered(16), 16, std::vector<std::int32_t>(16, 8));
  EXPECT_EQ(std::set<core::Text>(few.begin(), few.end()).size(), 16u);
}

}  // namespace
}  // namespace quemira::library
