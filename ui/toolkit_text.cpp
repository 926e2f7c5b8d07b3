/*
 * Converts the game's texts to UTF-8 for the toolkit, keeping the last conversion of one text or
 * every conversion of a set.
 */
#include "ui/toolkit_text.h"

#include "core/encoding.h"

namespace quemira::ui {

std::string toolkit_text(const core::Text& text) { return core::utf8_from_text(text); }

const std::string& ToolkitText::operator()(const core::Text& text) {
  // An empty optional differs from every text, so the first call always converts.
  if (converted_ != text) {
    utf8_ = toolkit_text(text);
    converted_ = text;
  }
  return utf8_;
}

const char* ToolkitTexts::operator()(const core::Text& text) {
  auto found = utf8_.find(text);
  if (found == utf8_.end()) found = utf8_.emplace(text, toolkit_text(text)).first;
  return found->second.c_str();
}

}  // namespace quemira::ui
