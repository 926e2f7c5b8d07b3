#pragma once

#include "controls/control.h"
#include "core/text.h"

namespace quemira::controls {

// An edit box as the game uses it: a text store, whether the player sees it
// or not.
class EditBox : public Control {
 public:
  EditBox(core::Text text, bool visible) : Control(visible), text_(std::move(text)) {}

  // The whole current text, line breaks included.
  const core::Text& text() const { return text_; }
  void set_text(core::Text text) {
    text_ = std::move(text);
    changed();
  }

 private:
  core::Text text_;
};

}  // namespace quemira::controls
