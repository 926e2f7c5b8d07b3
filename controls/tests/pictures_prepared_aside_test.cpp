#include "controls/pictures_prepared_aside.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <future>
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

    std::promise<void> event_handled;
    const std::shared_future<void> released = event_handled.get_future().share();
    std::promise<void> slow_finishing;
    std::atomic<bool> slow_done{false};
    int events = 0;
    bool slow_pending_at_first_event = false;
    bool boxes_unchanged_meanwhile = true;
    bool closed = false;
    core::platform().process_pending_events = [&] {
      if (events++ == 0) {
        slow_pending_at_first_event = !slow_done;
        event_handled.set_value();
        if (closed_meanwhile) {
          slow_finishing.get_future().wait();
          closed = true;
        }
      }
      for (const PictureBox* box : boxes) boxes_unchanged_meanwhile &= picture_of(*box) == "old";
    };
    // Bounded, so that a fill that handles no events fails rather than hangs.
    const auto slow_bytes = [&] {
      released.wait_for(std::chrono::seconds(10));
      slow_done = true;
      slow_finishing.set_value();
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

}  // namespace
}  // namespace quemira::controls
