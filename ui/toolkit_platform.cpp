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
    Fl::add_timeout(
        milliseconds / 1000.0,
        [](void* data) {
          const std::unique_ptr<std::function<void()>> due(
              static_cast<std::function<void()>*>(data));
          (*due)();
        },
        new std::function<void()>(std::move(due)));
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
