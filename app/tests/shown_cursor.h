#pragma once

#include <string>

// After the test's own headers: Xlib's macros would clash with them.
#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

namespace quemira::desktop {

// The cursor the pointer shows now on $DISPLAY. Its name says which it is
// when the cursor theme names it ("xterm" is the text cursor, "left_ptr" the
// arrow); the serial tells apart any two, named or not, and an animated
// cursor such as the wait cursor changes it with every frame.
struct ShownCursor {
  std::string name;
  unsigned long serial = 0;
};

inline ShownCursor shown_cursor() {
  ShownCursor cursor;
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return cursor;
  if (XFixesCursorImage* image = XFixesGetCursorImage(display)) {
    if (image->name != nullptr) cursor.name = image->name;
    cursor.serial = image->cursor_serial;
    XFree(image);
  }
  XCloseDisplay(display);
  return cursor;
}

}  // namespace quemira::desktop
