#pragma once

#include <iconv.h>

#include <optional>
#include <string>
#include <string_view>

#include "core/text.h"

namespace quemira::core {

// The program's texts are code page 936; the file system and the toolkit speak
// UTF-8. GB18030 is the superset of code page 936 that maps every Unicode
// character, so a name survives the round trip whatever it contains.
std::optional<Text> text_from_utf8(std::string_view utf8);

// Bytes that are no valid GB18030 (a double-byte character cut in two) are
// dropped.
std::string utf8_from_text(std::string_view text);

// Turns many names into texts with one converter: setting one up costs far
// more than converting a name. Gives nothing for a name that is no valid
// UTF-8, as text_from_utf8 does.
class NameConverter {
 public:
  NameConverter();
  ~NameConverter();
  NameConverter(const NameConverter&) = delete;
  NameConverter& operator=(const NameConverter&) = delete;

  std::optional<Text> text_from_utf8(std::string_view utf8);

 private:
  iconv_t converter_;
};

}  // namespace quemira::core
