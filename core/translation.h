#pragma once

#include "core/text.h"

namespace quemira::core {

// A text the player reads, in the player's language. The message is the
// game's own Chinese text as UTF-8 (a u8 literal, whatever the execution
// character set), which is also the key of its translations; what comes back
// is a code page 936 text like every other of the program. Numbers go inside
// the message as printf placeholders, filled after translation, so that a
// translation can move them.
Text translated(const char8_t* message);

}  // namespace quemira::core
