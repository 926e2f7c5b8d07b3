#pragma once

#include "core/platform.h"
#include "core/text.h"

namespace quemira::ui {

// A box with a title, a text, an optional stop icon and one OK button, owned
// by no window and modal for all of the program's windows. Returns when the
// player has closed it by OK, Enter, Space, Esc or its close box. It has the
// keyboard focus while it is open and gives it back when it closes. Drawn at
// the scale, as the main window is.
void show_message_box(const core::Text& title, const core::Text& text, core::BoxIcon icon,
                      double scale);

}  // namespace quemira::ui
