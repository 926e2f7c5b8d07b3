#pragma once

#include "controls/main_window.h"
#include "core/text.h"

namespace quemira::controls {

// The keys the main window answers to, as the player names them. The toolkit's
// key events are translated into these, so that what each key does is decided
// here, without a display.
enum class Key {
  f1,
  f2,
  f5,
  ctrl_r,
  ctrl_q,
  ctrl_comma,
  escape,
  enter,
  letter_a,
  letter_b,
  letter_c,
  letter_d,
  letter_e,
  letter_f,
  digit_1,
  digit_2,
  digit_3,
  digit_4,
  digit_5,
  digit_6,
};

// Plays a key as the mouse would play the control it stands for: a click on
// Refresh, Start or Confirm, a double-click on a row letter or a column digit,
// through that control's own callback, and nothing while that control is
// hidden. Esc and Ctrl+Q close the window as its close box does; F1 shows how
// to play; F2 asks for the training record and Ctrl+, opens the options.
void press_key(MainWindow& window, Key key);

// The help box's title and text: how to play, and the keys.
core::Text help_title();
core::Text help_text();
// The help box's text as shown: the text above, then the options key.
core::Text help_shown();

}  // namespace quemira::controls
