#include "controls/pictures_prepared_aside.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "controls/main_window.h"
#include "core/platform.h"

namespace quemira::controls {
namespace {

core::SharedBytes bytes(const std::string& text) {
  return core::ByteData(text.begin(), text.end());
}

std::string picture_of(const PictureBox& box) {
  const core::ByteData& data = box.picture().bytes();
  return std::string(data.begin(), data.end());
}

// The middle picture is held back until the window has handled an event, as a
// large picture keeps its worker busy; the calling thread must not wait for it
// without handling events. The window that is closed is closed in the very
// round of events in which that last picture finishes: what was closed then
// must still count, though no picture is left to wait for.
TEST(PicturesPreparedAside, EventsAreHandledWhileASlowPictureIsPreparedThenAllAppearAtOnce) {
  const core::Platform saved = core::platform();
  for (const bool closed_meanwhile : {false, true}) {
    MainWindow window;
    const std::array<PictureBox*, 3> boxes = {&window.cells[0], &window.cells[1], &window.cells[2]};
    for (PictureBox* box : boxes) box->set_picture(bytes("old"));

    // The slow picture's own, as it may end after the window is closed.
    struct Slow {
      std::promise<void> release;
      std::promise<void> finishing;
      std::atomic<bool> done{false};
    };
    const auto slow = std::make_shared<Slow>();
    const std::shared_future<void> released = slow->release.get_future().share();
    std::future<void> finishing = slow->finishing.get_future();
    int events = 0;
    bool slow_pending_at_first_event = false;
    bool boxes_unchanged_meanwhile = true;
    bool closed = false;
    core::platform().process_pending_events = [&] {
      if (events++ == 0) {
        slow_pending_at_first_event = !slow->done;
        slow->release.set_value();
        if (closed_meanwhile) {
          finishing.wait();
          closed = true;
        }
      }
      for (const PictureBox* box : boxes) boxes_unchanged_meanwhile &= picture_of(*box) == "old";
    };
    // Bounded, so that a fill that handles no events fails rather than hangs.
    const auto slow_bytes = [slow, released] {
      released.wait_for(std::chrono::seconds(10));
      slow->done = true;
      slow->finishing.set_value();
      return bytes("b");
    };
    const std::vector<PictureOrder> orders = {{boxes[0], [] { return bytes("a"); }},
                                              {boxes[1], slow_bytes},
                                              {boxes[2], [] { return bytes("c"); }}};

    const bool set = set_pictures_prepared_aside(orders, 2, [&] { return closed; });

    const char* what = closed_meanwhile ? "closed meanwhile" : "left open";
    EXPECT_TRUE(slow_pending_at_first_event) << what;
    EXPECT_TRUE(boxes_unchanged_meanwhile) << what;
    EXPECT_EQ(set, !closed_meanwhile) << what;
    const std::vector<std::string> expected = closed_meanwhile
                                                  ? std::vector<std::string>{"old", "old", "old"}
                                                  : std::vector<std::string>{"a", "b", "c"};
    EXPECT_EQ((std::vector<std::string>{picture_of(*boxes[0]), picture_of(*boxes[1]),
                                        picture_of(*boxes[2])}),
              expected)
        << what;
  }
  core::platform() = saved;
}

// A read from a slow or dead mount may not return for seconds, or ever: once
// the window is closed, nothing waits for it. What the read touches is its
// own, as it ends after the test has. The window closes only once the read
// is under way: closed earlier, no worker need ever begin it.
TEST(PicturesPreparedAside, AClosedWindowLeavesAHangingReadBehind) {
  struct Read {
    std::promise<void> begun;
    std::promise<void> release;
    std::promise<void> returned;
  };
  const auto read = std::make_shared<Read>();
  std::shared_future<void> begun = read->begun.get_future().share();
  const std::shared_future<void> released = read->release.get_future().share();
  std::future<void> returned = read->returned.get_future();
  MainWindow window;
  window.cells[0].set_picture(bytes("old"));
  const std::vector<PictureOrder> orders = {{&window.cells[0], [read, released] {
                                               read->begun.set_value();
                                               // Bounded, so that a fill that waits for it
                                               // fails rather than hangs.
                                               released.wait_for(std::chrono::seconds(10));
                                               read->returned.set_value();
                                               return bytes("late");
                                             }}};

  EXPECT_FALSE(set_pictures_prepared_aside(orders, 1, [begun] {
    begun.wait();
    return true;
  }));
  EXPECT_EQ(returned.wait_for(std::chrono::seconds(0)), std::future_status::timeout)
      << "waited for the read";
  EXPECT_EQ(picture_of(window.cells[0]), "old");
  read->release.set_value();
  returned.wait();
}

}  // namespace
}  // namespace quemira::controls
