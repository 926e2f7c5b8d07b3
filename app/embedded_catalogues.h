#pragma once

#include <span>

namespace quemira::app {

// A compiled catalogue the program carries inside itself.
struct EmbeddedCatalogue {
  const char* language;  // the folder under locale/: en, zh_TW, ...
  std::span<const unsigned char> bytes;
};

std::span<const EmbeddedCatalogue> embedded_catalogues();

// Differs between builds whose catalogues differ, so that catalogues written
// out by one build are never taken for another's.
const char* embedded_catalogues_digest();

}  // namespace quemira::app
