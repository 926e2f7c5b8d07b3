#include "record/csv_export.h"

#include <iconv.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <optional>
#include <string_view>

namespace quemira::record {

namespace {

constexpr std::string_view header =
    "time,folder,picture,answer,guess,result,look_ms,answer_ms,rows,columns\r\n";

// The length of the valid UTF-8 sequence at the start of `bytes`, or 0.
std::size_t utf8_sequence(std::string_view bytes) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
  const unsigned char lead = byte(0);
  if (lead < 0x80) return 1;
  std::size_t length;
  unsigned char low = 0x80, high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (bytes.size() < length) return 0;
  if (byte(1) < low || byte(1) > high) return 0;
  for (std::size_t i = 2; i < length; ++i)
    if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
  return length;
}

// A name not in UTF-8 is most likely in code page 936, as the game reads it;
// GB18030 reads all of code page 936 and more.
std::optional<std::string> utf8_from_code_page_936(std::string_view bytes) {
  const iconv_t converter = iconv_open("UTF-8", "GB18030");
  if (converter == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  std::string utf8(bytes.size() * 4, '\0');
  char* in = const_cast<char*>(bytes.data());
  std::size_t in_left = bytes.size();
  char* out = utf8.data();
  std::size_t out_left = utf8.size();
  const bool whole =
      iconv(converter, &in, &in_left, &out, &out_left) != static_cast<std::size_t>(-1) &&
      iconv(converter, nullptr, nullptr, &out, &out_left) != static_cast<std::size_t>(-1);
  iconv_close(converter);
  if (!whole) return std::nullopt;
  utf8.resize(utf8.size() - out_left);
  return utf8;
}

// A name's bytes as UTF-8 text that gives them back: a backslash is written
// twice, and a name in neither UTF-8 nor code page 936 has each byte outside
// UTF-8 written as \x and two hex digits.
std::string name_text(std::string_view bytes) {
  std::string text;
  bool utf8 = true;
  for (std::string_view rest = bytes; !rest.empty();) {
    const std::size_t length = utf8_sequence(rest);
    if (length == 0) {
      utf8 = false;
      break;
    }
    rest.remove_prefix(length);
  }
  std::optional<std::string> read;
  if (utf8) read = std::string(bytes);
  if (!read) read = utf8_from_code_page_936(bytes);
  if (read) {
    for (const char c : *read) {
      if (c == '\\') text += '\\';
      text += c;
    }
    return text;
  }
  while (!bytes.empty()) {
    const std::size_t length = utf8_sequence(bytes);
    if (length == 0) {
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\x%02x", static_cast<unsigned char>(bytes[0]));
      text += escaped;
      bytes.remove_prefix(1);
    } else {
      if (bytes[0] == '\\') text += '\\';
      text += bytes.substr(0, length);
      bytes.remove_prefix(length);
    }
  }
  return text;
}

// Quoted only where a comma, a quote or a line break would cut the field. A
// field a spreadsheet would take for a formula is opened with an apostrophe:
// names kept before names were made absolute may start so.
std::string field(std::string text) {
  if (!text.empty() && text[0] != '\0' && std::strchr("=+-@\t\r", text[0]) != nullptr)
    text = "'" + text;
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string quoted = "\"";
  for (const char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

std::string iso_time(std::int64_t ms) {
  const std::time_t seconds = static_cast<std::time_t>(ms / 1000);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[40];
  const std::size_t length = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
  std::snprintf(text + length, sizeof text - length, ".%03dZ", static_cast<int>(ms % 1000));
  return text;
}

const char* result_name(Outcome outcome) {
  switch (outcome) {
    case Outcome::right:
      return "right";
    case Outcome::wrong:
      return "wrong";
    case Outcome::abandoned:
      break;
  }
  return "abandoned";
}

}  // namespace

std::string csv_line(const KeptTurn& turn) {
  return iso_time(turn.started_at_ms) + "," + field(name_text(turn.folder)) + "," +
         field(name_text(turn.picture)) + "," + field(name_text(turn.answer)) + "," +
         field(name_text(turn.guess)) + "," + result_name(turn.outcome) + "," +
         std::to_string(turn.look_ms) + "," + std::to_string(turn.answer_ms) + "," +
         std::to_string(turn.rows) + "," + std::to_string(turn.columns) + "\r\n";
}

bool export_csv(Reader& reader, std::FILE* out) {
  bool written = std::fwrite(header.data(), 1, header.size(), out) == header.size();
  reader.each_turn([&](const KeptTurn& turn) {
    const std::string line = csv_line(turn);
    written = written && std::fwrite(line.data(), 1, line.size(), out) == line.size();
  });
  return std::fflush(out) == 0 && written;
}

}  // namespace quemira::record
