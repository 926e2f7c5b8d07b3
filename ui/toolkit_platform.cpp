#include "ui/toolkit_platform.h"

#include <FL/Fl.H>
#include <FL/x.H>

#include <cstdio>

#include "core/fatal_error.h"
#include "core/platform.h"
#include "ui/message_box.h"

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

}  // namespace

std::string toolkit_reason(const char* format, va_list arguments) {
  char reason[256];
  std::vsnprintf(reason, sizeof reason, format, arguments);
  return reason;
}

void use_toolkit_platform(Fl_Window& main_window) {
  Fl::fatal = display_lost;
  core::Platform& platform = core::platform();
  platform.message_box = show_message_box;
  platform.process_pending_events = [] { Fl::check(); };
  // A refresh can run nested in another's event pump: the cursor stays busy
  // until the outermost one ends.
  platform.show_wait_cursor = [&main_window, depth = 0](bool busy) mutable {
    depth += busy ? 1 : -1;
    main_window.cursor(depth > 0 ? FL_CURSOR_WAIT : FL_CURSOR_DEFAULT);
    Fl::flush();
  };
}

}  // namespace quemira::ui
