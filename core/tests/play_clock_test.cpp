#include "core/play_clock.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace quemira::core {
namespace {

// The time of play stands while any dialog is open, dialogs over dialogs
// included, and goes on from where it stood, across the clock's wrap too.
TEST(PlayClock, StandsStillWhileAnyDialogIsOpenAndGoesOnFromWhereItStood) {
  for (const std::uint32_t start : {1000u, 0xffff'ff00u}) {
    std::uint32_t clock = start;
    PlayClock play([&] { return clock; });
    const std::uint32_t begun = play.now();
    clock += 300;
    EXPECT_EQ(play.now() - begun, 300u);
    play.pause();
    clock += 500;
    play.pause();
    clock += 200;
    play.resume();
    clock += 100;
    EXPECT_EQ(play.now() - begun, 300u) << "a dialog is still open";
    EXPECT_TRUE(play.paused());
    play.resume();
    EXPECT_FALSE(play.paused());
    clock += 40;
    EXPECT_EQ(play.now() - begun, 340u);
    play.resume();
    clock += 10;
    EXPECT_EQ(play.now() - begun, 350u) << "a resume with nothing paused changes nothing";
  }
}

}  // namespace
}  // namespace quemira::core
