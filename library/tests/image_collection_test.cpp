#include "library/image_collection.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "core/directory_search.h"
#include "core/encoding.h"
#include "core/file_read.h"
#include "library/tests/temporary_tree.h"

namespace quemira::library {
namespace {

// The collection as the game describes it, without shortcuts: the whole tree
// walked once per pattern, one search for a folder's files and another for
// its subfolders.
void collect_naively(const core::Text& folder, const core::Text& pattern,
                     std::vector<core::Text>& found) {
  const core::Text directory = core::concat(folder, "/");
  core::DirectorySearch files;
  for (core::Text name = files.next(directory + pattern, core::EntryFilter::non_folders);
       !name.empty(); name = files.next("", core::EntryFilter::non_folders))
    found.push_back(directory + name);
  core::DirectorySearch folders;
  for (core::Text name = folders.next(directory + "*", core::EntryFilter::folders); !name.empty();
       name = folders.next("", core::EntryFilter::folders))
    if (core::text_left(name, 1) != ".") collect_naively(directory + name, pattern, found);
}

std::vector<core::Text> naive_order(const core::Text& folder) {
  std::vector<core::Text> found;
  for (const char* pattern : {"*.jpg", "*.bmp", "*.png", "*.jpeg", "*.gif"})
    collect_naively(folder, pattern, found);
  return found;
}

std::vector<core::Text> as_vector(const core::List<core::Text>& list) {
  std::vector<core::Text> elements;
  for (std::int32_t i = 1; i <= list.count(); ++i) elements.push_back(list.element(i));
  return elements;
}

// A tree of a few levels with every kind of name the walk must tell apart:
// extensions in either case, ".jpeg" beside ".jpg", hidden files, dot
// folders that are skipped, folders named like images, Chinese names.
void grow(const TemporaryTree& tree, const core::Text& folder, int depth, std::mt19937& random,
          int jpg_share) {
  static const std::vector<core::Text> other_endings{".JPG", ".jpeg", ".png", ".bmp",     ".BMP",
                                                     ".gif", ".Gif",  ".txt", ".jpg.txt", ""};
  std::uniform_int_distribution<int> percent(0, 99);
  const int files = std::uniform_int_distribution<int>(3, 8)(random);
  for (int i = 0; i < files; ++i) {
    const core::Text stem = percent(random) < 10 ? ".隐" : "图";
    const core::Text ending =
        percent(random) < jpg_share ? ".jpg" : other_endings[random() % other_endings.size()];
    tree.make_file(core::concat(folder, "/", stem, core::int_to_text(i), ending));
  }
  if (depth == 0) return;
  for (const char* name : {"子", ".dot", "x.png"}) {
    tree.make_folder(core::concat(folder, "/", name));
    grow(tree, core::concat(folder, "/", name), depth - 1, random, jpg_share);
  }
}

TEST(CollectImages, GivesTheFirstPathsOfTheFivePatternWalksInOrder) {
  struct Case {
    unsigned seed;
    int jpg_share;  // percent of files named "*.jpg"; a high share ends the walk early
  };
  for (const Case& c : {Case{1, 5}, Case{2, 10}, Case{3, 0}, Case{4, 60}, Case{5, 30}}) {
    TemporaryTree tree;
    std::mt19937 random(c.seed);
    tree.make_folder("相册");
    grow(tree, "相册", 3, random, c.jpg_share);
    const std::vector<core::Text> expected = naive_order(tree.path("相册"));
    for (const std::int32_t wanted : {1, 16, 100000}) {
      const std::size_t kept = std::min<std::size_t>(expected.size(), wanted);
      EXPECT_EQ(as_vector(collect_images(tree.path("相册"), wanted)),
                std::vector<core::Text>(expected.begin(), expected.begin() + kept))
          << "seed " << c.seed << ", wanted " << wanted;
    }
  }
}

void write_at(int folder, const std::string& name, const std::string& bytes) {
  const int file = openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  ASSERT_GE(file, 0);
  ASSERT_EQ(write(file, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  close(file);
}

// Folders one inside the other, each made from its parent's descriptor since
// their full paths soon grow beyond what the system takes whole. `fill` gets
// each folder with its depth, from 1.
void make_chain(const std::filesystem::path& top, int levels,
                const std::function<std::string(int depth)>& name_at,
                const std::function<void(int folder, int depth)>& fill) {
  int folder = open(top.c_str(), O_DIRECTORY | O_CLOEXEC);
  for (int depth = 1; depth <= levels; ++depth) {
    const std::string name = name_at(depth);
    ASSERT_EQ(mkdirat(folder, name.c_str(), 0755), 0);
    const int inner = openat(folder, name.c_str(), O_DIRECTORY | O_CLOEXEC);
    close(folder);
    folder = inner;
    fill(folder, depth);
  }
  close(folder);
}

TEST(CollectImages, FindsAndReadsEveryPictureOfATreeDeeperThanAnyPath) {
  TemporaryTree tree;
  tree.make_folder("深");
  const core::Text level = core::concat("层", std::string(178, 'd'));  // 180 bytes as UTF-8
  make_chain(
      tree.on_disk("深"), 40, [&](int) { return core::utf8_from_text(level); },
      [](int folder, int depth) {
        write_at(folder, "p" + std::to_string(depth) + ".png", std::to_string(depth));
        if (depth == 40) write_at(folder, core::utf8_from_text("底.jpg"), "bottom");
      });

  std::vector<core::Text> expected;
  std::vector<std::string> contents{"bottom"};
  core::Text directory = tree.path("深");
  for (int depth = 1; depth <= 40; ++depth) {
    directory = core::concat(directory, "/", level);
    expected.push_back(core::concat(directory, "/p", core::int_to_text(depth), ".png"));
    contents.push_back(std::to_string(depth));
  }
  expected.insert(expected.begin(), core::concat(directory, "/底.jpg"));
  ASSERT_GT(directory.size(), 4096u);

  const std::vector<core::Text> found = as_vector(collect_images(tree.path("深"), 100000));
  // Compared whole, as the paths are too long to be worth printing.
  EXPECT_TRUE(found == expected) << found.size() << " paths found";
  for (std::size_t i = 0; i < found.size(); ++i) {
    const core::ByteData bytes = core::read_whole_file(found[i]);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), contents[i]) << i;
  }
  EXPECT_TRUE(as_vector(collect_images(tree.path("深"), 16)) ==
              std::vector<core::Text>(expected.begin(), expected.begin() + 16));
}

// Names are the file system's bytes: a folder and files named in code page 936
// bytes, as an archive made on a Chinese system unpacks, and a name that is
// no encoding at all are collected in the file system's order like any other
// and read by their own bytes.
TEST(CollectImages, FindsAndReadsNamesThatAreNoUtf8) {
  TemporaryTree tree;
  const core::Text album = core::text_from_name("\xCF\xE0\xB2\xE1");  // 相册
  const core::Text mountain = core::text_from_name("\xC9\xBD.jpg");   // 山.jpg
  const core::Text river = core::text_from_name("\xBA\xD3.JPG");      // 河.JPG
  const core::Text broken = core::text_from_name("\xFF\xE9\xA3 .png");
  const core::Text inner = core::text_from_name("\xD7\xD3");  // 子
  // Each file holds its own path in the tree.
  for (const core::Text& file :
       {album + "/" + mountain, album + "/" + river, album + "/" + broken,
        album + "/" + inner + "/" + mountain, album + "/" + core::text_from_name("\xCE\xC4.txt")})
    tree.make_file(file);

  std::vector<core::Text> expected;
  for (const core::Text& name : tree.enumeration_order(album, {mountain, river}))
    expected.push_back(album + "/" + name);
  expected.push_back(album + "/" + inner + "/" + mountain);
  expected.push_back(album + "/" + broken);
  std::vector<core::Text> found;
  for (const core::Text& path : as_vector(collect_images(tree.path(album), 16))) {
    EXPECT_EQ(path, naive_order(tree.path(album))[found.size()]);
    const core::ByteData bytes = core::read_whole_file(path);
    found.emplace_back(bytes.begin(), bytes.end());
  }
  EXPECT_EQ(found, expected);
}

// Deep enough that not every folder with subfolders still to enter can stay
// open: those given up are opened again from above, and the order holds.
// Names differ from level to level, so that the deeper folder comes first in
// about half of them, whatever the file system's order.
TEST(CollectImages, KeepsItsOrderWhereFoldersHadToBeOpenedAgain) {
  TemporaryTree tree;
  tree.make_folder("梳");
  make_chain(
      tree.on_disk("梳"), 200, [](int depth) { return "a" + std::to_string(depth); },
      [](int folder, int depth) {
        const std::string leaf = "b" + std::to_string(depth);
        ASSERT_EQ(mkdirat(folder, leaf.c_str(), 0755), 0);
        write_at(folder, leaf + "/" + std::to_string(depth) + ".gif", "");
        write_at(folder, std::to_string(depth) + ".jpg", "");
      });
  const std::vector<core::Text> expected = naive_order(tree.path("梳"));
  ASSERT_EQ(expected.size(), 400u);
  EXPECT_EQ(as_vector(collect_images(tree.path("梳"), 100000)), expected);
}

// The kernel's own file systems hold no pictures and are never entered: /sys
// alone would take minutes, and /proc leads back to / through each process.
TEST(CollectImages, DoesNotEnterTheKernelsFileSystems) {
  TemporaryTree tree;
  tree.make_file("相册/a.png");
  for (const char* view : {"/proc", "/sys", "/sys/kernel", "/dev/pts"})
    tree.make_link(core::concat("相册/", std::to_string(std::hash<std::string>{}(view))), view);
  // A walk into them ends the test run here instead of hanging it.
  alarm(60);
  EXPECT_EQ(as_vector(collect_images(tree.path("相册"), 100000)),
            std::vector<core::Text>{tree.path("相册/a.png")});
  alarm(0);
}

// Two drives mounted inside a picture folder: each drive's root may have the
// same inode number as the other's (every tmpfs root is inode 1, every ext4
// root inode 2), and both are walked. The mounts are made in a mount
// namespace of a child's own, so that nobody else sees them.
TEST(CollectImages, WalksEveryDriveMountedInsideTheFolder) {
  TemporaryTree tree;
  const std::vector<core::Text> drives{"相册/一", "相册/二"};
  for (const core::Text& drive : drives) tree.make_folder(drive);
  constexpr int refused = 77;
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Private from the root down, so that nothing mounted here reaches the
    // namespace the test was started in.
    if (unshare(CLONE_NEWNS) != 0 ||
        mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
      _exit(refused);
    for (const core::Text& drive : drives) {
      if (mount("tmpfs", tree.on_disk(drive).c_str(), "tmpfs", 0, nullptr) != 0) _exit(refused);
      tree.make_file(core::concat(drive, "/a.png"));
    }
    const std::vector<core::Text> found = as_vector(collect_images(tree.path("相册"), 100000));
    if (found.size() == 2 && found[0] != found[1]) _exit(0);
    for (const core::Text& path : found)
      std::fprintf(stderr, "found only %s\n", core::utf8_from_text(path).c_str());
    _exit(1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == refused) GTEST_SKIP() << "the system refuses a mount namespace";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "not both drives' pictures were found";
}

}  // namespace
}  // namespace quemira::library
