#pragma once

#include <sys/types.h>

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "core/text.h"
#include "record/names.h"
#include "record/turn.h"

namespace quemira::record {

// Something about the record the player should hear of, as facts.
struct KeepEvent {
  enum class Kind {
    // The record was damaged: it now has the name `aside`, and a new record
    // began with this turn.
    put_aside,
    // Another program held the record: the turn waits in memory and goes in
    // with the next one.
    busy,
    // This run keeps nothing more, for `cause`.
    stopped,
  };
  enum class Cause {
    none,
    // Written by a newer game, and left as it is.
    newer,
    // Where the record should be there is a folder, or something else that
    // is no file (a link to /dev/null).
    folder_in_the_way,
    not_a_file,
    // A folder above the record may not be written, or the record itself.
    read_only,
    file_read_only,
    // The disk is full.
    disk_full,
    // The system could not read or write the disk.
    disk_error,
    // A folder above the record could not be made.
    no_folder,
    other,
  };
  Kind kind = Kind::stopped;
  Cause cause = Cause::none;
  std::string aside;
  // SQLite's primary result code and the system's error, where there are.
  int code = 0;
  int system_error = 0;
  bool operator==(const KeepEvent&) const = default;
};

// Writes turns into the record file at a path, one transaction a turn, so a
// game killed at any moment loses at most the turn it was writing. Nothing is
// created before the first turn; a record already there is opened at once,
// so that the first turn does not wait for it. The record is shared:
// another game writing meanwhile is waited for, and one that holds it too
// long only delays the turn to the next.
class Keeper {
 public:
  // Names that are no absolute paths are taken from `working_folder`.
  explicit Keeper(std::string path, std::string working_folder = record::current_folder());
  // Writes the turns still waiting, and copies the log into the file.
  ~Keeper();
  Keeper(const Keeper&) = delete;
  Keeper& operator=(const Keeper&) = delete;

  // Keeps one turn. Returns what the player should be told, at most once for
  // each kind of thing that happened.
  std::optional<KeepEvent> keep(const Turn& turn);

  // Why this run keeps nothing more, once it has stopped.
  const std::optional<KeepEvent>& stopped() const { return stopped_; }

 private:
  struct Connection;
  void open();
  void write(const std::vector<Turn>& turns);
  std::optional<KeepEvent> put_damaged_record_aside();
  void checkpoint_beside();

  std::string path_;
  std::string working_folder_;
  std::unique_ptr<Connection> connection_;
  // The file last opened, to tell it from one another game put in its place.
  std::optional<std::pair<dev_t, ino_t>> opened_;
  std::optional<KeepEvent> stopped_;
  // Turns confirmed while another program held the record.
  std::vector<Turn> waiting_;
  bool busy_told_ = false;
  // Copying the log into the file, with the file's sync, takes longer than
  // a turn may wait: it runs on a thread of its own, whenever the log has
  // grown past a size.
  std::thread checkpointer_;
  std::atomic<bool> checkpointing_ = false;
};

}  // namespace quemira::record
