#pragma once

namespace quemira::ui {

// Gives the toolkit its own default options before any widget asks for them,
// so that it never reads them from its preference files: that read rewrites
// those files (~/.fltk/fltk.org/fltk.prefs, and /etc/fltk/... when run by
// root) on the way out, and the game writes nothing.
void use_default_toolkit_options();

}  // namespace quemira::ui
