#include "ui/toolkit_text.h"

#include <gtest/gtest.h>

#include <string>

namespace quemira::ui {
namespace {

// 猜对了 and 猜错了 in code page 936.
const core::Text right = "\xb2\xc2\xb6\xd4\xc1\xcb";
const core::Text wrong = "\xb2\xc2\xb4\xed\xc1\xcb";
const std::string right_utf8 = reinterpret_cast<const char*>(u8"猜对了");
const std::string wrong_utf8 = reinterpret_cast<const char*>(u8"猜错了");

// A repaint of the same text reuses its conversion, and a changed text is
// never drawn in its earlier form.
TEST(ToolkitText, ConvertsAgainOnlyWhenTheTextChanges) {
  ToolkitText shown;
  EXPECT_EQ(shown(""), "");
  const std::string* first = &shown(right);
  EXPECT_EQ(*first, right_utf8);
  EXPECT_EQ(&shown(right), first);
  EXPECT_EQ(shown(wrong), wrong_utf8);
  EXPECT_EQ(shown(right), right_utf8);
  EXPECT_EQ(shown(""), "");
}

TEST(ToolkitText, ManyTextsKeepEachItsOwnConversion) {
  ToolkitTexts shown;
  const char* first = shown(right);
  EXPECT_EQ(first, right_utf8);
  EXPECT_EQ(shown(wrong), wrong_utf8);
  EXPECT_EQ(shown(right), first);
  EXPECT_EQ(std::string(first), right_utf8);
}

}  // namespace
}  // namespace quemira::ui
