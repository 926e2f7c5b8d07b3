#include "core/translation.h"

#include <libintl.h>

#include "core/encoding.h"

namespace quemira::core {

Text translated(const char8_t* message) {
  // The domain's codeset is UTF-8 (set at start-up), so a translation comes
  // back in the form of its key whatever the locale's character set.
  const char* utf8 = dgettext(text_domain, reinterpret_cast<const char*>(message));
  return text_from_utf8(utf8).value_or(Text());
}

// A code page 936 trail byte is never '%' (they run from 0x40), so scanning
// bytes finds only real placeholders.
Text filled_in(const Text& format, std::initializer_list<std::string> numbers) {
  Text filled;
  const std::string* next = numbers.begin();
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (format[i] == '%' && i + 1 < format.size()) {
      if (format[i + 1] == '%') {
        filled += '%';
        ++i;
        continue;
      }
      if (format[i + 1] == 'd' && next != numbers.end()) {
        filled += *next++;
        ++i;
        continue;
      }
    }
    filled += format[i];
  }
  return filled;
}

}  // namespace quemira::core
