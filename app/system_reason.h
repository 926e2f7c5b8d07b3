#pragma once

#include "core/text.h"

namespace quemira::app {

// The system's words for an errno value, as a text of the game.
core::Text system_reason(int error);

}  // namespace quemira::app
