#pragma once

#include "controls/record_page.h"

namespace quemira::ui {

// The training record in a window of its own, drawn at the scale as the main
// window is, modal until the player closes it with Esc or its close box. It
// opens at the largest quarter of the scale that fits the work area; the
// player can make it larger, its charts growing with it, and Ctrl+plus,
// Ctrl+minus, Ctrl+0 and F11 step its scale and toggle fullscreen as in the
// main window.
void show_record_window(const controls::RecordPage& page, double scale);

}  // namespace quemira::ui
