#pragma once

#include <FL/Fl_Window.H>

namespace quemira::ui {

// The desktop's wait cursor over the window, as large as the desktop draws
// it at its own scale times the window's scale over that: the desktop's own
// at the desktop's scale, twice that at twice the scale.
void show_wait_cursor(Fl_Window& window, double scale);

}  // namespace quemira::ui
