#pragma once

#include <string>

#include "core/file_descriptor.h"

namespace quemira::core {

// Opens the path as openat(AT_FDCWD, path, flags) does, retrying when a
// signal comes. The system refuses paths of PATH_MAX bytes and more, yet
// folders nest deeper than that: such a path is followed in pieces of as
// many whole folder names as the system takes at once. Nothing, with errno
// telling why, when it cannot be opened; ENAMETOOLONG when one name in it is
// longer than any the system takes.
FileDescriptor open_path(const std::string& path, int flags);

}  // namespace quemira::core
