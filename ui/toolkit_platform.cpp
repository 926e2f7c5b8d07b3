#include "ui/toolkit_platform.h"

#include <FL/Fl.H>
#include <FL/x.H>
#include <poll.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <thread>

#include "core/fatal_error.h"
#include "core/platform.h"
#include "core/play_clock.h"
#include "ui/main_window_view.h"
#include "ui/message_box.h"
#include "ui/wait_cursor.h"

namespace quemira::ui {

namespace {

// Runs from the X connection's I/O error handler, among others: a box, a
// redraw or any other request would go to a display that is not there.
[[noreturn]] void display_lost(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  std::string reason = toolkit_reason(format, arguments);
  va_end(arguments);
  if (fl_display != nullptr) reason += std::string(" on ") + DisplayString(fl_display);
  core::fatal_display_lost(reason);
}

// The game's thread can go a while without reading from the display: the
// picture collection of a refresh handles no events, and a large folder
// takes seconds. This thread only waits for the server's end of the
// connection to close. It leaves the toolkit a moment to report the loss
// with its own reason, then ends the game itself.
void watch_connection() {
  const int connection = ConnectionNumber(fl_display);
  const std::string display = DisplayString(fl_display);
  std::thread([connection, display] {
    pollfd watched{connection, POLLRDHUP, 0};
    while (poll(&watched, 1, -1) < 0 && errno == EINTR) {
    }
    if ((watched.revents & (POLLRDHUP | POLLHUP | POLLERR)) == 0) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    core::fatal_display_lost("the X server closed the connection on " + display);
  }).detach();
}

// A callback due at a time of play. The toolkit's timer counts the clock's
// time, which goes on while a dialog is open: when it fires early in play
// time, it is set again for what is left, and looked at every so often while
// the clock stands.
struct PlayTimeDue {
  std::uint32_t at;
  std::function<void()> due;
};

constexpr std::uint32_t standing_look_ms = 100;

void come_due(void* data) {
  auto* waiting = static_cast<PlayTimeDue*>(data);
  const auto left = static_cast<std::int32_t>(waiting->at - core::play_clock().now());
  if (left > 0 || core::play_clock().paused()) {
    const std::uint32_t next =
        core::play_clock().paused() ? standing_look_ms : static_cast<std::uint32_t>(left);
    Fl::add_timeout(next / 1000.0, come_due, waiting);
    return;
  }
  const std::unique_ptr<PlayTimeDue> due(waiting);
  due->due();
}

}  // namespace

std::string toolkit_reason(const char* format, va_list arguments) {
  char reason[256];
  std::vsnprintf(reason, sizeof reason, format, arguments);
  return reason;
}

void use_toolkit_platform(MainWindowView& main_window) {
  Fl::fatal = display_lost;
  watch_connection();
  core::Platform& platform = core::platform();
  // Boxes and the cursor are drawn at the window's scale at the moment.
  platform.message_box = [&main_window](const core::Text& title, const core::Text& text,
                                        core::BoxIcon icon) {
    show_message_box(title, text, icon, main_window.scale());
  };
  platform.process_pending_events = [] { Fl::check(); };
  platform.run_later = [](std::uint32_t milliseconds, std::function<void()> due) {
    const auto at = core::play_clock().now() + milliseconds;
    Fl::add_timeout(milliseconds / 1000.0, come_due,
                    new PlayTimeDue{at, std::move(due)});
  };
  // A refresh can run nested in another's event pump: the cursor stays busy
  // until the outermost one ends.
  platform.show_wait_cursor = [&main_window, depth = 0](bool busy) mutable {
    depth += busy ? 1 : -1;
    if (depth > 0)
      show_wait_cursor(main_window, main_window.scale());
    else
      main_window.cursor(FL_CURSOR_DEFAULT);
    Fl::flush();
  };
}

}  // namespace quemira::ui
