#pragma once

#include "picture/stretch.h"

namespace quemira::ui {

// Picture boxes play animations on the toolkit's timers from now on; gives
// the resampling that the screen's colour depth calls for. Call once at
// start-up, before any picture is set.
picture::Resampling use_toolkit_for_pictures();

}  // namespace quemira::ui
