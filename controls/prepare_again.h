#pragma once

#include <functional>
#include <span>

#include "controls/picture_box.h"

namespace quemira::controls {

// Prepares the picture of every box that shows one prepared for another size
// again from its bytes, for the box's size now, on up to `threads` worker
// threads while the calling thread handles window events; then sets them all
// at once. Nothing is set once `overtaken` says yes after events were
// handled, nor when any of those boxes was given other bytes meanwhile: its
// old bytes are not wanted then.
void prepare_again(std::span<PictureBox* const> boxes, unsigned threads,
                   const std::function<bool()>& overtaken);

}  // namespace quemira::controls
