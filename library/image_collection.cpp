#include "library/image_collection.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/statfs.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "core/directory_search.h"
#include "core/encoding.h"
#include "core/file_descriptor.h"
#include "core/open_path.h"

namespace quemira::library {

namespace {

// Opening a folder neither waits nor takes a terminal; a link to a folder is
// opened as that folder.
constexpr int folder_flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;

// Folders kept open at once: enough that a walk seldom opens one twice, few
// enough to leave the process's descriptors to the rest of the program.
constexpr std::size_t most_folders_held = 64;

core::FileDescriptor open_folder(int parent, const char* name) {
  int descriptor;
  do descriptor = openat(parent, name, folder_flags);
  while (descriptor < 0 && errno == EINTR);
  return core::FileDescriptor(descriptor);
}

// The kernel's views of itself hold no pictures, and walking them can take
// minutes or never end: /sys is vast, /proc leads back to / through every
// process's root.
bool is_kernel_file_system(int folder) {
  constexpr unsigned long configfs_magic = 0x62656570;
  constexpr unsigned long fusectl_magic = 0x65735543;
  constexpr std::array<unsigned long, 17> kernel_file_systems{
      PROC_SUPER_MAGIC,    SYSFS_MAGIC,      DEBUGFS_MAGIC,      TRACEFS_MAGIC, CGROUP_SUPER_MAGIC,
      CGROUP2_SUPER_MAGIC, SECURITYFS_MAGIC, DEVPTS_SUPER_MAGIC, BPF_FS_MAGIC,  PSTOREFS_MAGIC,
      configfs_magic,      fusectl_magic,    SELINUX_MAGIC,      SMACK_MAGIC,   EFIVARFS_MAGIC,
      BINFMTFS_MAGIC,      NSFS_MAGIC};
  struct statfs file_system {};
  if (fstatfs(folder, &file_system) != 0) return true;
  const auto type = static_cast<unsigned long>(file_system.f_type);
  return std::find(kernel_file_systems.begin(), kernel_file_systems.end(), type) !=
         kernel_file_systems.end();
}

struct FolderId {
  dev_t device;
  ino_t inode;
  bool operator==(const FolderId&) const = default;
};

struct HashFolderId {
  std::size_t operator()(const FolderId& id) const {
    return std::hash<ino_t>{}(id.inode) ^ (std::hash<dev_t>{}(id.device) * 0x9E3779B97F4A7C15u);
  }
};

struct Subfolder {
  std::string name;  // as the file system holds it
  core::Text text;
};

// A folder on the way down, with the subfolders still to enter.
struct Frame {
  FolderId id;
  std::string name;              // in its parent; the first folder's is unused
  std::size_t directory_length;  // of the walk's directory text while in this folder
  std::vector<Subfolder> subfolders;
  std::size_t next = 0;
  core::FileDescriptor folder;  // held while subfolders are left, unless given up for a deeper one
};

// Depth-first with an explicit stack: a tree may be deeper than the call
// stack would allow. Each folder is opened from its parent's descriptor, so
// no path is ever too long and no path is rebuilt, and each folder (device
// and inode) is walked once, however many links lead to it.
class Walk {
 public:
  enum class End {
    // Once `wanted` "*.jpg" files are known: they fill everything wanted.
    wanted_known,
    // At the first image of any pattern.
    first_image,
  };

  // `carry_on` is asked after each folder read; once it says no, the walk
  // ends where it is.
  Walk(std::int32_t wanted, End end, std::function<bool()> carry_on)
      : wanted_(static_cast<std::size_t>(std::max(wanted, 0))), end_(end), carry_on_(std::move(carry_on)) {}

  void run(const core::Text& folder) {
    if (folder.empty()) return;
    first_folder_ = core::utf8_from_text(folder);
    directory_ = core::text_right(folder, 1) == "/" ? folder : core::concat(folder, "/");
    enter(core::open_path(first_folder_, folder_flags), Subfolder{});
    while (!path_.empty() && !done() && carried_on()) {
      const std::size_t top = path_.size() - 1;
      if (path_[top].next == path_[top].subfolders.size()) {
        let_go(path_[top]);
        path_.pop_back();
        if (!path_.empty()) directory_.resize(path_.back().directory_length);
        continue;
      }
      const int parent = descriptor_of(top);
      if (parent < 0) {
        path_[top].next = path_[top].subfolders.size();
        continue;
      }
      Subfolder& subfolder = path_[top].subfolders[path_[top].next++];
      core::FileDescriptor opened = open_folder(parent, subfolder.name.c_str());
      // The last subfolder entered, the parent's handle is needed no more;
      // a chain of single folders thus holds one open at a time.
      if (path_[top].next == path_[top].subfolders.size()) let_go(path_[top]);
      enter(std::move(opened), std::move(subfolder));
    }
  }

  bool abandoned() const { return abandoned_; }
  bool found_any() const {
    return std::any_of(found_.begin(), found_.end(), [](const auto& found) { return !found.empty(); });
  }

  core::List<core::Text> images() const {
    core::List<core::Text> images;
    for (const std::vector<core::Text>& found : found_)
      for (const core::Text& path : found) {
        if (static_cast<std::size_t>(images.count()) == wanted_) return images;
        images.append(path);
      }
    return images;
  }

 private:
  bool done() const {
    return end_ == End::first_image ? found_any() : found_[0].size() >= wanted_;
  }

