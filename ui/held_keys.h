#pragma once

namespace quemira::ui {

// A window whose keys act once per press: while a key is held down, the
// repeats the X server sends for it never reach the window, so that a held
// key does what one press does, whatever the repeat rate.
class KeysOncePerPress {
 protected:
  ~KeysOncePerPress() = default;
};

// A control in such a window whose keys repeat while held down, as a
// counter's arrows do: repeats reach it while it has the focus.
class KeysRepeatHere {
 protected:
  ~KeysRepeatHere() = default;
};

// Follows which keys are held down, in all of the program's windows, and
// keeps the repeats from the windows that act once per press. Called once
// the display is open.
void follow_held_keys();

}  // namespace quemira::ui
