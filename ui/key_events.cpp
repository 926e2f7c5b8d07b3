#include "ui/key_events.h"

#include <FL/Fl.H>

#include <string_view>

namespace quemira::ui {

namespace {

using controls::Key;

struct KeyBinding {
  int toolkit_key;  // as the key is marked, unshifted; keypad keys apart
  bool ctrl;
  Key key;
};

// Letters come unshifted, so A and a are one key; keypad keys are told by the
// key itself, so their digits count with Num Lock on or off.
constexpr KeyBinding bindings[] = {
    {FL_F + 1, false, Key::f1},         {FL_F + 2, false, Key::f2},
    {FL_F + 5, false, Key::f5},         {'r', true, Key::ctrl_r},
    {'q', true, Key::ctrl_q},           {',', true, Key::ctrl_comma},
    {FL_Escape, false, Key::escape},    {FL_Enter, false, Key::enter},
    {FL_KP_Enter, false, Key::enter},   {'a', false, Key::letter_a},
    {'b', false, Key::letter_b},        {'c', false, Key::letter_c},
    {'d', false, Key::letter_d},        {'e', false, Key::letter_e},
    {'f', false, Key::letter_f},        {'1', false, Key::digit_1},
    {'2', false, Key::digit_2},         {'3', false, Key::digit_3},
    {'4', false, Key::digit_4},         {'5', false, Key::digit_5},
    {'6', false, Key::digit_6},         {FL_KP + '1', false, Key::digit_1},
    {FL_KP + '2', false, Key::digit_2}, {FL_KP + '3', false, Key::digit_3},
    {FL_KP + '4', false, Key::digit_4}, {FL_KP + '5', false, Key::digit_5},
    {FL_KP + '6', false, Key::digit_6},
};
}  // namespace

std::optional<controls::Key> game_key_of_event() {
  // Alt and the logo key belong to the desktop's own shortcuts.
  if (Fl::event_state(FL_ALT | FL_META) != 0) return std::nullopt;
  const bool ctrl = Fl::event_state(FL_CTRL) != 0;
  for (const KeyBinding& binding : bindings)
    if (binding.toolkit_key == Fl::event_original_key() && binding.ctrl == ctrl) return binding.key;
  return std::nullopt;
}

std::optional<controls::ScaleKey> scale_key_of_event() {
  if (!Fl::event_state(FL_CTRL) || Fl::event_state(FL_ALT | FL_META)) return std::nullopt;
  const int key = Fl::event_key();
  // Plus shares its key with '=' on most layouts; Ctrl+= counts too, as it
  // does in other programs.
  const std::string_view text = Fl::event_text();
  if (key == '=' || key == '+' || key == FL_KP + '+' || text == "+")
    return controls::ScaleKey::larger;
  if (key == '-' || key == FL_KP + '-') return controls::ScaleKey::smaller;
  if (key == '0' || key == FL_KP + '0') return controls::ScaleKey::starting;
  return std::nullopt;
}

bool fullscreen_key_of_event() {
  return Fl::event_key() == FL_F + 11 && !Fl::event_state(FL_SHIFT | FL_CTRL | FL_ALT | FL_META);
}

}  // namespace quemira::ui
