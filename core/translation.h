#pragma once

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "core/text.h"

namespace quemira::core {

// The catalogues' name: share/locale/LANG/LC_MESSAGES/quemira.mo.
inline constexpr const char* text_domain = "quemira";

// What goes into a placeholder: a number as decimal digits (a fraction in the
// shortest form that reads back the same), a text as it is.
struct Filling {
  Filling(std::integral auto number) : text(std::to_string(number)) {}
  Filling(double number);
  Filling(const Text& shown) : text(shown) {}
  Filling(const char* shown) : text(shown) {}

  Text text;
};

// Each %d, %s or %g of the form replaced by the next filling, %N$d (or $s,
// $g) by the Nth, %% by %; a placeholder with no filling stays as it is. The
// letter does not change how a filling is written: the fillings' types do.
Text filled_in(std::string_view form, std::initializer_list<Filling> fillings);

// A text the player reads, in the player's language. The message is the
// game's own Chinese text as UTF-8 (a u8 literal, whatever the execution
// character set), which is also the key of its translations; what comes back
// is a code page 936 text like every other of the program. With no catalogue
// bound, or none for the player's language, it is the message itself.
// Numbers and texts go inside the message as placeholders, filled after
// translation, so that a translation places them in its own sentence.
Text translated(const char8_t* message);

template <typename... Values>
requires(sizeof...(Values) > 0) Text translated(const char8_t* message, const Values&... values) {
  return filled_in(translated(message), {Filling(values)...});
}

// A message about `count` things, in the form the player's language gives
// that count (English "1 turn", "2 turns"). The count only picks the form:
// it fills a placeholder only when it is among the values.
Text counted_form(const char8_t* message, std::int64_t count);

template <typename... Values>
Text counted(const char8_t* message, std::int64_t count, const Values&... values) {
  return filled_in(counted_form(message, count), {Filling(values)...});
}

}  // namespace quemira::core
