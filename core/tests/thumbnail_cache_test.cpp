/*
 * Tests the thumbnail cache helpers. They cover escaping a path into a file URI, naming a
 * thumbnail by the digest of that URI under a size folder, choosing the cache folder from the
 * cache home and home values, and writing a private file whole over an older one.
 */
#include "core/thumbnail_cache.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <string>

namespace quemira::core {
namespace {

namespace fs = std::filesystem;

// File managers name a thumbnail by the digest of the URI as they write it,
// so every byte must be escaped as they escape it.
TEST(ThumbnailCache, FileUriEscapesWhatAUriPathCannotHold) {
  const std::pair<std::string, std::string> cases[] = {
      {"/home/player/a.jpg", "file:///home/player/a.jpg"},
      {"/photos/a b.jpg", "file:///photos/a%20b.jpg"},
      // The file system's UTF-8 bytes of "/图片/猫.jpg".
      {"/\xE5\x9B\xBE\xE7\x89\x87/\xE7\x8C\xAB.jpg", "file:///%E5%9B%BE%E7%89%87/%E7%8C%AB.jpg"},
      {"/p/-_.!~*'()&=:@+$,.jpg", "file:///p/-_.!~*'()&=:@+$,.jpg"},
      {"/p/#?;[]{}|\\^`\"<>%.jpg", "file:///p/%23%3F%3B%5B%5D%7B%7D%7C%5C%5E%60%22%3C%3E%25.jpg"},
      {std::string("/p/\xFF\x01.jpg"), "file:///p/%FF%01.jpg"},
  };
  for (const auto& [path, uri] : cases) EXPECT_EQ(file_uri(path), uri) << path;
  // A relative path gives the same URI as the same name under the current directory.
  EXPECT_EQ(file_uri("relative.jpg"), file_uri(fs::current_path().string() + "/relative.jpg"));
  // The name is a 32-hex-digit digest plus .png, placed under the size folder inside the cache
  // folder.
  EXPECT_EQ(thumbnail_path("/c/thumbnails", "large", "file:///home/player/photos/me.png"),
            "/c/thumbnails/large/e621f46de123b8ef237c00733e6786d0.png");
}

TEST(ThumbnailCache, FolderUnderTheCacheHomeElseTheHome) {
  struct Case {
    const char* cache_home;
    const char* home;
    std::optional<std::string> folder;
  };
  // A cache home that is empty, relative or unset falls back to .cache under the home, and with no
  // usable home there is no folder.
  const Case cases[] = {
      {"/c", "/h", "/c/thumbnails"},      {"relative", "/h", "/h/.cache/thumbnails"},
      {"", "/h", "/h/.cache/thumbnails"}, {nullptr, "/h", "/h/.cache/thumbnails"},
      {nullptr, "", std::nullopt},        {nullptr, nullptr, std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(thumbnail_cache_folder(c.cache_home, c.home), c.folder)
        << (c.cache_home ? c.cache_home : "unset") << ", " << (c.home ? c.home : "unset");
}

TEST(ThumbnailCache, WritesAPrivateFileWholeOverTheOldOne) {
  char pattern[] = "/tmp/quemira-thumbnails-XXXXXX";
  const fs::path top = mkdtemp(pattern);
  const std::string path = (top / "thumbnails/large/x.png").string();
  const ByteData first{'o', 'l', 'd'}, second{'n', 'e', 'w', '!'};
  ASSERT_TRUE(write_private_file(path, first));
  ASSERT_TRUE(write_private_file(path, second));
  EXPECT_EQ(read_small_file(path, 100), second);
  // A limit below the file's four bytes gives nothing, not a cut read.
  EXPECT_EQ(read_small_file(path, 3), std::nullopt);
  struct stat status {};
  ASSERT_EQ(stat(path.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0600u);
  ASSERT_EQ(stat((top / "thumbnails").c_str(), &status), 0);
  // The file is readable only by its owner, and the folder that was created is open only to its
  // owner.
  EXPECT_EQ(status.st_mode & 07777, 0700u);
  // Exactly one entry remains: the second write replaced the first and left no other file behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(top / "thumbnails/large"), {}), 1);
  // A folder in the way: nothing is written, nothing left.
  EXPECT_FALSE(write_private_file((top / "thumbnails/large/x.png/y.png").string(), first));
  EXPECT_EQ(std::distance(fs::directory_iterator(top / "thumbnails/large"), {}), 1);
  fs::remove_all(top);
}

}  // namespace
}  // namespace quemira::core
