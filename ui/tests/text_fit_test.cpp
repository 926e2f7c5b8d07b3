#include <gtest/gtest.h>
#include <libintl.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "controls/main_window.h"
#include "core/encoding.h"
#include "core/translation.h"
#include "ui/control_views.h"
#include "ui/fonts.h"
#include "ui/main_window_view.h"

// After the test's own headers: Xlib's macros would clash with them.
#include <FL/Fl.H>
#include <FL/fl_draw.H>

// Every text of a control, in every language the game has a catalogue for,
// fits the control's box at scale 1 in the font the control draws it with, so
// that no translation is cut.
namespace quemira::ui {
namespace {

namespace fs = std::filesystem;

struct Measured {
  std::string text;  // UTF-8
  Fl_Font font;
  Fl_Fontsize size;
  int room;  // the width inside the box's edges
};

// What the window's buttons and labels draw, read from their views.
std::vector<Measured> texts_of(const MainWindowView& view) {
  std::vector<Measured> texts;
  for (int i = 0; i < view.children(); ++i) {
    const Fl_Widget* child = view.child(i);
    if (const auto* button = dynamic_cast<const ButtonView*>(child)) {
      texts.push_back({button->label(), button->labelfont(), button->labelsize(),
                       button->w() - Fl::box_dw(button->box())});
    } else if (const auto* label = dynamic_cast<const LabelView*>(child)) {
      texts.push_back({core::utf8_from_text(label->label().caption()), label->look().font,
                       label->look().size, label->w()});
    }
  }
  return texts;
}

// Each line apart: the multi-line row header breaks its lines itself.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(text.substr(start, end - start));
  lines.push_back(text.substr(start));
  for (std::string& line : lines)
    if (!line.empty() && line.back() == '\r') line.pop_back();
  return lines;
}

TEST(TextFit, EveryControlTextFitsItsBoxInEveryLanguage) {
  if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "needs an X display";
  fl_open_display();
  // LANGUAGE chooses the catalogue in any locale but C.
  ASSERT_NE(std::setlocale(LC_ALL, "en_US.UTF-8"), nullptr) << "scripts/install-deps makes it";
  bindtextdomain(core::text_domain, QUEMIRA_CATALOGUES);
  bind_textdomain_codeset(core::text_domain, "UTF-8");

  std::vector<std::string> languages;
  for (const fs::directory_entry& entry : fs::directory_iterator(QUEMIRA_CATALOGUES))
    languages.push_back(entry.path().filename().string());
  ASSERT_GE(languages.size(), 3u);
  const std::string untranslated = reinterpret_cast<const char*>(u8"刷新图片");

  for (const std::string& language : languages) {
    SCOPED_TRACE(language);
    setenv("LANGUAGE", language.c_str(), 1);
    // Naming the domain again drops the translations looked up so far.
    textdomain(core::text_domain);
    controls::MainWindow window;
    if (language == "en") {
      EXPECT_NE(core::utf8_from_text(window.refresh_button.caption()), untranslated)
          << "the catalogue was not found";
    } else if (language == "zh_CN") {
      EXPECT_EQ(core::utf8_from_text(window.refresh_button.caption()), untranslated);
    }
    const MainWindowView view(window, 1);
    // The faces the window draws with once shown.
    fonts();
    const std::vector<Measured> texts = texts_of(view);
    ASSERT_GE(texts.size(), 4u);
    for (const Measured& m : texts) {
      SCOPED_TRACE(m.text);
      fl_font(m.font, m.size);
      for (const std::string& line : lines_of(m.text))
        EXPECT_LE(fl_width(line.c_str()), m.room) << line;
    }
  }
  unsetenv("LANGUAGE");
}

}  // namespace
}  // namespace quemira::ui
