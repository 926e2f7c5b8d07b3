#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/uri_list.h"

namespace {

constexpr std::string_view host_name = "pc1";

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool starts_with_ignoring_case(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (lower(text[i]) != prefix[i]) return false;
  return true;
}

// Whether a line may name a path on this machine at all: a plain absolute
// path, or a "file:" URI with no host, "localhost" or this machine's name.
bool may_be_local(std::string_view line) {
  if (line.starts_with('/')) return true;
  if (!starts_with_ignoring_case(line, "file:")) return false;
  std::string_view rest = line.substr(5);
  if (!rest.starts_with("//")) return true;
  rest.remove_prefix(2);
  const std::string_view host = rest.substr(0, rest.find('/'));
  std::string lowered;
  for (const char c : host) lowered += lower(c);
  return lowered.empty() || lowered == "localhost" || lowered == host_name;
}

// The paths are absolute, so a ".." part always follows a slash.
bool climbs_up(std::string_view path) {
  return path.find("/../") != std::string_view::npos || path.ends_with("/..");
}

}  // namespace

// Whatever a drop offers, each path it yields is absolute, holds no NUL and
// never climbs with "..", comes from a line that may name a local path, and
// the list gives the paths of its lines one after another. The folder that
// holds a path is absolute and leads to it.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quemira::core;
  const std::string_view list(reinterpret_cast<const char*>(data), size);
  const std::vector<std::string> paths = local_paths(list, host_name);

  std::vector<std::string> line_by_line;
  for (std::string_view rest = list; !rest.empty();) {
    const std::size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    const std::vector<std::string> from_line = local_paths(line, host_name);
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (from_line.size() > 1 || (!from_line.empty() && !may_be_local(line))) __builtin_trap();
    line_by_line.insert(line_by_line.end(), from_line.begin(), from_line.end());
  }
  if (paths != line_by_line) __builtin_trap();

  for (const std::string& path : paths) {
    if (!path.starts_with('/') || path.find('\0') != std::string::npos || climbs_up(path))
      __builtin_trap();
    const std::string holder = folder_holding(path);
    if (!holder.starts_with('/') || !path.starts_with(holder)) __builtin_trap();
  }
  return 0;
}
