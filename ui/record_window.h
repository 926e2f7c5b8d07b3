#pragma once

#include "controls/record_page.h"

namespace quemira::ui {

// The training record in a window of its own, drawn at the scale as the main
// window is, modal until the player closes it with Esc or its close box.
void show_record_window(const controls::RecordPage& page, double scale);

}  // namespace quemira::ui
