#pragma once

#include <dirent.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "core/encoding.h"
#include "core/text.h"

namespace quemira::library {

// A fresh folder under /tmp for one test, removed with everything in it
// afterwards. Names are texts, created under their UTF-8 form as the file
// system holds them; paths are relative to the tree's top.
class TemporaryTree {
 public:
  TemporaryTree() {
    char pattern[] = "/tmp/quemira-library-XXXXXX";
    top_ = mkdtemp(pattern);
  }
  ~TemporaryTree() { std::filesystem::remove_all(top_); }
  TemporaryTree(const TemporaryTree&) = delete;
  TemporaryTree& operator=(const TemporaryTree&) = delete;

  core::Text path(const core::Text& relative) const {
    return core::concat(*core::text_from_utf8(top_), "/", relative);
  }
  std::filesystem::path on_disk(const core::Text& relative) const {
    return std::filesystem::path(top_) / core::utf8_from_text(relative);
  }

  void make_folder(const core::Text& relative) const {
    std::filesystem::create_directories(on_disk(relative));
  }
  // The file's bytes default to its own relative path, so that a cell shows
  // which file it got.
  void make_file(const core::Text& relative) const { make_file(relative, relative); }
  void make_file(const core::Text& relative, const std::string& bytes) const {
    std::filesystem::create_directories(on_disk(relative).parent_path());
    std::ofstream(on_disk(relative), std::ios::binary) << bytes;
  }
  void make_link(const core::Text& relative, const core::Text& target) const {
    std::filesystem::create_symlink(core::utf8_from_text(target), on_disk(relative));
  }

  // A chain of folders below `relative` whose full path is at least `length`
  // bytes, with the files given (a name, or a subfolder and a name) and
  // their bytes in its deepest folder; its path. Each folder is made from
  // its parent's descriptor, as the full paths grow too long for the system
  // to take whole.
  core::Text make_deep_folder(const core::Text& relative, std::size_t length,
                              const std::vector<std::pair<std::string, std::string>>& files) const {
    make_folder(relative);
    const std::string level(200, 'd');
    core::Text path = this->path(relative);
    int folder = open(on_disk(relative).c_str(), O_DIRECTORY | O_CLOEXEC);
    while (path.size() < length) {
      mkdirat(folder, level.c_str(), 0755);
      const int inner = openat(folder, level.c_str(), O_DIRECTORY | O_CLOEXEC);
      close(folder);
      folder = inner;
      path = core::concat(path, "/", level);
    }
    for (const auto& [name, bytes] : files) {
      const std::size_t slash = name.find('/');
      if (slash != std::string::npos) mkdirat(folder, name.substr(0, slash).c_str(), 0755);
      const int file = openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
      if (file >= 0 && write(file, bytes.data(), bytes.size()) >= 0) close(file);
    }
    close(folder);
    return path;
  }

  // The given names of one folder in the order the file system enumerates
  // them, which is the order the game must keep.
  std::vector<core::Text> enumeration_order(const core::Text& folder,
                                            const std::vector<core::Text>& names) const {
    std::vector<core::Text> order;
    DIR* directory = opendir(on_disk(folder).c_str());
    while (const dirent* entry = readdir(directory)) {
      const core::Text name = core::text_from_name(entry->d_name);
      if (std::find(names.begin(), names.end(), name) != names.end()) order.push_back(name);
    }
    closedir(directory);
    return order;
  }

 private:
  std::string top_;
};

}  // namespace quemira::library
