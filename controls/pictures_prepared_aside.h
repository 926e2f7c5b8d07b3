#pragma once

#include <functional>
#include <vector>

#include "controls/picture_box.h"
#include "core/byte_data.h"

namespace quemira::controls {

// A box and how to have the bytes of its next picture, be it reading a file
// or bytes already at hand. `bytes` runs on a worker thread: it touches no
// control, lets no exception out and owns what it reads from, as it may still
// run once the window is gone.
struct PictureOrder {
  PictureBox* box;
  std::function<core::SharedBytes()> bytes;
};

// Prepares every order's picture for its box as the box is now (inner size,
// background, resampling) on up to `threads` worker threads while the calling
// thread goes on handling window events, then sets them on their boxes in
// order with no event in between, so that they all appear at once. Once
// `given_up` says yes after events were handled (the window was closed),
// nothing is set, and this returns without waiting for the pictures under
// way. Gives whether the pictures were set.
bool set_pictures_prepared_aside(const std::vector<PictureOrder>& orders, unsigned threads,
                                 const std::function<bool()>& given_up);

}  // namespace quemira::controls
