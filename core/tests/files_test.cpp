#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/directory_search.h"
#include "core/encoding.h"
#include "core/file_read.h"
#include "core/program_directory.h"

namespace quemira::core {
namespace {

namespace fs = std::filesystem;

// A fresh folder per test; names inside it are given as texts and created
// under their UTF-8 form, as the file system holds them.
class Folder : public testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/quemira-core-XXXXXX";
    root_ = mkdtemp(pattern);
  }
  void TearDown() override { fs::remove_all(root_); }

  fs::path on_disk(const Text& name) const { return fs::path(root_) / utf8_from_text(name); }
  void make_folder(const Text& name) const { fs::create_directories(on_disk(name)); }
  void make_file(const Text& name, const std::string& bytes = "x") const {
    std::ofstream(on_disk(name), std::ios::binary) << bytes;
  }
  Text root() const { return *text_from_utf8(root_); }

  // Every name the search gives until it ends.
  std::vector<Text> search_all(const Text& wildcard, EntryFilter filter) const {
    DirectorySearch search;
    std::vector<Text> names;
    for (Text name = search.next(concat(root(), "/", wildcard), filter); !name.empty();
         name = search.next("", filter))
      names.push_back(name);
    EXPECT_FALSE(search.is_open());
    return names;
  }

  // The same entries in the order the file system itself enumerates them.
  std::vector<Text> enumeration_order(const std::vector<Text>& wanted) const {
    std::vector<Text> order;
    DIR* directory = opendir(root_.c_str());
    while (const dirent* entry = readdir(directory)) {
      const Text name = *text_from_utf8(entry->d_name);
      if (std::find(wanted.begin(), wanted.end(), name) != wanted.end()) order.push_back(name);
    }
    closedir(directory);
    return order;
  }

  std::string root_;
};

TEST_F(Folder, SearchListsFoldersInFileSystemOrderWithDotsHiddenAndChineseNames) {
  make_folder(".hidden");
  make_folder("风景");
  make_folder("plain");
  make_file("a.jpg");
  const std::vector<Text> folders = search_all("*.*", EntryFilter::folders);
  EXPECT_EQ(folders, enumeration_order({".", "..", ".hidden", "风景", "plain"}));
  EXPECT_EQ(search_all("*.*", EntryFilter::non_folders), std::vector<Text>{"a.jpg"});
}

TEST_F(Folder, SearchMatchesPatternsIgnoringCase) {
  for (const char* name : {"a.jpg", "B.JPG", "c.jpeg", "d.jpg.png", "ejpg", "表.Jpg"})
    make_file(name);
  make_folder("dir.jpg");
  std::vector<Text> jpgs = search_all("*.jpg", EntryFilter::non_folders);
  std::sort(jpgs.begin(), jpgs.end());
  EXPECT_EQ(jpgs, (std::vector<Text>{"B.JPG", "a.jpg", "表.Jpg"}));
  EXPECT_EQ(search_all("*.jpg", EntryFilter::folders), std::vector<Text>{"dir.jpg"});
}

TEST(WildcardMatches, Table) {
  struct Case {
    const char* wildcard;
    const char* name;
    bool matches;
  };
  for (const Case& c : std::vector<Case>{{"*", "", true},
                                         {"*.*", "noext", true},
                                         {"*.jpg", ".jpg", true},
                                         {"*.jpg", "x.jpeg", false},
                                         {"*.jpg", "jpg", false},
                                         {"*.jpg", "\xC3\x89.JPG", true},
                                         {"*.jpeg", "x.JPEG", true},
                                         {"*.gif", "a.gif.bak", false},
                                         {"a?c", "abc", true},
                                         {"*.png", "x.p.png", true}})
    EXPECT_EQ(wildcard_matches(c.wildcard, c.name), c.matches) << c.wildcard << " " << c.name;
}

TEST_F(Folder, SearchOfAMissingFolderEndsAtOnce) {
  DirectorySearch search;
  EXPECT_EQ(search.next(concat(root(), "/missing/*.*"), EntryFilter::folders), "");
  EXPECT_FALSE(search.is_open());
  EXPECT_EQ(search.next("", EntryFilter::folders), "");
}

TEST_F(Folder, NewPatternClosesTheRunningSearch) {
  make_folder("one");
  DirectorySearch search;
  EXPECT_FALSE(search.next(concat(root(), "/*"), EntryFilter::folders).empty());
  EXPECT_EQ(search.next(concat(root(), "/*.gif"), EntryFilter::non_folders), "");
  EXPECT_FALSE(search.is_open());
}

