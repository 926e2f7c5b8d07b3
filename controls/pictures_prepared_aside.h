#pragma once

#include <functional>
#include <vector>

#include "controls/picture_box.h"
#include "core/byte_data.h"

namespace quemira::controls {

// What a picture is prepared for: its box as it is when the order is given.
struct BoxLook {
  int width;
  int height;
  picture::Rgb background;
  picture::Resampling resampling;
  picture::Fit fit;
};

// Makes the bytes ready for a box of that look in a way of its own; unset,
// the bytes are decoded as they are.
using Preparation = std::function<picture::PreparedPicture(core::SharedBytes, const BoxLook&)>;

// A box and how to have the bytes of its next picture, be it reading a file
// or bytes already at hand. `bytes` and `prepare` run on a worker thread:
// they touch no control, let no exception out and own what they read from, as
// they may still run once the window is gone.
struct PictureOrder {
  PictureBox* box;
  std::function<core::SharedBytes()> bytes;
  Preparation prepare = nullptr;
};

// Prepares every order's picture for its box as the box is now (inner size,
// background, resampling, fit) on up to `threads` worker threads while the calling
// thread goes on handling window events, then sets them on their boxes in
// order with no event in between, so that they all appear at once. Once
// `given_up` says yes after events were handled (the window was closed),
// nothing is set, and this returns without waiting for the pictures under
// way. Gives whether the pictures were set.
bool set_pictures_prepared_aside(const std::vector<PictureOrder>& orders, unsigned threads,
                                 const std::function<bool()>& given_up);

}  // namespace quemira::controls
