/*
 * Opens a path in one openat call. Only when the system refuses it as too long, and it really has
 * PATH_MAX bytes or more, is it walked folder by folder. Each folder is opened with O_PATH from
 * the one before it, and each piece is kept shorter than PATH_MAX.
 */
#include "core/open_path.h"

#include <fcntl.h>

#include <cerrno>
#include <climits>

namespace quemira::core {

namespace {

FileDescriptor open_at(int folder, const char* name, int flags) {
  int descriptor;
  do descriptor = openat(folder, name, flags);
  while (descriptor < 0 && errno == EINTR);
  return FileDescriptor(descriptor);
}

FileDescriptor open_in_pieces(const std::string& path, int flags) {
  FileDescriptor folder;
  int at = AT_FDCWD;
  std::size_t start = 0;
  if (path.starts_with('/')) {
    folder = open_at(AT_FDCWD, "/", O_PATH | O_DIRECTORY | O_CLOEXEC);
    at = folder.get();
  }
  for (;;) {
    while (start < path.size() && path[start] == '/') ++start;
    if (path.size() - start < PATH_MAX) return open_at(at, path.c_str() + start, flags);
    // The last slash at or before byte start + PATH_MAX - 1 ends the longest piece the system
    // takes. For a 6000-byte path with a PATH_MAX of 4096, this is the last slash in its first
    // 4096 bytes.
    const std::size_t end = path.rfind('/', start + PATH_MAX - 1);
    // No slash past start means one name alone reaches PATH_MAX.
    if (end == std::string::npos || end <= start) {
      errno = ENAMETOOLONG;
      return {};
    }
    // The new folder opens before the old one is closed: the assignment closes the old descriptor,
    // which served as the base for this open.
    folder = open_at(at, path.substr(start, end - start).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (!folder) return {};
    at = folder.get();
    // The slash at end is skipped at the top of the loop.
    start = end;
  }
}

}  // namespace

FileDescriptor open_path(const std::string& path, int flags) {
  FileDescriptor opened = open_at(AT_FDCWD, path.c_str(), flags);
  if (!opened && errno == ENAMETOOLONG && path.size() >= PATH_MAX)
    return open_in_pieces(path, flags);
  return opened;
}

}  // namespace quemira::core