TEST_F(Folder, WholeFileReadGivesBytesOrNothing) {
  make_file("empty.bin", "");
  make_file("data.bin", std::string("a\0b", 3));
  make_file("图片.png", "png");
  // Not in code page 936, yet GB18030 still names it.
  const Text emoji = *text_from_utf8("\xF0\x9F\x98\x80");
  make_file(emoji, "emoji");
  // As large as a camera's photo, and no repeating pattern that a read of the
  // wrong part could match.
  std::string photo(3 * 1024 * 1024 + 7, '\0');
  for (std::size_t i = 0; i < photo.size(); ++i) photo[i] = static_cast<char>(i * 7919 >> 5);
  make_file("photo.jpg", photo);
  make_folder("folder");

  EXPECT_EQ(read_whole_file(concat(root(), "/missing")), ByteData());
  EXPECT_EQ(read_whole_file(concat(root(), "/folder")), ByteData());
  EXPECT_EQ(read_whole_file(concat(root(), "/empty.bin")), ByteData());
  EXPECT_EQ(read_whole_file(""), ByteData());
  EXPECT_EQ(read_whole_file(concat(root(), "/data.bin")), (ByteData{'a', 0, 'b'}));
  EXPECT_EQ(read_whole_file(concat(root(), "/图片.png")), (ByteData{'p', 'n', 'g'}));
  EXPECT_EQ(read_whole_file(concat(root(), "/", emoji)), (ByteData{'e', 'm', 'o', 'j', 'i'}));
  EXPECT_EQ(read_whole_file(concat(root(), "/photo.jpg")), ByteData(photo.begin(), photo.end()));
  EXPECT_EQ(search_all("*", EntryFilter::non_folders).size(), 5u);
}

// Large reads reuse the memory of earlier ones: each read holds exactly its
// own file's bytes, whether the memory it gets was larger, smaller or in use
// by another read that is still held.
TEST_F(Folder, WholeFileReadsInReusedMemoryHoldOnlyTheirOwnBytes) {
  const auto photo = [](std::size_t size, int seed) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i + seed) * 7919 >> 5);
    return bytes;
  };
  const std::vector<std::pair<Text, std::string>> files{
      {"large.jpg", photo(5 * 1024 * 1024 + 3, 1)},
      {"smaller.jpg", photo(2 * 1024 * 1024 - 11, 2)},
      {"just large.jpg", photo(1024 * 1024, 3)},
      {"larger.jpg", photo(9 * 1024 * 1024 + 1, 4)},
  };
  for (const auto& [name, bytes] : files) make_file(name, bytes);
  const auto read = [&](std::size_t i) {
    return read_whole_file(concat(root(), "/", files[i].first));
  };
  const auto expected = [&](std::size_t i) {
    return ByteData(files[i].second.begin(), files[i].second.end());
  };

  for (int pass = 0; pass < 2; ++pass)
    for (std::size_t i = 0; i < files.size(); ++i) EXPECT_EQ(read(i), expected(i)) << i;
  std::vector<ByteData> held;
  for (std::size_t i = 0; i < files.size(); ++i) held.push_back(read(i));
  for (std::size_t i = 0; i < files.size(); ++i) EXPECT_EQ(held[i], expected(i)) << i;
  held.clear();
  for (std::size_t i = files.size(); i-- > 0;) EXPECT_EQ(read(i), expected(i)) << i;
}

