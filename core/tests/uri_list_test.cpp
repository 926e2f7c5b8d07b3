/*
 * Checks local_paths against a table of drop texts read with "pc1" as the machine's name,
 * folder_holding on three paths, and dropped_folder against a real folder tree made under /tmp.
 * Each table case is run in turn, and its input is printed when it fails, so one bad case does not
 * hide the others.
 */
#include "core/uri_list.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace quemira::core {
namespace {

using Paths = std::vector<std::string>;

// Reads the u8 literal's bytes as plain chars, unchanged, so UTF-8 expectations compare with the
// std::string results byte for byte.
std::string utf8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

TEST(UriList, NamesTheLocalPathsOfADrop) {
  struct Case {
    std::string list;
    Paths paths;
  };
  const Case cases[] = {
      {"file:///home/me/Pictures\r\n", {"/home/me/Pictures"}},
      {"file:///home/me/My%20Photos", {"/home/me/My Photos"}},
      {"file:///home/me/%E5%9B%BE%E7%89%87/%e9%a3%8e%e6%99%af", {utf8(u8"/home/me/图片/风景")}},
      // Unescaped bytes are taken as they come.
      {utf8(u8"file:///home/me/图片 2025"), {utf8(u8"/home/me/图片 2025")}},
      {"file://localhost/srv/a\nFILE://LocalHost/srv/b\nfile://pc1/srv/c",
       {"/srv/a", "/srv/b", "/srv/c"}},
      {"file:/srv/short-form", {"/srv/short-form"}},
      {"/home/me/plain path\n", {"/home/me/plain path"}},
      {"file:///a%23b?query#fragment", {"/a#b"}},
      // Several items, in order; comments and empty lines between them.
      {"# from a file manager\r\nfile:///one\r\n\r\nfile:///two\r\n", {"/one", "/two"}},
      // Left out, each for its own reason.
      {"file://elsewhere/srv/a", {}},
      {"http://example.org/picture.jpg", {}},
      {"smb://pc1/share", {}},
      {"file:relative/path", {}},
      {"file://pc1", {}},
      {"relative/path", {}},
      {"file:///a/../etc", {}},
      {"file:///a/%2E%2E/etc", {}},
      {"/a/..", {}},
      {"file:///a%2", {}},
      {"file:///a%zz", {}},
      {"file:///a%00b", {}},
      {std::string("/a\0b", 4), {}},
      {"", {}},
      // A name may hold dots, just not be "..".
      {"file:///a/..b/c..", {"/a/..b/c.."}},
  };
  // PrintToString writes CR, LF and NUL as escapes, so the failing input can be read in the
  // message.
  for (const Case& c : cases)
    EXPECT_EQ(local_paths(c.list, "pc1"), c.paths) << testing::PrintToString(c.list);
}

TEST(UriList, AFileStandsForTheFolderThatHoldsIt) {
  EXPECT_EQ(folder_holding("/home/me/photo.jpg"), "/home/me");
  EXPECT_EQ(folder_holding(utf8(u8"/home/me/图片 2025/a b.png")), utf8(u8"/home/me/图片 2025"));
  // The only slash is at index 0, which maps to "/" and not to an empty string.
  EXPECT_EQ(folder_holding("/photo.jpg"), "/");
}

TEST(UriList, ADropStandsForTheFirstFolderItLeadsTo) {
  // mkdtemp rewrites the Xs in place, so the pattern has to be a writable array rather than a
  // string literal.
  char pattern[] = "/tmp/quemira-drop-XXXXXX";
  const std::filesystem::path top = mkdtemp(pattern);
  const std::filesystem::path folder = top / utf8(u8"我的 照片");
  std::filesystem::create_directories(folder / "sub");
  std::ofstream(folder / "photo.jpg") << "jpeg";
  // The folder's name is given as %-escapes while top is inserted as it stands, so the cases check
  // the decoding against names that really exist on disk.
  const std::string uri = "file://" + top.string() + "/%E6%88%91%E7%9A%84%20%E7%85%A7%E7%89%87";

  struct Case {
    std::string list;
    std::optional<std::string> folder;
  };
  // In order: the folder itself, a file in it, a missing path followed by a subfolder (the first
  // path that leads to a folder wins), a file under a missing folder, a foreign scheme and host,
  // and a relative word.
  const Case cases[] = {
      {uri, folder.string()},
      {uri + "/photo.jpg", folder.string()},
      {"file://" + top.string() + "/missing\n" + uri + "/sub\n" + uri, (folder / "sub").string()},
      {"file://" + top.string() + "/missing/photo.jpg", std::nullopt},
      {"http://example.org/\nfile://elsewhere" + folder.string(), std::nullopt},
      {"hello", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(dropped_folder(c.list), c.folder) << c.list;
  // EXPECT_EQ does not stop the test, so this cleanup still runs after a failed case.
  std::filesystem::remove_all(top);
}

}  // namespace
}  // namespace quemira::core
