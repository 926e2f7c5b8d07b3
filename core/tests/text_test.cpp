/*
 * Tests the Text helpers: unsigned bytewise comparison, concatenation, integer formatting, cuts
 * counted in bytes, and splitting on CR LF without breaking double-byte characters. It then checks
 * that file names of any bytes come back unchanged through text_from_name and utf8_from_text, and
 * still split correctly.
 */
#include "core/text.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>
#include <vector>

#include "core/encoding.h"

namespace quemira::core {
namespace {

// Reduces compare's result to -1, 0 or 1, since only its sign is checked.
int sign(int v) { return (v > 0) - (v < 0); }

TEST(Text, ComparisonIsByteWiseAndUnsigned) {
  struct Case {
    Text a, b;
    int expected;
  };
  // The 0x80 byte sorts after z and "a" sorts after "A", so bytes are compared as unsigned values,
  // with no regard to case or locale.
  const std::vector<Case> cases = {
      {"", "", 0},      {"A4", "A4", 0}, {"a", "A", 1},   {"A", "a", -1}, {"A", "AB", -1},
      {"\x80", "z", 1}, {"C2", "B3", 1}, {"图", "图", 0}, {"", "A", -1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(sign(compare(c.a, c.b)), c.expected) << c.a << " vs " << c.b;
}

TEST(Text, ConcatenationJoinsInOrderWithoutSeparator) {
  EXPECT_EQ(concat(Text(), "\r\n"), "\r\n");
  EXPECT_EQ(concat("", "", ""), "");
  EXPECT_EQ(concat("Quemira（猜图次数：", "0", "  猜对："), "Quemira（猜图次数：0  猜对：");
}

TEST(Text, IntegerToText) {
  EXPECT_EQ(int_to_text(0), "0");
  EXPECT_EQ(int_to_text(-17), "-17");
  EXPECT_EQ(int_to_text(INT_MAX), "2147483647");
  EXPECT_EQ(int_to_text(INT_MIN), "-2147483648");
}

// A count of zero or less gives an empty text, and a count past the end gives the whole text.
TEST(Text, LeftAndRightCountBytes) {
  EXPECT_EQ(text_right("", 1), "");
  EXPECT_EQ(text_right("abc/", 1), "/");
  EXPECT_EQ(text_right("图", 1), "\xBC");  // the trail byte alone
  EXPECT_EQ(text_right("abc", 10), "abc");
  EXPECT_EQ(text_right("abc", 0), "");
  EXPECT_EQ(text_right("abc", -3), "");
  EXPECT_EQ(text_left(".hidden", 1), ".");
  EXPECT_EQ(text_left("abc", 10), "abc");
  EXPECT_EQ(text_left("abc", -1), "");
  EXPECT_EQ(text_left("", 1), "");
}

std::vector<Text> pieces_of(const List<Text>& list) {
  std::vector<Text> pieces;
  // List elements are numbered from 1 to count(), so the loop starts at 1.
  for (std::int32_t i = 1; i <= list.count(); ++i) pieces.push_back(list.element(i));
  return pieces;
}

TEST(Text, SplitAtLineBreaks) {
  using Pieces = std::vector<Text>;
  struct Case {
    Text text;
    Pieces expected;
  };
  // A trailing CR LF adds no empty last piece, but a leading or doubled one does, and an empty
  // text gives no pieces at all.
  const std::vector<Case> cases = {
      {"", {}},
      {"A\r\n", {"A"}},
      {"\r\nA", {"", "A"}},
      {"\r\n", {""}},
      {"A\r\n\r\nB", {"A", "", "B"}},
      {"A\r\nB\r\n", {"A", "B"}},
      {"P\r\nQ\r\nP\r\nQ\r\n", {"P", "Q", "P", "Q"}},
      {"/图片/风景\r\n/x", {"/图片/风景", "/x"}},
      {"风景\r\n", {"风景"}},
      // 0x8D takes the CR as its trail byte, so no line break follows it.
      {"a\x8D\r\nb", {"a\x8D\r\nb"}},
      {"a\r\n\x81", {"a", "\x81"}},
  };
  for (const Case& c : cases) EXPECT_EQ(pieces_of(split(c.text, "\r\n")), c.expected) << c.text;
  // An empty separator leaves the text whole, as one piece.
  EXPECT_EQ(pieces_of(split("abc", "")), Pieces{"abc"});
}

// Names come from the file system as bytes; whatever they are, the text that
// stands for one gives the same bytes back, and a line of such texts splits
// where its line breaks are.
TEST(Text, NamesOfAnyBytesComeBackAsTheyWere) {
  struct Case {
    const char* what;
    std::string name;
  };
  const std::vector<Case> cases = {
      {"ASCII", "photo.jpg"},
      {"UTF-8", "风景.jpg"},
      {"beyond code page 936", "\xF0\x9F\x98\x80.png"},
      {"code page 936", "\xB7\xE7\xBE\xB0.jpg"},
      {"cut UTF-8 sequence", "\xE9\xA3.gif"},
      {"cut at the end", "a\xE9\xA3"},
      {"bytes never in UTF-8", "\xFF\xFE\xC0\x80"},
      {"encoded surrogate", "\xED\xA0\x80"},
      {"continuation bytes with CR", "\x80\r\x8D\n"},
  };
  for (const Case& c : cases) {
    const Text text = text_from_name(c.name);
    EXPECT_EQ(utf8_from_text(text), c.name) << c.what;
    // Only names that are valid UTF-8 give a text_from_utf8 result, and for those it must agree
    // with text_from_name.
    if (const std::optional<Text> utf8 = text_from_utf8(c.name)) {
      EXPECT_EQ(text, *utf8) << c.what;
    }
    EXPECT_EQ(NameConverter().text_from_name(c.name), text) << c.what;
    // Each name sits inside a two-line block, so a CR or a trail byte in it must not be taken for
    // a line break.
    const Text line = concat("/图片/", text, "\r\n");
    EXPECT_EQ(pieces_of(split(concat(line, line), "\r\n")),
              (std::vector<Text>{concat("/图片/", text), concat("/图片/", text)}))
        << c.what;
  }
}

}  // namespace
}  // namespace quemira::core
