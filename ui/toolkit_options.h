#pragma once

namespace quemira::ui {

// Settles the toolkit-wide settings before any window exists:
// - the toolkit's own default options, never read from its preference files:
//   reading them rewrites those files (~/.fltk/fltk.org/fltk.prefs, and
//   /etc/fltk/... when run by root) at exit, and the game writes no files
//   it does not need;
// - the window class "quemira"/"Quemira", by which a desktop matches our
//   windows to the game's desktop entry and its icon.
void use_toolkit_options();

}  // namespace quemira::ui
