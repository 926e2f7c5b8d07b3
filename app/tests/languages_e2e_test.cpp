/*
 * Starts the game from the build tree under several locale settings and checks that its caption,
 * help box, result box and tally after one guess are in the expected language. Each case unsets
 * LC_ALL and LC_MESSAGES, sets LANGUAGE and LANG, and plays F1, Escape, then a refresh, a start,
 * the guess A1 and a confirm by keys alone. A second test starts the program twice with only
 * English asked for and a runtime folder of its own, and checks that it still speaks English.
 */
#include <gtest/gtest.h>
#include <locale.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "app/tests/desktop.h"

// The game run from the build tree finds the catalogues beside it and speaks
// the locale's language, in its caption and in its boxes.
namespace quemira::desktop {
namespace {

std::string utf8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

// A locale the system lacks falls back to C, which would pass for Chinese.
bool locale_exists(const std::string& name) {
  // newlocale gives null for a locale the system cannot make; the one it does make is freed at
  // once.
  const locale_t locale = newlocale(LC_ALL_MASK, name.c_str(), nullptr);
  if (locale == nullptr) return false;
  freelocale(locale);
  return true;
}

// An empty optional leaves that variable unset for the run; the strings are the texts expected in
// that language.
struct Language {
  std::optional<std::string> language, lang;  // LANGUAGE, LANG
  std::string caption_at_start, help_box, result_box;
  std::string right_after_one, wrong_after_one;  // the caption after a guess
};

TEST(Languages, CaptionAndBoxesSpeakTheLocalesLanguage) {
  if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "needs an X display";
  TempFolder folder;
  write_colour_board(folder.path);
  const std::string simplified_start = utf8(u8"Quemira（猜图次数：0  猜对：0  猜错：0）");
  const std::string simplified_right = utf8(u8"Quemira（猜图次数：1  猜对：1  猜错：0）");
  const std::string simplified_wrong = utf8(u8"Quemira（猜图次数：1  猜对：0  猜错：1）");
  const std::string english_start = "Quemira (Guesses: 0  Right: 0  Wrong: 0)";
  const std::string english_right = "Quemira (Guesses: 1  Right: 1  Wrong: 0)";
  const std::string english_wrong = "Quemira (Guesses: 1  Right: 0  Wrong: 1)";
  // LANG=C must give the simplified Chinese texts.
  const Language simplified{
      std::nullopt,    "C", simplified_start, utf8(u8"帮助"), utf8(u8"信息："), simplified_right,
      simplified_wrong};
  const Language english{std::nullopt,  "en_US.UTF-8", english_start, "Help",
                         "Information", english_right, english_wrong};
  // The last case asks for English through LANGUAGE while LANG names simplified Chinese, so
  // LANGUAGE must win.
  const std::vector<Language> languages{
      simplified,
      {std::nullopt, "zh_CN.UTF-8", simplified_start, simplified.help_box, simplified.result_box,
       simplified_right, simplified_wrong},
      english,
      {std::nullopt, "zh_TW.UTF-8", utf8(u8"Quemira（猜圖次數：0  猜對：0  猜錯：0）"),
       utf8(u8"說明"), utf8(u8"資訊："), utf8(u8"Quemira（猜圖次數：1  猜對：1  猜錯：0）"),
       utf8(u8"Quemira（猜圖次數：1  猜對：0  猜錯：1）")},
      {"en", "zh_CN.UTF-8", english_start, english.help_box, english.result_box, english_right,
       english_wrong},
  };
  for (const Language& l : languages) {
    SCOPED_TRACE(testing::Message()
                 << "LANGUAGE=" << l.language.value_or("") << " LANG=" << l.lang.value_or(""));
    // A case with no LANG is checked against C.
    ASSERT_TRUE(locale_exists(l.lang.value_or("C"))) << "scripts/install-deps makes it";
    // LC_ALL and LC_MESSAGES are unset, since either would override LANG.
    const ScopedVariable all("LC_ALL", std::nullopt), messages("LC_MESSAGES", std::nullopt),
        language("LANGUAGE", l.language), lang("LANG", l.lang);
    Game game(QUEMIRA_EXECUTABLE, {"--pictures", folder.path.string()});
    ASSERT_TRUE(game.has_window());
    EXPECT_EQ(game.caption(), l.caption_at_start);
    game.focus();
    game.key("F1");
    EXPECT_FALSE(window_named(l.help_box).empty()) << "no help box";
    game.key("Escape");

    game.key("F5");
    game.key("Return");
    game.key("a");
    game.key("1");
    // The target is drawn at random, so A1 may be right or wrong; either caption of its language
    // passes.
    game.key("Return");
    EXPECT_FALSE(window_named(l.result_box).empty()) << "no result box";
    game.key("Escape");
    const std::string caption = game.caption();
    EXPECT_TRUE(caption == l.right_after_one || caption == l.wrong_after_one) << caption;
    // The first Escape closed the result box; this one quits.
    game.key("Escape");
    EXPECT_EQ(game.wait_for_exit(), 0);
  }
}

// A copy of the program alone, away from the build's catalogues and from any
// installed ones, still speaks the locale's language.
TEST(Languages, AProgramCopiedAloneKeepsItsLanguages) {
  if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "needs an X display";
  ASSERT_TRUE(locale_exists("en_US.UTF-8")) << "scripts/install-deps makes it";
  TempFolder folder;
  write_colour_board(folder.path);
  // XDG_RUNTIME_DIR points at an empty folder of the test's own, so what the game keeps there can
  // be looked at afterwards.
  const fs::path runtime = folder.path / "runtime";
  fs::create_directory(runtime);
  const ScopedVariable all("LC_ALL", std::nullopt), messages("LC_MESSAGES", std::nullopt),
      language("LANGUAGE", std::nullopt), lang("LANG", "en_US.UTF-8"),
      runtime_folder("XDG_RUNTIME_DIR", runtime.string());
  // Two starts: the second meets whatever the first left in the runtime folder.
  for (int start = 0; start < 2; ++start) {
    SCOPED_TRACE(start == 0 ? "first start" : "second start");
    Game game(QUEMIRA_EXECUTABLE, folder.path);
    ASSERT_TRUE(game.has_window());
    EXPECT_EQ(game.caption(), "Quemira (Guesses: 0  Right: 0  Wrong: 0)");
    game.focus();
    game.key("Escape");
    EXPECT_EQ(game.wait_for_exit(), 0);
  }
  EXPECT_FALSE(fs::exists(folder.path / "locale")) << "nothing written beside the program";
  // The run must have put something into quemira inside the runtime folder.
  EXPECT_FALSE(fs::is_empty(runtime / "quemira"));
}

}  // namespace
}  // namespace quemira::desktop
