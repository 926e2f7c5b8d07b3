#include "core/encoding.h"

#include <cerrno>

namespace quemira::core {

namespace {

const iconv_t no_converter = reinterpret_cast<iconv_t>(-1);

bool is_ascii(std::string_view bytes) {
  for (const char byte : bytes)
    if (static_cast<unsigned char>(byte) >= 0x80) return false;
  return true;
}

// Converts the whole input; an invalid sequence either fails the conversion
// or, when skipping, drops one byte and goes on.
std::optional<std::string> convert(iconv_t converter, std::string_view input, bool skip_invalid) {
  // Both encodings write ASCII as itself, and most names are ASCII.
  if (is_ascii(input)) return std::string(input);
  if (converter == no_converter) return std::nullopt;
  iconv(converter, nullptr, nullptr, nullptr, nullptr);
  std::string output;
  char* in = const_cast<char*>(input.data());
  std::size_t in_left = input.size();
  char buffer[1024];
  while (in_left > 0) {
    char* out = buffer;
    std::size_t out_left = sizeof buffer;
    const std::size_t result = iconv(converter, &in, &in_left, &out, &out_left);
    output.append(buffer, static_cast<std::size_t>(out - buffer));
    if (result != static_cast<std::size_t>(-1) || errno == E2BIG) continue;
    if (!skip_invalid) return std::nullopt;
    ++in;
    --in_left;
  }
  return output;
}

std::optional<std::string> convert_once(const char* to, const char* from, std::string_view input,
                                        bool skip_invalid) {
  if (is_ascii(input)) return std::string(input);  // no converter needed
  const iconv_t converter = iconv_open(to, from);
  std::optional<std::string> output = convert(converter, input, skip_invalid);
  if (converter != no_converter) iconv_close(converter);
  return output;
}

}  // namespace

std::optional<Text> text_from_utf8(std::string_view utf8) {
  return convert_once("GB18030", "UTF-8", utf8, false);
}

std::string utf8_from_text(std::string_view text) {
  return convert_once("UTF-8", "GB18030", text, true).value_or(std::string());
}

NameConverter::NameConverter() : converter_(iconv_open("GB18030", "UTF-8")) {}

NameConverter::~NameConverter() {
  if (converter_ != no_converter) iconv_close(converter_);
}

std::optional<Text> NameConverter::text_from_utf8(std::string_view utf8) {
  return convert(converter_, utf8, false);
}

}  // namespace quemira::core
