/*
 * Tests the look-time countdown that runs before a turn. SetUp swaps the platform's run_later for
 * a queue, so each tick() runs the oldest waiting second by hand. It also hooks the start button
 * so every start is counted. The tests cover a full countdown, pressing Start early, a restart on
 * a new board, and the cases where nothing should run: the countdown off, stopped, or its window
 * closed.
 */
#include "game/look_time.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "core/platform.h"
#include "core/random.h"
#include "game/turn.h"

namespace quemira::game {
namespace {

// The board after a refresh, with a clock that runs only when told: each
// second due waits in a queue until `tick` runs the oldest.
class LookTime : public testing::Test {
 protected:
  void SetUp() override {
    // A copy of the platform hooks, restored in TearDown so the queued run_later does not leak
    // into other tests.
    saved_ = core::platform();
    core::platform().run_later = [this](std::uint32_t milliseconds, std::function<void()> due) {
      // Each second of the countdown must be scheduled exactly one second ahead.
      EXPECT_EQ(milliseconds, 1000u);
      waiting_.push_back(std::move(due));
    };
    window_created(state, window);
    state.round.cells.resize(window.cells.size());
    window.start_button.show();
    // Counting starts lets a test tell whether the countdown reaching zero, or a press, began the
    // turn, and how many times.
    window.start_button.clicked = [this] {
      ++starts;
      start(state, window);
    };
  }
  void TearDown() override { core::platform() = saved_; }

  // The countdown as the player sees it, or "" while it is hidden.
  std::string shown() const {
    return window.countdown.visible() ? window.countdown.caption() : std::string();
  }
  void tick() {
    ASSERT_FALSE(waiting_.empty());
    // The callback is taken off the queue before it runs, so a second it schedules is queued
    // behind the others rather than replacing itself.
    const std::function<void()> due = std::move(waiting_.front());
    waiting_.pop_front();
    due();
  }
  std::size_t waiting() const { return waiting_.size(); }

  controls::MainWindow window;
  GameState state;
  int starts = 0;

 private:
  core::Platform saved_;
  std::deque<std::function<void()>> waiting_;
};

TEST_F(LookTime, CountsDownEachSecondAndStartsTheTurnAtZero) {
  window.options.look_seconds = 3;
  start_look_time(state, window);
  std::vector<std::string> seen{shown()};
  for (int second = 1; second <= 3; ++second) {
    tick();
    seen.push_back(shown());
  }
  // One caption before any tick, then one after each of the three ticks; the last is empty because
  // the countdown is hidden once it reaches zero.
  EXPECT_EQ(seen, (std::vector<std::string>{"3 秒后开始", "2 秒后开始", "1 秒后开始", ""}));
  EXPECT_EQ(starts, 1);
  EXPECT_TRUE(window.target.visible());
  EXPECT_FALSE(window.start_button.visible());
  EXPECT_EQ(waiting(), 0u);
}

TEST_F(LookTime, StartPressedEarlierEndsIt) {
  window.options.look_seconds = 5;
  start_look_time(state, window);
  tick();
  window.start_button.clicked();
  EXPECT_EQ(shown(), "");
  // The second queued before the press still fires here.
  tick();
  EXPECT_EQ(starts, 1) << "the second still due starts nothing";
  EXPECT_EQ(waiting(), 0u);
}

TEST_F(LookTime, StartedAgainForANewBoardCountsFromTheTopAndTheOldSecondsDoNothing) {
  window.options.look_seconds = 3;
  start_look_time(state, window);
  tick();
  tick();
  start_look_time(state, window);  // a refresh filled another board
  EXPECT_EQ(shown(), "3 秒后开始");
  // The old countdown's pending second runs, but the caption stays at 3.
  tick();  // the first look time's last second
  EXPECT_EQ(shown(), "3 秒后开始");
  EXPECT_EQ(starts, 0);
  tick();
  tick();
  EXPECT_EQ(shown(), "1 秒后开始");
  tick();
  EXPECT_EQ(starts, 1);
}

TEST_F(LookTime, NothingWhenOffStoppedOrTheWindowIsGone) {
  window.options.look_seconds = 0;
  start_look_time(state, window);
  EXPECT_EQ(shown(), "");
  EXPECT_EQ(waiting(), 0u);

  window.options.look_seconds = 3;
  start_look_time(state, window);
  stop_look_time(state, window);  // a refresh began
  EXPECT_EQ(shown(), "");
  // The second queued before the stop runs and queues nothing further.
  tick();
  EXPECT_EQ(waiting(), 0u);

  start_look_time(state, window);
  // With the window closed, the pending second schedules nothing and starts no turn.
  window.mark_closed();
  tick();
  EXPECT_EQ(waiting(), 0u);
  EXPECT_EQ(starts, 0);
}

}  // namespace
}  // namespace quemira::game
