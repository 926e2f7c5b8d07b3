#pragma once

#include <concepts>
#include <initializer_list>
#include <string>

#include "core/text.h"

namespace quemira::core {

// The catalogues' name: share/locale/LANG/LC_MESSAGES/quemira.mo.
inline constexpr const char* text_domain = "quemira";

// A text the player reads, in the player's language. The message is the
// game's own Chinese text as UTF-8 (a u8 literal, whatever the execution
// character set), which is also the key of its translations; what comes back
// is a code page 936 text like every other of the program. With no catalogue
// bound, or none for the player's language, it is the message itself.
Text translated(const char8_t* message);

// Each %d of the format replaced by the next number, %% by %; a %d beyond the
// last number stays as it is.
Text filled_in(const Text& format, std::initializer_list<std::string> numbers);

// Numbers go inside the message as %d placeholders, filled after translation,
// so that a translation places them in its own sentence; they keep their
// order.
template <std::integral... Numbers>
Text translated(const char8_t* message, Numbers... numbers) {
  return filled_in(translated(message), {std::to_string(numbers)...});
}

}  // namespace quemira::core
