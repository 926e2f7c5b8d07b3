/*
 * Turns scale requests into a starting scale and moves a scale in quarter steps between
 * least_scale and most_scale. start_scale tries the --scale option, then GDK_SCALE, then Xft.dpi,
 * and rounds the first usable one with to_quarter. fitting_scale steps down with scale_step until
 * the designed size fits the room, and scale_after_key maps the zoom keys onto scale_step or back
 * to the starting scale. All text is read through number_in, which refuses any text around the
 * number.
 */
#include "controls/scale.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

namespace quemira::controls {

namespace {

// The number the whole text spells, and nothing for text around it.
template <typename Number>
std::optional<Number> number_in(std::string_view text) {
  Number value{};
  const char* end = text.data() + text.size();
  // std::from_chars skips no leading spaces, so " 2", "2x" and "1.5 " all fail here, through
  // either the error or a stop short of the end.
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc() || stop != end) return std::nullopt;
  return value;
}

std::optional<double> from_gdk_scale(std::optional<std::string_view> text) {
  if (!text) return std::nullopt;
  const std::optional<int> factor = number_in<int>(*text);
  // Zero or a negative factor counts as no request, so the Xft.dpi value is tried next.
  if (!factor || *factor < 1) return std::nullopt;
  return *factor;
}

std::optional<double> from_xft_dpi(std::optional<std::string_view> text) {
  if (!text) return std::nullopt;
  const std::optional<double> dpi = number_in<double>(*text);
  // std::from_chars reads "inf" and "nan", hence the finiteness test; 144 dpi gives 1.5 and 120
  // gives 1.25.
  if (!dpi || !std::isfinite(*dpi) || *dpi <= 0) return std::nullopt;
  return *dpi / 96;
}

}  // namespace

double to_quarter(double value) {
  // 1.3 becomes 5.2 quarters, rounds to 5 and gives 1.25; 0.2 rounds to 0.25 and is clamped up to
  // 0.5.
  return std::clamp(std::round(value * 4) / 4, least_scale, most_scale);
}

double start_scale(const ScaleRequests& requests) {
  // The list's order is the requests' priority: an option wins over both desktop values, even when
  // they are usable.
  for (const std::optional<double> asked :
       {requests.option, from_gdk_scale(requests.gdk_scale), from_xft_dpi(requests.xft_dpi)}) {
    if (asked) return to_quarter(*asked);
  }
  return 1;
}

std::optional<double> scale_option(std::string_view text) {
  const std::optional<double> scale = number_in<double>(text);
  // Written as a negated range test so that a NaN also fails; a value in range is returned as
  // given, not yet rounded to a quarter.
  if (!scale || !(*scale >= least_scale && *scale <= most_scale)) return std::nullopt;
  return scale;
}

double fitting_scale(double asked, WindowSize designed, WindowSize room) {
  const auto fits = [&](double scale) {
    return std::lround(designed.width * scale) <= room.width &&
           std::lround(designed.height * scale) <= room.height;
  };
  if (fits(asked)) return asked;
  // Asked 2 for a 1220 by 540 design in a 1920 by 1080 room: 2440 is too wide, 1.75 gives 2135,
  // still too wide, and 1.5 gives 1830 by 810, which fits.
  double scale = scale_step(asked, -1);
  while (scale > least_scale && !fits(scale)) scale = scale_step(scale, -1);
  return scale;
}

double scale_step(double scale, int steps) {
  const double quarters = scale * 4;
  // The 1e-9 keeps a scale already on a quarter, whose quarter count may fall just short of a
  // whole number, from counting as the quarter below. 1.3 is 5.2 quarters: up takes floor 5 plus
  // 1, giving 1.5; down takes ceil 6 minus 1, giving 1.25.
  const double from = steps > 0 ? std::floor(quarters + 1e-9) : std::ceil(quarters - 1e-9);
  return std::clamp((from + steps) / 4, least_scale, most_scale);
}

double scale_after_key(ScaleKey key, double now, double start, double least) {
  switch (key) {
    case ScaleKey::larger:
      return scale_step(now, 1);
    case ScaleKey::smaller:
      // scale_step alone stops at least_scale; `least` can set a higher floor.
      return std::max(scale_step(now, -1), least);
    case ScaleKey::starting:
      // Ctrl+0, and any value outside the three keys, falls through to the starting scale.
      break;
  }
  return start;
}

}  // namespace quemira::controls
