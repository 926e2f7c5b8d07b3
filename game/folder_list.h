#pragma once

#include <cstdint>
#include <source_location>
#include <string_view>
#include <vector>

#include "core/list.h"
#include "core/text.h"

namespace quemira::game {

// Every picture folder every refresh has listed, one line each, in the order
// listed; a refresh adds its listing and draws one line of them all, so a
// folder listed by more refreshes has more chances. Lines are whole folder
// paths: a name that holds a line break is still one line. A listing the
// same as the one before it is held once with the number of times it came,
// so that refreshing an unchanged library costs no more memory or time
// however often it is done.
class FolderList {
 public:
  void add(core::List<core::Text> listing);
  void clear();

  std::int64_t count() const { return count_; }

  // Line k (from 1) of every listing one after the other. Reaching outside
  // the lines is a program error that ends the run with the fatal error box.
  const core::Text& line(std::int64_t number,
                         const std::source_location& where = std::source_location::current()) const;

  // The same as the text of the lines one after the other, each ended by CR
  // LF: the folder list seen as one text.
  friend bool operator==(const FolderList& list, std::string_view text);

 private:
  struct Listing {
    core::List<core::Text> folders;
    std::int64_t times;
  };

  std::vector<Listing> listings_;
  std::int64_t count_ = 0;
};

}  // namespace quemira::game
