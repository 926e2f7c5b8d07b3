/*
 * Keeps the folder lines of all refreshes as runs of listings, each with a repeat count, so a
 * listing equal to the last one only raises that count. count_ holds the total lines; it lets line
 * check bounds without walking the runs. line and operator== both walk the runs in the same order,
 * each run giving its folders `times` times.
 */
#include "game/folder_list.h"

#include <algorithm>
#include <limits>

namespace quemira::game {

namespace {

// Lists of different lengths differ; otherwise elements are compared one by one, counting from 1.
bool same_folders(const core::List<core::Text>& a, const core::List<core::Text>& b) {
  if (a.count() != b.count()) return false;
  for (std::int32_t i = 1; i <= a.count(); ++i)
    if (a.element(i) != b.element(i)) return false;
  return true;
}

}  // namespace

void FolderList::add(core::List<core::Text> listing) {
  // An empty listing is never stored, so every stored listing has at least one folder and the
  // modulo in line never divides by zero.
  if (listing.count() == 0) return;
  count_ += listing.count();
  // Only the last listing is compared, so a listing that comes back after a different one is
  // stored again.
  if (!listings_.empty() && same_folders(listings_.back().folders, listing))
    ++listings_.back().times;
  else
    listings_.push_back({std::move(listing), 1});
}

void FolderList::clear() {
  listings_.clear();
  count_ = 0;
}

const core::Text& FolderList::line(std::int64_t number, const std::source_location& where) const {
  if (number >= 1 && number <= count_) {
    std::int64_t rest = number - 1;
    for (const Listing& listing : listings_) {
      // For example, folders {A, B} held 3 times give 6 lines; number 5 leaves rest 4, and 4 % 2 +
      // 1 = 1 gives A.
      const std::int64_t lines = listing.times * listing.folders.count();
      if (rest < lines)
        return listing.folders.element(
            static_cast<std::int32_t>(rest % listing.folders.count() + 1));
      rest -= lines;
    }
  }
  // Numbers outside 1 to count_, 0 among them, reach here; both values are clamped into int32
  // range before narrowing so they do not wrap.
  constexpr std::int64_t largest = std::numeric_limits<std::int32_t>::max();
  core::fail_list_index(static_cast<std::int32_t>(std::clamp<std::int64_t>(number, -1, largest)),
                        static_cast<std::int32_t>(std::min(count_, largest)), where);
}

bool operator==(const FolderList& list, std::string_view text) {
  for (const FolderList::Listing& listing : list.listings_)
    for (std::int64_t time = 0; time < listing.times; ++time)
      for (std::int32_t i = 1; i <= listing.folders.count(); ++i) {
        const core::Text& folder = listing.folders.element(i);
        // A folder is matched by its whole text, so a name holding CR LF is still one line; each
        // folder must then be followed by CR LF.
        if (!text.starts_with(folder) || text.substr(folder.size(), 2) != "\r\n") return false;
        text.remove_prefix(folder.size() + 2);
      }
  // Text left over after all lines means the text holds more lines than the list.
  return text.empty();
}

}  // namespace quemira::game
