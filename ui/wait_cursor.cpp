#include "ui/wait_cursor.h"

#include <FL/x.H>
#include <X11/Xcursor/Xcursor.h>
#include <X11/cursorfont.h>

#include <cmath>
#include <map>
#include <optional>
#include <string>

#include "controls/scale.h"
#include "ui/screen_resources.h"

namespace quemira::ui {

namespace {

// The scale the desktop draws at, which the cursor theme's default size
// already allows for.
double desktop_scale() {
  static const double scale = [] {
    const std::optional<std::string> dpi = xft_dpi();
    return controls::start_scale({std::nullopt, std::nullopt, dpi});
  }();
  return scale;
}

// The theme's wait cursor at a size, made once; None where the display has
// no cursor theme to draw it from.
Cursor wait_cursor_of_size(int size) {
  static std::map<int, Cursor> made;
  if (const auto found = made.find(size); found != made.end()) return found->second;
  const int desktop_size = XcursorGetDefaultSize(fl_display);
  XcursorSetDefaultSize(fl_display, size);
  const Cursor cursor = XcursorShapeLoadCursor(fl_display, XC_watch);
  XcursorSetDefaultSize(fl_display, desktop_size);
  return made[size] = cursor;
}

}  // namespace

void show_wait_cursor(Fl_Window& window, double scale) {
  const double relative = scale / desktop_scale();
  if (relative == 1 || !window.shown()) {
    window.cursor(FL_CURSOR_WAIT);
    return;
  }
  const Cursor cursor = wait_cursor_of_size(
      static_cast<int>(std::lround(XcursorGetDefaultSize(fl_display) * relative)));
  if (cursor == None) {
    window.cursor(FL_CURSOR_WAIT);
    return;
  }
  XDefineCursor(fl_display, fl_xid(&window), cursor);
}

}  // namespace quemira::ui
