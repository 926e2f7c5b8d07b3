#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quemira::core {

// The paths on this machine that a dropped text/uri-list (RFC 2483) names, in
// its order, as the file system spells them. A line is a "file:" URI (RFC
// 8089) with no host, "localhost" or `host_name` (letter case ignored), its
// %-escapes decoded (RFC 3986); or a path that begins with "/", taken as it
// stands, since a drop offered as plain text gives paths. Lines may end in
// CR LF or LF. Comment lines, other schemes and hosts, relative paths, a bad
// or NUL escape and a path with a ".." part are left out.
std::vector<std::string> local_paths(std::string_view uri_list, std::string_view host_name);

// The folder that holds what an absolute path names: "/" for what lies in it
// directly.
std::string folder_holding(std::string_view path);

// The folder a drop stands for: the first of its local paths that is a
// folder, or that exists and lies in one (a dropped file stands for the
// folder that holds it). Nothing when no path leads to a folder.
std::optional<std::string> dropped_folder(std::string_view uri_list);

}  // namespace quemira::core