  bool carried_on() {
    if (!abandoned_ && carry_on_) abandoned_ = !carry_on_();
    return !abandoned_;
  }

  // Reads the folder's entries once: its own images go to their pattern's
  // list now, its subfolders are entered later, in the same order.
  void enter(core::FileDescriptor descriptor, Subfolder subfolder) {
    if (!descriptor) return;
    struct stat status {};
    if (fstat(descriptor.get(), &status) != 0) return;
    const FolderId id{status.st_dev, status.st_ino};
    if (!seen_.insert(id).second) return;
    // Only where the device changes can another file system begin.
    const bool new_device = path_.empty() || path_.back().id.device != id.device;
    if (new_device && is_kernel_file_system(descriptor.get())) return;

    if (!path_.empty()) {
      directory_ += subfolder.text;
      directory_ += '/';
    }
    Frame frame{id, std::move(subfolder.name), directory_.size(), {}, 0, {}};
    read_entries(descriptor.get(), [&](const dirent64& entry) {
      if (!core::is_folder(descriptor.get(), entry.d_type, entry.d_name)) {
        offer(std::string_view(entry.d_name));
        return !done();
      }
      if (entry.d_name[0] != '.')
        frame.subfolders.push_back({entry.d_name, names_.text_from_name(entry.d_name)});
      return true;
    });
    if (!frame.subfolders.empty()) hold(frame, std::move(descriptor));
    path_.push_back(std::move(frame));
  }

  // Every entry of the folder in the file system's order, until `visit`
  // says to stop, read straight into one buffer kept for the whole walk. A
  // directory stream would spend a status and two flag calls on every folder
  // checking a descriptor the walk has checked already, nearly as much again
  // as the reading itself.
  template <typename Visit>
  void read_entries(int folder, Visit visit) {
    char* const buffer = reinterpret_cast<char*>(entries_.data());
    const std::size_t size = entries_.size() * sizeof entries_[0];
    for (;;) {
      const ssize_t got = getdents64(folder, buffer, size);
      if (got <= 0) return;
      for (ssize_t at = 0; at < got;) {
        const auto* entry = reinterpret_cast<const dirent64*>(buffer + at);
        at += entry->d_reclen;
        if (!visit(*entry)) return;
      }
    }
  }

  void offer(std::string_view name) {
    std::optional<core::Text> text;
    for (std::size_t pattern = 0; pattern < image_patterns.size(); ++pattern) {
      std::vector<core::Text>& found = found_[pattern];
      if (found.size() >= wanted_ || !core::wildcard_matches(image_patterns[pattern], name))
        continue;
      if (!text) text = names_.text_from_name(name);
      found.push_back(core::concat(directory_, *text));
    }
  }

  // Keeps a folder open for entering its subfolders; past the limit, the
  // shallowest folder held is given up, as it is the last to be needed.
  void hold(Frame& frame, core::FileDescriptor folder) {
    if (held_ == most_folders_held)
      for (Frame& above : path_)
        if (above.folder) {
          let_go(above);
          break;
        }
    frame.folder = std::move(folder);
    ++held_;
  }

  void let_go(Frame& frame) {
    if (frame.folder) --held_;
    frame.folder = {};
  }

  // The descriptor of the folder at depth `at`, opened again from the
  // nearest folder above it that is still held (or from the first folder's
  // path) if it was given up; -1 when that no longer leads to the same
  // folder.
  int descriptor_of(std::size_t at) {
    Frame& frame = path_[at];
    if (frame.folder) return frame.folder.get();
    std::size_t start = at;
    while (start > 0 && !path_[start - 1].folder) --start;
    core::FileDescriptor descriptor =
        start == 0 ? core::open_path(first_folder_, folder_flags)
                   : open_folder(path_[start - 1].folder.get(), path_[start].name.c_str());
    for (std::size_t depth = start + 1; depth <= at && descriptor; ++depth)
      descriptor = open_folder(descriptor.get(), path_[depth].name.c_str());
    struct stat status {};
    if (!descriptor || fstat(descriptor.get(), &status) != 0 ||
        FolderId{status.st_dev, status.st_ino} != frame.id)
      return -1;
    hold(frame, std::move(descriptor));
    return frame.folder.get();
  }

  std::size_t wanted_;
  End end_;
  std::function<bool()> carry_on_;
  bool abandoned_ = false;
  std::array<std::vector<core::Text>, image_patterns.size()> found_;
  std::string first_folder_;  // as the file system takes it
  core::Text directory_;      // of the folder being read, ending with "/"
  std::vector<Frame> path_;
  std::size_t held_ = 0;
  std::unordered_set<FolderId, HashFolderId> seen_;
  core::NameConverter names_;
  std::vector<std::uint64_t> entries_ = std::vector<std::uint64_t>(4096);  // 32 KiB, aligned
};

}  // namespace

core::List<core::Text> collect_images(const core::Text& folder, std::int32_t wanted) {
  Walk walk(wanted, Walk::End::wanted_known, {});
  walk.run(folder);
  return walk.images();
}

std::optional<bool> holds_images(const core::Text& folder, const std::function<bool()>& carry_on) {
  Walk walk(1, Walk::End::first_image, carry_on);
  walk.run(folder);
  if (walk.found_any()) return true;
  if (walk.abandoned()) return std::nullopt;
  return false;
}

}  // namespace quemira::library
