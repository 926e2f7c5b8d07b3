#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quemira::settings {

// Far more than the game writes, a folder line of the longest path the
// system takes among them, and more than anyone writes by hand; a bound all
// the same, as the file is read whole at every change.
inline constexpr std::size_t largest_settings = 1 << 20;

// What keeps the settings file from being read, or a value from being
// written into it.
struct Fault {
  enum class Cause {
    // A pipe, a device or a folder, also behind a link.
    not_a_file,
    // Larger than largest_settings.
    too_large,
    // The value would make the file larger than largest_settings.
    would_grow_too_large,
    // The value holds a LF, or ends in a CR, and would not read back as it is.
    line_break,
    // The system's error, in system_error.
    system,
  };
  Cause cause;
  int system_error = 0;

  bool operator==(const Fault&) const = default;
};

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

  // Why the file that is there could not be read: not a regular file, too
  // large, or the system's error. Such a file is never written.
  const std::optional<Fault>& unreadable() const { return unreadable_; }

  // The value on the key's last line, as an editor's later line is meant to
  // win; nothing when no line has the key.
  std::optional<std::string> value(std::string_view key) const;

  // Gives the key this value in the file. The file is read again first, with
  // other games' writes held off till this one is done, so that what another
  // run wrote meanwhile is kept; the key's line is replaced (or added at the
  // end), every other line stays as it is, and the whole file is written
  // into a temporary file beside it that is renamed over it, so that it is
  // never half written. A file that cannot be read is left as it is, with
  // the fault that keeps it from being read. The fault when the value cannot
  // be written; it holds here for this run all the same. A value with a LF,
  // or a CR at its end, would not read back as it was: it is refused and
  // changes nothing.
  std::optional<Fault> set(std::string_view key, std::string_view value);

 private:
  std::string file_;
  std::vector<std::string> lines_;
  std::optional<Fault> unreadable_;
};

}  // namespace quemira::settings
