#include "core/encoding.h"

#include <cerrno>

namespace quemira::core {

namespace {

const iconv_t no_converter = reinterpret_cast<iconv_t>(-1);

// Marks a byte of a name that is no valid UTF-8; never a byte of a GB18030
// text.
constexpr char held_byte = '\xFF';

bool is_ascii(std::string_view bytes) {
  for (const char byte : bytes)
    if (static_cast<unsigned char>(byte) >= 0x80) return false;
  return true;
}

// What becomes of input that does not convert: something for it is appended
// to the output and the count of input bytes it stands for is given, or
// nothing to fail the whole conversion.
using Unconverted = std::optional<std::size_t> (*)(std::string_view rest, std::string& output);

std::optional<std::size_t> fail(std::string_view, std::string&) { return std::nullopt; }

std::optional<std::size_t> hold_byte(std::string_view rest, std::string& output) {
  output += held_byte;
  output += rest.front();
  return 1;
}

std::optional<std::size_t> give_back_held_byte(std::string_view rest, std::string& output) {
  if (rest.size() >= 2 && rest[0] == held_byte && static_cast<unsigned char>(rest[1]) >= 0x80) {
    output += rest[1];
    return 2;
  }
  return 1;  // dropped
}

// Converts the whole input, handing every part that does not convert to
// `unconverted`.
std::optional<std::string> convert(iconv_t converter, std::string_view input,
                                   Unconverted unconverted) {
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
    const std::optional<std::size_t> skipped = unconverted({in, in_left}, output);
    if (!skipped) return std::nullopt;
    in += *skipped;
    in_left -= *skipped;
  }
  return output;
}

std::optional<std::string> convert_once(const char* to, const char* from, std::string_view input,
                                        Unconverted unconverted) {
  if (is_ascii(input)) return std::string(input);  // no converter needed
  const iconv_t converter = iconv_open(to, from);
  std::optional<std::string> output = convert(converter, input, unconverted);
  if (converter != no_converter) iconv_close(converter);
  return output;
}

}  // namespace

std::optional<Text> text_from_utf8(std::string_view utf8) {
  return convert_once("GB18030", "UTF-8", utf8, fail);
}

Text text_from_name(std::string_view name) {
  return convert_once("GB18030", "UTF-8", name, hold_byte).value_or(Text());
}

std::string utf8_from_text(std::string_view text) {
  return convert_once("UTF-8", "GB18030", text, give_back_held_byte).value_or(std::string());
}

NameConverter::NameConverter() : converter_(iconv_open("GB18030", "UTF-8")) {}

NameConverter::~NameConverter() {
  if (converter_ != no_converter) iconv_close(converter_);
}

Text NameConverter::text_from_name(std::string_view name) {
  return convert(converter_, name, hold_byte).value_or(Text());
}

}  // namespace quemira::core
