#pragma once

#include "controls/main_window.h"

namespace quemira::ui {

// The options dialog, "选项": one control per practice option, each change
// made in the window's options at once and told through options_changed,
// with no OK or Apply. Tab moves between the controls, Space switches one
// or opens the list of board sizes, Left and Right change the look time or
// the board's size (the look time takes more keys), and Enter, Esc or the
// close box close it. Modal over the main window while open, and drawn at
// the scale.
void show_options_dialog(controls::MainWindow& window, double scale);

}  // namespace quemira::ui
