#include "record/csv_export.h"

#include <ctime>
#include <string_view>

namespace quemira::record {

namespace {

constexpr std::string_view header = "time,folder,picture,answer,guess,result,look_ms,answer_ms,rows,columns\r\n";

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

std::string valid_utf8(std::string_view bytes) {
  std::string utf8;
  while (!bytes.empty()) {
    const std::size_t length = utf8_sequence(bytes);
    if (length == 0) {
      utf8 += "\xEF\xBF\xBD";
      bytes.remove_prefix(1);
    } else {
      utf8 += bytes.substr(0, length);
      bytes.remove_prefix(length);
    }
  }
  return utf8;
}

// Quoted only where a comma, a quote or a line break would cut the field.
std::string field(std::string_view bytes) {
  const std::string text = valid_utf8(bytes);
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
  return iso_time(turn.started_at_ms) + "," + field(turn.folder) + "," + field(turn.picture) + "," +
         field(turn.answer) + "," + field(turn.guess) + "," + result_name(turn.outcome) + "," +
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
