/*
 * Two controls on top of Control's shared visibility and listener: a Label whose caption can be
 * replaced, and a Button whose caption and tooltip are fixed once made. Each holds a callback slot
 * that callers test before calling.
 */
#pragma once

#include <functional>

#include "controls/control.h"
#include "core/text.h"

namespace quemira::controls {

// The selector labels report double-clicks to the game; only the countdown
// changes its caption.
class Label : public Control {
 public:
  Label(core::Text caption, bool visible) : Control(visible), caption_(std::move(caption)) {}
  const core::Text& caption() const { return caption_; }
  void set_caption(core::Text caption) {
    // The caption is stored before changed() runs, so the listener reads the new one.
    caption_ = std::move(caption);
    changed();
  }

  std::function<void()> double_clicked;

 private:
  core::Text caption_;
};

class Button : public Control {
 public:
  Button(core::Text caption, bool visible, core::Text tooltip)
      : Control(visible), caption_(std::move(caption)), tooltip_(std::move(tooltip)) {}
  const core::Text& caption() const { return caption_; }
  const core::Text& tooltip() const { return tooltip_; }

  std::function<void()> clicked;

 private:
  core::Text caption_;
  core::Text tooltip_;
};

}  // namespace quemira::controls
