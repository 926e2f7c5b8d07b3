#include "app/languages.h"

#include <fcntl.h>
#include <libintl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <span>
#include <string>

#include "app/embedded_catalogues.h"
#include "core/encoding.h"
#include "core/program_directory.h"
#include "core/translation.h"

namespace quemira::app {

namespace {

bool is_folder(const std::string& path) {
  struct stat status {};
  return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

std::string catalogue_in(const std::string& folder, const char* language) {
  return folder + "/" + language + "/LC_MESSAGES/" + core::text_domain + ".mo";
}

bool holds_catalogues(const std::string& folder) {
  return std::ranges::any_of(embedded_catalogues(), [&folder](const EmbeddedCatalogue& c) {
    struct stat status {};
    return stat(catalogue_in(folder, c.language).c_str(), &status) == 0 && S_ISREG(status.st_mode);
  });
}

// Makes every missing folder of the path, each for the player alone.
bool make_folders(const std::string& path) {
  for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
    const std::string folder = path.substr(0, slash);
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return false;
    if (slash == std::string::npos) return is_folder(path);
  }
}

// Written beside its place and renamed there, so that a game started at the
// same moment reads either no catalogue or a whole one.
bool write_catalogue(const std::string& path, std::span<const unsigned char> bytes) {
  struct stat status {};
  if (stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
      static_cast<std::size_t>(status.st_size) == bytes.size())
    return true;
  if (!make_folders(path.substr(0, path.rfind('/')))) return false;
  std::string temporary = path + ".XXXXXX";
  const int file = mkostemp(temporary.data(), O_CLOEXEC);
  if (file < 0) return false;
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t written = write(file, bytes.data() + done, bytes.size() - done);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) break;
    done += static_cast<std::size_t>(written);
  }
  const bool whole = close(file) == 0 && done == bytes.size();
  if (whole && rename(temporary.c_str(), path.c_str()) == 0) return true;
  unlink(temporary.c_str());
  return false;
}

// The runtime folder is the player's alone and emptied at log-out; without
// one, the cache folder is the player's too.
std::optional<std::string> private_folder() {
  const auto absolute = [](const char* path) { return path != nullptr && path[0] == '/'; };
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (absolute(runtime) && is_folder(runtime)) return std::string(runtime) + "/quemira";
  const char* cache = std::getenv("XDG_CACHE_HOME");
  if (absolute(cache)) return std::string(cache) + "/quemira";
  const char* home = std::getenv("HOME");
  if (absolute(home)) return std::string(home) + "/.cache/quemira";
  return std::nullopt;
}

// The catalogues the program carries, written out where gettext can read
// them; none when they cannot all be written.
std::optional<std::string> written_catalogues() {
  const std::optional<std::string> folder = private_folder();
  if (!folder) return std::nullopt;
  const std::string locale = *folder + "/locale-" + embedded_catalogues_digest();
  for (const EmbeddedCatalogue& catalogue : embedded_catalogues())
    if (!write_catalogue(catalogue_in(locale, catalogue.language), catalogue.bytes))
      return std::nullopt;
  return locale;
}

bool speaks_the_messages_themselves() {
  const char* messages = std::setlocale(LC_MESSAGES, nullptr);
  return messages == nullptr || std::strcmp(messages, "C") == 0 ||
         std::strcmp(messages, "POSIX") == 0;
}

// The build puts the compiled catalogues in locale/ beside the program; an
// installed program finds them under share/, relative to its own folder so
// that any prefix works. A program copied away from both writes out the
// catalogues it carries, but only when the locale asks for a translation.
std::string catalogue_folder() {
  const std::string program = core::utf8_from_text(core::program_directory());
  const std::string beside = program + "/locale";
  if (is_folder(beside)) return beside;
  const std::string installed = program + "/" QUEMIRA_LOCALE_FROM_PROGRAM;
  if (holds_catalogues(installed) || speaks_the_messages_themselves()) return installed;
  return written_catalogues().value_or(installed);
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
