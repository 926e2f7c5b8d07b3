/*
 * Turns a dropped text/uri-list into the local paths it names and picks the folder the drop stands
 * for. local_paths splits the text into lines, strips a CR and skips comments. It takes absolute
 * paths as they are and hands "file:" URIs to local_path_of_uri, which checks the host and then
 * decodes through percent_decoded. It then rejects paths that hold NUL or a ".." part.
 * dropped_folder asks the system for the host name, then checks each path in order against the
 * file system with stat and lstat.
 */
#include "core/uri_list.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>

namespace quemira::core {

namespace {

// Folds ASCII letters only, so the locale plays no part and bytes of 0x80 and above stay as they
// are.
char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool same_ignoring_case(std::string_view a, std::string_view b) {
  // std::ranges::equal gives false when the lengths differ, so a prefix never matches.
  return std::ranges::equal(a, b, [](char x, char y) { return ascii_lower(x) == ascii_lower(y); });
}

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = ascii_lower(c);
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Nothing for a "%" not followed by two hex digits, and for "%00", which no
// file name can hold.
std::optional<std::string> percent_decoded(std::string_view text) {
  std::string decoded;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      decoded += text[i];
      continue;
    }
    // Fewer than two characters after the '%' gives nothing. For example, in "/a%2" the '%' is at
    // i=2 and the size is 4, and 4 >= 4.
    if (i + 2 >= text.size()) return std::nullopt;
    const int high = hex_value(text[i + 1]), low = hex_value(text[i + 2]);
    if (high < 0 || low < 0 || (high == 0 && low == 0)) return std::nullopt;
    // For example, "%2E" gives 2*16+14 = 46, which is '.'. An escaped ".." is therefore caught
    // later by climbs_up.
    decoded += static_cast<char>(high * 16 + low);
    i += 2;
  }
  return decoded;
}

// The path of a "file:" URI that names a file on this machine.
std::optional<std::string> local_path_of_uri(std::string_view uri, std::string_view host_name) {
  constexpr std::string_view scheme = "file:";
  if (uri.size() < scheme.size() || !same_ignoring_case(uri.substr(0, scheme.size()), scheme))
    return std::nullopt;
  std::string_view rest = uri.substr(scheme.size());
  // A query or a fragment is no part of a file's name.
  rest = rest.substr(0, rest.find_first_of("?#"));
  if (rest.starts_with("//")) {
    rest.remove_prefix(2);
    const std::size_t slash = rest.find('/');
    if (slash == std::string_view::npos) return std::nullopt;
    const std::string_view host = rest.substr(0, slash);
    if (!host.empty() && !same_ignoring_case(host, "localhost") &&
        !same_ignoring_case(host, host_name))
      return std::nullopt;
    rest.remove_prefix(slash);
  }
  // Rejects relative forms such as "file:relative/path".
  if (!rest.starts_with('/')) return std::nullopt;
  return percent_decoded(rest);
}

bool climbs_up(std::string_view path) {
  // Running to start == size also checks the part after the last slash. Parts are compared whole,
  // so "..b" passes while "/a/.." splits into "", "a" and "..", and is caught.
  for (std::size_t start = 0; start <= path.size();) {
    std::size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    if (path.substr(start, end - start) == "..") return true;
    start = end + 1;
  }
  return false;
}

bool is_folder(const std::string& path) {
  struct stat status {};
  // stat follows symbolic links, so a link to a folder counts as a folder.
  return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

bool exists(const std::string& path) {
  struct stat status {};
  // lstat does not follow links, so a dangling link still counts as existing.
  return lstat(path.c_str(), &status) == 0;
}

}  // namespace

std::vector<std::string> local_paths(std::string_view uri_list, std::string_view host_name) {
  std::vector<std::string> paths;
  while (!uri_list.empty()) {
    const std::size_t end = uri_list.find('\n');
    std::string_view line = uri_list.substr(0, end);
    uri_list = end == std::string_view::npos ? std::string_view() : uri_list.substr(end + 1);
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (line.empty() || line.starts_with('#')) continue;
    // A line that begins with '/' is not decoded, so "%20" in it stays literal.
    std::optional<std::string> path = line.starts_with('/') ? std::optional<std::string>(line)
                                                            : local_path_of_uri(line, host_name);
    // Both checks run on the decoded path, so "%2E%2E" and raw NUL bytes are caught the same way
    // as escaped ones.
    if (path && path->find('\0') == std::string::npos && !climbs_up(*path))
      paths.push_back(std::move(*path));
  }
  return paths;
}

std::string folder_holding(std::string_view path) {
  const std::size_t slash = path.find_last_of('/');
  // A path with no '/' at all comes back whole, since substr takes npos as "to the end".
  return slash == 0 ? "/" : std::string(path.substr(0, slash));
}

std::optional<std::string> dropped_folder(std::string_view uri_list) {
  // The buffer is zeroed and one byte is held back, so the name always ends in NUL even if it is
  // cut short. On failure the name is empty, and only an empty host or "localhost" match.
  char host_name[HOST_NAME_MAX + 1] = {};
  if (gethostname(host_name, sizeof host_name - 1) != 0) host_name[0] = '\0';
  for (const std::string& path : local_paths(uri_list, host_name)) {
    if (is_folder(path)) return path;
    const std::string holder = folder_holding(path);
    // The file must exist, checked by lstat, and its holder must be a folder, checked by stat.
    if (exists(path) && is_folder(holder)) return holder;
  }
  return std::nullopt;
}

}  // namespace quemira::core
