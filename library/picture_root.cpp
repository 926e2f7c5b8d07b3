/*
 * Builds the place a refresh searches for picture folders and answers questions about it. A root
 * beside the program is the program's directory plus 图片/, and a root the player names gets a
 * trailing "/" when it lacks one. offers_pictures and picture_folders both first ask whether the
 * root holds picture files itself, then turn to the folders directly under it. move_root also
 * clears the game state's folder list.
 */
#include "library/picture_root.h"

#include "core/directory_search.h"
#include "core/program_directory.h"
#include "library/folder_listing.h"
#include "library/image_collection.h"

namespace quemira::library {

namespace {

// Runs one directory search per entry of image_patterns, in order, and stops at the first pattern
// that matches any file that is not a folder.
bool holds_pictures_directly(const core::Text& directory) {
  for (const std::string_view pattern : image_patterns) {
    core::DirectorySearch search;
    if (!search.next(core::concat(directory, pattern), core::EntryFilter::non_folders).empty())
      return true;
  }
  return false;
}

}  // namespace

PictureRoot root_beside_program() {
  return {core::concat(core::program_directory(), "/图片/"), PictureRoot::ChosenBy::program};
}

PictureRoot root_named_by_player(const core::Text& folder) {
  // For example "/home/a/photos" becomes "/home/a/photos/", while "/" and "x/" stay as they are.
  return {core::text_right(folder, 1) == "/" ? folder : core::concat(folder, "/"),
          PictureRoot::ChosenBy::player};
}

std::optional<bool> offers_pictures(const core::Text& folder,
                                    const std::function<bool()>& carry_on) {
  const PictureRoot root = root_named_by_player(folder);
  if (holds_pictures_directly(root.path)) return true;
  core::DirectorySearch search;
  for (core::Text name = search.next(core::concat(root.path, "*.*"), core::EntryFilter::folders);
       !name.empty(); name = search.next("", core::EntryFilter::folders)) {
    // The entries for the folder itself and its parent would search the root again or leave it.
    if (name == "." || name == "..") continue;
    const std::optional<bool> holds = holds_images(core::concat(root.path, name), carry_on);
    // Both true and nothing end the search here, the latter once carry_on has said no; only false
    // moves on to the next folder.
    if (holds != false) return holds;
  }
  return false;
}

void move_root(PictureRoot& root, const core::Text& folder, game::GameState& state) {
  root = root_named_by_player(folder);
  state.folder_list.clear();
}

std::optional<core::List<core::Text>> picture_folders(const PictureRoot& root,
                                                      const controls::MainWindow& window) {
  // The program's own root is never taken as a picture folder itself, even when it holds picture
  // files directly.
  if (root.chosen_by == PictureRoot::ChosenBy::player && holds_pictures_directly(root.path)) {
    core::List<core::Text> itself;
    // The file system's root keeps its "/": it has no name without it.
    itself.append(root.path == "/" ? root.path : root.path.substr(0, root.path.size() - 1));
    return itself;
  }
  return list_picture_folders(root.path, window);
}

}  // namespace quemira::library
