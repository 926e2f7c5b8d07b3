#pragma once

#include <optional>
#include <string>
#include <unordered_map>

#include "core/text.h"

// The game's texts are code page 936 and the toolkit draws UTF-8: a text is
// converted where it enters the toolkit, and a repaint reuses the conversion.
namespace quemira::ui {

// For a text the toolkit keeps a copy of (a caption, a tooltip, a box's words).
std::string toolkit_text(const core::Text& text);

// The UTF-8 form of one changing text drawn at every repaint, converted again
// only when the text has changed since the last repaint.
class ToolkitText {
 public:
  const std::string& operator()(const core::Text& text);

 private:
  std::optional<core::Text> converted_;
  std::string utf8_;
};

// The UTF-8 forms of a set of texts that stay as they are while they are
// drawn (a page shown until its window closes), each converted once.
class ToolkitTexts {
 public:
  const char* operator()(const core::Text& text);

 private:
  std::unordered_map<core::Text, std::string> utf8_;
};

}  // namespace quemira::ui
