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
  // A count beyond what the catalogues' rules take reads in the form of many.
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
    // %d, or %N$d with N counted from 1.
    std::size_t at = i + 1, position = 0;
    while (at < form.size() && is_digit(form[at]) && position < fillings.size() + 1)
      position = position * 10 + static_cast<std::size_t>(form[at++] - '0');
    const bool numbered = at > i + 1 && at < form.size() && form[at] == '$';
    if (numbered) ++at;
    if (at > i + 1 && !numbered) at = i + 1;
    if (at < form.size() && is_placeholder_letter(form[at])) {
      const std::size_t index = numbered ? position - 1 : next++;
      if ((!numbered || position > 0) && index < fillings.size()) {
        filled += fillings.begin()[index].text;
        i = at;
        continue;
      }
    }
    filled += form[i];
  }
  return filled;
}

}  // namespace quemira::core
