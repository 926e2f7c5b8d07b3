#include "core/translation.h"

#include <gtest/gtest.h>
#include <libintl.h>

#include <clocale>
#include <cstdlib>
#include <string>

#include "core/encoding.h"

namespace quemira::core {
namespace {

TEST(Translation, NumbersFillThePlaceholdersInOrder) {
  struct Case {
    Text format;
    std::initializer_list<std::string> numbers;
    Text filled;
  };
  const Case cases[] = {
      {"(%d, %d, %d)", {"1", "22", "-3"}, "(1, 22, -3)"},
      {"%d%d", {"4", "5"}, "45"},
      {"100%% %d", {"7"}, "100% 7"},
      {"%d and %d", {"8"}, "8 and %d"},
      {"no number", {"9"}, "no number"},
      {"%s %", {"1"}, "%s %"},
      // Code page 936 on both sides of a placeholder.
      {"\xb2\xc2\xb6\xd4\xa3\xba%d",
       {"3"},
       "\xb2\xc2\xb6\xd4\xa3\xba"
       "3"},
  };
  for (const Case& c : cases) EXPECT_EQ(filled_in(c.format, c.numbers), c.filled) << c.format;
  EXPECT_EQ(translated(u8"分配 %d 字节内存失败!", std::size_t{3221225472}),
            *text_from_utf8(reinterpret_cast<const char*>(u8"分配 3221225472 字节内存失败!")));
}

// Looked up by its UTF-8 key, a translation comes back as code page 936 like
// every other text; with none, the key itself does.
TEST(Translation, ComesBackAsCodePage936) {
  ASSERT_NE(std::setlocale(LC_ALL, "zh_TW.UTF-8"), nullptr) << "scripts/install-deps makes it";
  unsetenv("LANGUAGE");
  bindtextdomain(text_domain, "/nonexistent");
  EXPECT_EQ(translated(u8"猜错了"), "\xb2\xc2\xb4\xed\xc1\xcb") << "no catalogue";
  bindtextdomain(text_domain, QUEMIRA_CATALOGUES);
  bind_textdomain_codeset(text_domain, "UTF-8");
  EXPECT_EQ(translated(u8"猜错了"), "\xb2\xc2\xe5\x65\xc1\xcb");
  EXPECT_EQ(
      translated(u8"Quemira（猜图次数：%d  猜对：%d  猜错：%d）", 1, 0, 1),
      *text_from_utf8(reinterpret_cast<const char*>(u8"Quemira（猜圖次數：1  猜對：0  猜錯：1）")));
  EXPECT_EQ(translated(u8"no such message"), "no such message");
  std::setlocale(LC_ALL, "C");
}

}  // namespace
}  // namespace quemira::core
