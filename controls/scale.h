#pragma once

#include <optional>
#include <string_view>

namespace quemira::controls {

// How many times its designed size the window is drawn. Chosen scales come in
// quarters, between these bounds.
inline constexpr double least_scale = 0.5;
inline constexpr double most_scale = 4.0;

// What the player and the desktop ask for, strongest first: the --scale
// option, an integer GDK_SCALE, and the X resource Xft.dpi over 96. Absent
// or unusable values give way to the next; with none the scale is 1.
struct ScaleRequests {
  std::optional<double> option;
  std::optional<std::string_view> gdk_scale;
  std::optional<std::string_view> xft_dpi;
};

double start_scale(const ScaleRequests& requests);

// A window's width and height in pixels.
struct WindowSize {
  int width = 0;
  int height = 0;
};

// The largest quarter not above `asked` at which a window designed at
// `designed` (its size at scale 1) fits the room, the least scale when none
// does; `asked` itself when it fits.
double fitting_scale(double asked, WindowSize designed, WindowSize room);

// The scale that the text of a --scale option spells, when it lies within
// the bounds.
std::optional<double> scale_option(std::string_view text);

// The nearest quarter to the value, kept within the bounds.
double to_quarter(double value);

// The next quarter above (steps > 0) or below (steps < 0) the scale, within
// the bounds; a scale between quarters goes to the nearer one in that
// direction.
double scale_step(double scale, int steps);

// Ctrl+plus, Ctrl+minus and Ctrl+0.
enum class ScaleKey { larger, smaller, starting };

// The scale a window goes to on the key from `now`: the next quarter up or
// down, never below `least`, or back to `start`, the scale it opened at.
double scale_after_key(ScaleKey key, double now, double start, double least);

}  // namespace quemira::controls
