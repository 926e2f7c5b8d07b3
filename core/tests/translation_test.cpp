/*
 * Tests how values are filled into placeholders and how texts are looked up in the build's
 * catalogues. filled_in handles %d, %s, %g, %%, positional %n$ and leftover placeholders.
 * translated and counted give code page 936 text, choose plural forms by language, and fall back
 * to the key when no catalogue or message is found.
 */
#include "core/translation.h"

#include <gtest/gtest.h>
#include <libintl.h>

#include <clocale>
#include <cstdlib>
#include <string>

#include "core/encoding.h"

namespace quemira::core {
namespace {

// Dereferences without a check, so it must be given valid UTF-8 only.
Text from_utf8(const char8_t* utf8) { return *text_from_utf8(reinterpret_cast<const char*>(utf8)); }

// The player's language for one test, with the build's catalogues.
class InLanguage {
 public:
  explicit InLanguage(const char* locale) {
    EXPECT_NE(std::setlocale(LC_ALL, locale), nullptr) << "scripts/install-deps makes it";
    // LANGUAGE is cleared because gettext would otherwise let it override the locale's language.
    unsetenv("LANGUAGE");
    bindtextdomain(text_domain, QUEMIRA_CATALOGUES);
    bind_textdomain_codeset(text_domain, "UTF-8");
  }
  // The C locale is restored so that later tests see no translation.
  ~InLanguage() { std::setlocale(LC_ALL, "C"); }
};

TEST(Translation, FillingsGoIntoThePlaceholders) {
  struct Case {
    const char* form;
    std::initializer_list<Filling> fillings;
    Text filled;
  };
  const Text name = "a%db";
  // A placeholder with no filling left, an unknown one such as %x or a lone %, or a position out
  // of range stays as written, and a surplus filling is dropped.
  const Case cases[] = {
      {"(%d, %d, %d)", {1, 22, -3}, "(1, 22, -3)"},
      {"%d%d", {4, 5}, "45"},
      {"100%% %d", {7}, "100% 7"},
      {"%d and %d", {8}, "8 and %d"},
      {"no number", {9}, "no number"},
      {"%x %", {1}, "%x %"},
      {"%s: %d", {"reason", 3}, "reason: 3"},
      // A text filled in is not searched for placeholders again.
      {"[%s] %d", {name, 6}, "[a%db] 6"},
      {"%g s, %g s, %g s", {2.5, 0.0, 100.0}, "2.5 s, 0 s, 100 s"},
      {"%d", {std::int64_t{9'000'000'000}}, "9000000000"},
      // A translation may take the values in its own order.
      {"%2$d of %1$s", {"all", 3}, "3 of all"},
      {"%3$d %0$d %12$d", {1, 2}, "%3$d %0$d %12$d"},
      // Code page 936 on both sides of a placeholder.
      {"\xb2\xc2\xb6\xd4\xa3\xba%d",
       {3},
       "\xb2\xc2\xb6\xd4\xa3\xba"
       "3"},
  };
  for (const Case& c : cases) EXPECT_EQ(filled_in(c.form, c.fillings), c.filled) << c.form;
  // The count lies beyond INT_MAX, which shows that a size_t filling is not cut to int.
  EXPECT_EQ(translated(u8"分配 %d 字节内存失败!", std::size_t{3221225472}),
            from_utf8(u8"分配 3221225472 字节内存失败!"));
}

// Looked up by its UTF-8 key, a translation comes back as code page 936 like
// every other text; with none, the key itself does.
TEST(Translation, ComesBackAsCodePage936) {
  const InLanguage taiwan("zh_TW.UTF-8");
  // With the catalogue folder pointing nowhere, the key itself comes back, converted to code page
  // 936.
  bindtextdomain(text_domain, "/nonexistent");
  EXPECT_EQ(translated(u8"猜错了"), "\xb2\xc2\xb4\xed\xc1\xcb") << "no catalogue";
  bindtextdomain(text_domain, QUEMIRA_CATALOGUES);
  EXPECT_EQ(translated(u8"猜错了"), "\xb2\xc2\xe5\x65\xc1\xcb");
  EXPECT_EQ(translated(u8"Quemira（猜图次数：%d  猜对：%d  猜错：%d）", 1, 0, 1),
            from_utf8(u8"Quemira（猜圖次數：1  猜對：0  猜錯：1）"));
  // The filled-in reason stays as given while the form around it is translated.
  EXPECT_EQ(translated(u8"现在读不了训练记录：%s。", from_utf8(u8"磁盘已满")),
            from_utf8(u8"現在讀不了訓練記錄：磁盘已满。"));
  EXPECT_EQ(translated(u8"no such message"), "no such message");
}

TEST(Translation, CountsTakeTheirLanguagesForms) {
  {
    const InLanguage english("en_US.UTF-8");
    // counted takes first the number that chooses the plural form, then the fillings.
    EXPECT_EQ(counted(u8"%d 轮", 1, 1), "1 turn");
    EXPECT_EQ(counted(u8"%d 轮", 2, 2), "2 turns");
    EXPECT_EQ(counted(u8"%d 轮", 0, 0), "0 turns");
    EXPECT_EQ(counted(u8"%d 轮", -1, -1), "-1 turns");
    EXPECT_EQ(counted(u8"%d×%d 的棋盘：图上的时段里 %d 轮", 1, 3, 4, 1),
              "3\xa1\xc1"
              "4 board: 1 turn in the period shown");
  }
  {
    const InLanguage taiwan("zh_TW.UTF-8");
    EXPECT_EQ(counted(u8"%d×%d 的棋盘：图上的时段里 %d 轮", 1, 3, 4, 1),
              from_utf8(u8"3×4 的棋盤：圖上的時段裡 1 輪"));
    EXPECT_EQ(counted(u8"%d×%d 的棋盘：图上的时段里 %d 轮", 7, 3, 4, 7),
              from_utf8(u8"3×4 的棋盤：圖上的時段裡 7 輪"));
  }
  {
    const InLanguage simplified("zh_CN.UTF-8");
    EXPECT_EQ(counted(u8"%d 轮", 1, 1), from_utf8(u8"1 轮"));
    EXPECT_EQ(counted(u8"%d 轮", 5, 5), from_utf8(u8"5 轮"));
  }
  const InLanguage none("C");
  // The C locale has no catalogue, so the key comes back filled in.
  EXPECT_EQ(counted(u8"%d 轮", 5, 5), from_utf8(u8"5 轮")) << "no catalogue";
}

}  // namespace
}  // namespace quemira::core
