#include "core/translation.h"

#include <libintl.h>

#include <charconv>
#include <limits>

#include "core/encoding.h"

namespace quemira::core {

namespace {

// The domain's codeset is UTF-8 (set at start-up), so a translation comes
// back in the form of its key whatever the locale's character set.
Text from_catalogue(const char* utf8) { return text_from_utf8(utf8).value_or(Text()); }

bool is_digit(char c) { return c >= '0' && c <= '9'; }

bool is_placeholder_letter(char c) { return c == 'd' || c == 's' || c == 'g'; }

}  // namespace

Filling::Filling(double number) {
  char digits[32];
  const auto written = std::to_chars(digits, digits + sizeof digits, number);
  text.assign(digits, written.ptr);
}

Text translated(const char8_t* message) {
  return from_catalogue(dgettext(text_domain, reinterpret_cast<const char*>(message)));
}

Text counted_form(const char8_t* message, std::int64_t count) {
  const auto key = reinterpret_cast<const char*>(message);
  // The plural rules take no sign: a negative count reads in the form of
  // many, "-1 turns".
  const unsigned long form_count =
      count < 0 ? static_cast<unsigned long>(std::numeric_limits<long>::max())
                : static_cast<unsigned long>(count);
  return from_catalogue(dngettext(text_domain, key, key, form_count));
}

// A code page 936 trail byte is never '%' (they run from 0x40), so scanning
// bytes finds only real placeholders.
Text filled_in(std::string_view form, std::initializer_list<Filling> fillings) {
  Text filled;
  std::size_t next = 0;
  for (std::size_t i = 0; i < form.size(); ++i) {
    if (form[i] != '%' || i + 1 == form.size()) {
      filled += form[i];
      continue;
    }
    if (form[i + 1] == '%') {
      filled += '%';
      ++i;
      continue;
    }
    // %d, or %N$d with N counted from 1 (a %0$d matches no filling).
    std::size_t letter = i + 1, position = 0;
    while (letter < form.size() && is_digit(form[letter]) && position <= fillings.size())
      position = position * 10 + static_cast<std::size_t>(form[letter++] - '0');
    const bool numbered = letter > i + 1 && letter < form.size() && form[letter] == '$';
    letter = numbered ? letter + 1 : i + 1;
    const std::size_t index = numbered ? position - 1 : next;
    if (letter < form.size() && is_placeholder_letter(form[letter]) && index < fillings.size()) {
      filled += fillings.begin()[index].text;
      if (!numbered) ++next;
      i = letter;
      continue;
    }
    filled += form[i];
  }
  return filled;
}

}  // namespace quemira::core
