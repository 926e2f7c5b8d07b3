#include "game/folder_list.h"

#include <gtest/gtest.h>

#include <vector>

namespace quemira::game {
namespace {

core::List<core::Text> listing(const std::vector<core::Text>& folders) {
  core::List<core::Text> list;
  for (const core::Text& folder : folders) list.append(folder);
  return list;
}

// The folders of refreshes one after the other, a listing repeated, one that
// changed in its last folder alone, one that grew, an empty one, a return to
// an earlier one: after each, every line is the one the text of all listings
// joined by CR LF gives, split again.
TEST(FolderList, EachLineIsTheOneTheJoinedTextGives) {
  const std::vector<std::vector<core::Text>> refreshes = {
      {"/p/P", "/p/风景"},
      {"/p/P", "/p/风景"},
      {"/p/P", "/p/山"},
      {"/p/P", "/p/风景", "/p/.new"},
      {},
      {"/p/P", "/p/风景"},
      {"/p/风景"},
      {"/p/风景"},
  };
  FolderList list;
  core::Text joined;
  for (const std::vector<core::Text>& folders : refreshes) {
    list.add(listing(folders));
    for (const core::Text& folder : folders) joined += folder + "\r\n";
    const core::List<core::Text> lines = core::split(joined, "\r\n");
    ASSERT_EQ(list.count(), lines.count()) << joined;
    for (std::int32_t k = 1; k <= lines.count(); ++k)
      EXPECT_EQ(list.line(k), lines.element(k)) << "line " << k << " of " << joined;
    EXPECT_TRUE(list == joined);
    EXPECT_FALSE(list == joined + "/p/P\r\n");
  }
  list.clear();
  EXPECT_EQ(list.count(), 0);
  EXPECT_TRUE(list == "");
}

TEST(FolderList, ANameWithLineBreaksIsOneWholeLine) {
  const std::vector<core::Text> folders = {"/p/x\r\n..", "/p/cr\r", "/p/\nlf", "/p/\r\n"};
  FolderList list;
  list.add(listing(folders));
  list.add(listing(folders));
  ASSERT_EQ(list.count(), 8);
  for (std::int32_t k = 1; k <= 8; ++k) EXPECT_EQ(list.line(k), folders[(k - 1) % 4]) << k;
}

TEST(FolderListDeathTest, ALineOutsideTheListEndsTheRunWithTheFatalBox) {
  FolderList list;
  list.add(listing({"/p/P"}));
  list.add(listing({"/p/P"}));
  EXPECT_EXIT(list.line(3), testing::ExitedWithCode(255), "");
  EXPECT_EXIT(list.line(0), testing::ExitedWithCode(255), "");
}

}  // namespace
}  // namespace quemira::game