// Root reads every file, so under root the reads are made by a child process
// that has given up root for the unprivileged user "nobody".
TEST_F(Folder, UnreadableFileGivesNothing) {
  make_file("locked.jpg");
  make_file("open.jpg");
  chmod(on_disk("locked.jpg").c_str(), 0);
  chmod(on_disk("open.jpg").c_str(), 0644);
  chmod(root_.c_str(), 0755);
  const Text locked = concat(root(), "/locked.jpg");
  const Text open = concat(root(), "/open.jpg");
  EXPECT_EXIT(
      {
        constexpr uid_t nobody = 65534;
        if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(nobody) != 0 ||
                               setuid(nobody) != 0 || geteuid() == 0))
          std::_Exit(2);
        // The readable file shows that a refusal comes from the file's own
        // permissions, not from a user who can read nothing there.
        const bool refused = read_whole_file(locked).empty();
        const bool read = read_whole_file(open) == ByteData{'x'};
        std::_Exit(refused && read ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

// A file of the given size that takes no disk space.
void make_sparse_file(const fs::path& path, off_t size) {
  const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  ASSERT_GE(file, 0);
  ASSERT_EQ(ftruncate(file, size), 0);
  close(file);
}

std::string first_block_device() {
  for (const fs::directory_entry& entry : fs::directory_iterator("/dev"))
    if (entry.is_block_file()) return entry.path();
  return "";
}

// Anything but a regular file gives nothing, and at once: a pipe with no
// writer must not hold the game up, a device must not be read for ever.
TEST_F(Folder, WholeFileReadReadsOnlyRegularFiles) {
  ASSERT_EQ(mkfifo(on_disk("pipe.jpg").c_str(), 0644), 0);
  const int listening = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string socket_path = on_disk("socket.jpg");
  ASSERT_LT(socket_path.size(), sizeof address.sun_path);
  std::strcpy(address.sun_path, socket_path.c_str());
  ASSERT_EQ(bind(listening, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(listen(listening, 1), 0);
  fs::create_symlink("/dev/zero", on_disk("zero.jpg"));
  fs::create_symlink(on_disk("pipe.jpg"), on_disk("pipe link.jpg"));
  fs::create_symlink(on_disk("socket.jpg"), on_disk("socket link.jpg"));
  make_folder("folder.jpg");
  // Beyond what byte data can count, so refused before any memory is sought.
  make_sparse_file(on_disk("huge.jpg"), off_t{3} << 30);
  make_file("real.jpg", "jpg");
  fs::create_symlink(on_disk("real.jpg"), on_disk("real link.jpg"));

  const std::vector<Text> special{"pipe.jpg",        "socket.jpg", "zero.jpg", "pipe link.jpg",
                                  "socket link.jpg", "folder.jpg", "huge.jpg"};
  std::vector<Text> paths;
  for (const Text& name : special) paths.push_back(concat(root(), "/", name));
  paths.push_back("/dev/null");
  paths.push_back("/dev/zero");
  if (const std::string device = first_block_device(); !device.empty()) paths.push_back(device);

  // A read that blocks ends the test run here instead of hanging it.
  alarm(20);
  for (const Text& path : paths) EXPECT_EQ(read_whole_file(path), ByteData()) << path;
  EXPECT_EQ(read_whole_file(concat(root(), "/real link.jpg")), (ByteData{'j', 'p', 'g'}));
  alarm(0);
  close(listening);
}

// Memory that cannot be had for a file's bytes leaves that file unread and
// the program running. Run in a child whose address space is capped below
// the file's size.
TEST_F(Folder, WholeFileReadOfAFileBeyondTheMemoryGivesNothing) {
  constexpr off_t size = off_t{1536} << 20;
  make_sparse_file(on_disk("big.jpg"), size);
  const Text path = concat(root(), "/big.jpg");
  const auto read_under_cap = [&] {
    rlimit cap{};
    cap.rlim_cur = cap.rlim_max = size / 2;
    if (setrlimit(RLIMIT_AS, &cap) != 0) std::_Exit(2);
    std::_Exit(read_whole_file(path).empty() ? 0 : 1);
  };
  EXPECT_EXIT(read_under_cap(), testing::ExitedWithCode(0), "");
}

// Folders may nest deeper than the longest path the system takes whole; the
// lengths around that limit are where the path starts being taken in pieces.
TEST_F(Folder, WholeFileReadFollowsPathsLongerThanTheSystemTakes) {
  const std::string level(200, 'd');
  // Built with openat, since the full paths are too long for mkdir.
  std::vector<Text> paths{root()};
  std::vector<int> folders{open(root_.c_str(), O_DIRECTORY | O_CLOEXEC)};
  for (int i = 0; i < 30; ++i) {
    ASSERT_EQ(mkdirat(folders.back(), level.c_str(), 0755), 0);
    folders.push_back(openat(folders.back(), level.c_str(), O_DIRECTORY | O_CLOEXEC));
    paths.push_back(concat(paths.back(), "/", level));
  }
  ASSERT_GT(paths.back().size(), std::size_t{PATH_MAX});
  for (const std::size_t length :
       {std::size_t{PATH_MAX} - 1, std::size_t{PATH_MAX}, std::size_t{PATH_MAX} + 1,
        std::size_t{PATH_MAX} + 2, paths.back().size() + 9}) {
    // The deepest folder that leaves room for a name, which fills the rest.
    std::size_t depth = paths.size() - 1;
    while (paths[depth].size() + 1 + 5 > length) --depth;
    const std::string name = std::string(length - paths[depth].size() - 1 - 4, 'f') + ".jpg";
    const std::string bytes = std::to_string(length);
    const int file = openat(folders[depth], name.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(file, 0) << length;
    ASSERT_EQ(write(file, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    close(file);
    const Text path = concat(paths[depth], "/", name);
    ASSERT_EQ(path.size(), length);
    EXPECT_EQ(read_whole_file(path), ByteData(bytes.begin(), bytes.end())) << length << " bytes";
  }
  for (const int folder : folders) close(folder);
  EXPECT_EQ(read_whole_file(concat(paths.back(), "/missing.jpg")), ByteData());
  EXPECT_EQ(read_whole_file(concat(paths.back(), "/x/deep.jpg")), ByteData());
}

TEST(ProgramDirectory, CutsBeforeTheLastSeparator) {
  EXPECT_EQ(folder_of("/opt/game/quemira"), "/opt/game");
  EXPECT_EQ(folder_of("/quemira"), "");
  EXPECT_EQ(folder_of("/游戏/quemira"), "/游戏");
  EXPECT_FALSE(program_directory().empty());
  EXPECT_NE(program_directory().back(), '/');
}

}  // namespace
}  // namespace quemira::core
