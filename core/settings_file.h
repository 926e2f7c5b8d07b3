#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quemira::core {

// The settings file: lines of `key=value`, with `#` comments and empty lines
// between them. A line the game does not know (a key of a newer version, a
// line without `=`) is no value of any key here, yet it is kept as it is
// whenever the file is written, so that an older game never erases what a
// newer one wrote.
class SettingsFile {
 public:
  // The settings in `file` as they are now; none when there is no such file
  // or it cannot be read.
  explicit SettingsFile(std::string file);

  const std::string& file() const { return file_; }

  // Why the file that is there could not be read: not a regular file (a
  // pipe, a device, also behind a link), larger than a person writes, or
  // not readable by this user. Such a file is never written.
  const std::optional<std::string>& unreadable() const { return unreadable_; }

  // The value on the key's last line, as an editor's later line is meant to
  // win; nothing when no line has the key.
  std::optional<std::string> value(std::string_view key) const;

  // Gives the key this value in the file. The file is read again first, with
  // other games' writes held off till this one is done, so that what another
  // run wrote meanwhile is kept; the key's line is replaced (or added at the
  // end), every other line stays as it is, and the whole file is written
  // into a temporary file beside it that is renamed over it, so that it is
  // never half written. A file that cannot be read is left as it is. The
  // reason when the value cannot be written; it holds here for this run all
  // the same. A value with a LF, or a CR at its end, would not read back as
  // it was: it is refused and changes nothing.
  std::optional<std::string> set(std::string_view key, std::string_view value);

 private:
  std::string file_;
  std::vector<std::string> lines_;
  std::optional<std::string> unreadable_;
};

}  // namespace quemira::core
