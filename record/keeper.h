#pragma once

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "core/text.h"
#include "record/turn.h"

namespace quemira::record {

// Writes turns into the record file at a path, one transaction a turn, so a
// game killed at any moment loses at most the turn it was writing. Nothing is
// created before the first turn; a record already there is opened at once,
// so that the first turn does not wait for it. The record is shared:
// another game writing meanwhile is waited for.
class Keeper {
 public:
  explicit Keeper(std::string path);
  // Waits for a checkpoint under way.
  ~Keeper();
  Keeper(const Keeper&) = delete;
  Keeper& operator=(const Keeper&) = delete;

  // Keeps one turn. Returns what the player should be told, at most once for
  // each thing that happened: a damaged record was put aside and a new one
  // begun (with this turn in it), or this run keeps nothing more, and why
  // (a folder that cannot be written, a full disk, a record of a newer game,
  // which is left as it is).
  std::optional<core::Text> keep(const Turn& turn);

 private:
  struct Connection;
  void write(const Turn& turn);
  core::Text put_damaged_record_aside();
  void checkpoint_beside();

  std::string path_;
  std::unique_ptr<Connection> connection_;
  bool stopped_ = false;
  // Copying the log into the file, with the file's sync, takes longer than
  // a turn may wait: it runs on a thread of its own, now and then.
  int turns_since_checkpoint_ = 0;
  std::thread checkpointer_;
  std::atomic<bool> checkpointing_ = false;
};

}  // namespace quemira::record
