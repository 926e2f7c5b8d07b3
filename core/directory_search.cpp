#include "core/directory_search.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <optional>

#include "core/encoding.h"
#include "core/file_descriptor.h"
#include "core/open_path.h"

namespace quemira::core {

namespace {

// Only ASCII letters fold: the bytes of a UTF-8 sequence stay as they are,
// whatever the locale.
char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool same_letter(char a, char b) { return ascii_lower(a) == ascii_lower(b); }

// "*" and then plain characters: the name ends with those, the common case of
// a walk that tests every file against "*.jpg" and its like.
std::optional<bool> matches_ending(std::string_view wildcard, std::string_view name) {
  if (!wildcard.starts_with('*')) return std::nullopt;
  const std::string_view ending = wildcard.substr(1);
  if (ending.find_first_of("*?") != std::string_view::npos) return std::nullopt;
  if (name.size() < ending.size()) return false;
  const std::string_view tail = name.substr(name.size() - ending.size());
  return std::equal(ending.begin(), ending.end(), tail.begin(), same_letter);
}

}  // namespace

bool is_folder(int folder, unsigned char type, const char* name) {
  if (type == DT_DIR) return true;
  if (type != DT_LNK && type != DT_UNKNOWN) return false;
  // A link counts as what it leads to, so a picture folder may be a link to a
  // folder kept elsewhere.
  struct stat target {};
  return fstatat(folder, name, &target, 0) == 0 && S_ISDIR(target.st_mode);
}

bool wildcard_matches(std::string_view wildcard, std::string_view name) {
  if (wildcard == "*.*") wildcard = "*";
  if (const std::optional<bool> matches = matches_ending(wildcard, name)) return *matches;
  // Greedy matching with one backtrack point; names are UTF-8, whose
  // multi-byte sequences never hold ASCII bytes, so byte-wise folding is safe.
  std::size_t w = 0, n = 0, star = std::string_view::npos, resume = 0;
  while (n < name.size()) {
    if (w < wildcard.size() && wildcard[w] == '*') {
      star = w++;
      resume = n;
    } else if (w < wildcard.size() && (wildcard[w] == '?' || same_letter(wildcard[w], name[n]))) {
      ++w;
      ++n;
    } else if (star != std::string_view::npos) {
      w = star + 1;
      n = ++resume;
    } else {
      return false;
    }
  }
  while (w < wildcard.size() && wildcard[w] == '*') ++w;
  return w == wildcard.size();
}

Text DirectorySearch::next(const Text& pattern, EntryFilter filter) {
  if (!pattern.empty()) {
    close();
    const std::size_t slash = pattern.rfind('/');
    const Text folder = slash == Text::npos ? Text(".") : pattern.substr(0, slash + 1);
    wildcard_utf8_ = utf8_from_text(slash == Text::npos ? pattern : pattern.substr(slash + 1));
    FileDescriptor opened = open_path(utf8_from_text(folder), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (opened) {
      directory_ = fdopendir(opened.get());
      if (directory_ != nullptr) opened.release();
    }
  }
  while (directory_ != nullptr) {
    const dirent* entry = readdir(directory_);
    if (entry == nullptr) break;
    if (!wildcard_matches(wildcard_utf8_, entry->d_name)) continue;
    const bool folder = is_folder(dirfd(directory_), entry->d_type, entry->d_name);
    if (folder != (filter == EntryFilter::folders)) continue;
    return names_.text_from_name(entry->d_name);
  }
  close();
  return {};
}

void DirectorySearch::close() {
  if (directory_ != nullptr) closedir(directory_);
  directory_ = nullptr;
}

}  // namespace quemira::core
