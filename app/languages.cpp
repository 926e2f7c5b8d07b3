#include "app/languages.h"

#include <libintl.h>
#include <sys/stat.h>

#include <clocale>
#include <string>

#include "core/encoding.h"
#include "core/program_directory.h"
#include "core/translation.h"

namespace quemira::app {

namespace {

bool is_folder(const std::string& path) {
  struct stat status {};
  return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// The build puts the compiled catalogues in locale/ beside the program; an
// installed program finds them under share/, relative to its own folder so
// that any prefix works.
std::string catalogue_folder() {
  const std::string program = core::utf8_from_text(core::program_directory());
  const std::string beside = program + "/locale";
  if (is_folder(beside)) return beside;
  return program + "/" QUEMIRA_LOCALE_FROM_PROGRAM;
}

}  // namespace

void use_players_language() {
  std::setlocale(LC_ALL, "");
  // "--scale 1,5" is no scale under any locale, and the toolkit writes and
  // reads numbers with a point.
  std::setlocale(LC_NUMERIC, "C");
  bindtextdomain(core::text_domain, catalogue_folder().c_str());
  bind_textdomain_codeset(core::text_domain, "UTF-8");
  textdomain(core::text_domain);
}

}  // namespace quemira::app
