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

// A file system name is bytes, most often UTF-8, but not always: an archive
// made on a system that names files in code page 936 unpacks to names of
// those bytes. Valid UTF-8 converts as text_from_utf8 does; every byte of a
// sequence that is no valid UTF-8 is held as the pair 0xFF and that byte. No
// code page 936 or GB18030 text holds 0xFF, and the pair reads as one
// double-byte character, so splitting and searching texts keep it whole.
Text text_from_name(std::string_view name);

// Gives a held byte pair back as its own byte, so that a name from
// text_from_name returns to the file system as the bytes it had. Other bytes
// that are no valid GB18030 (a double-byte character cut in two) are dropped.
std::string utf8_from_text(std::string_view text);

// Turns many names into texts with one converter: setting one up costs far
// more than converting a name.
class NameConverter {
 public:
  NameConverter();
  ~NameConverter();
  NameConverter(const NameConverter&) = delete;
  NameConverter& operator=(const NameConverter&) = delete;

  // As text_from_name.
  Text text_from_name(std::string_view name);

 private:
  iconv_t converter_;
};

}  // namespace quemira::core
