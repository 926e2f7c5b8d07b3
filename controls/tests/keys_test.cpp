#include "controls/keys.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/platform.h"

namespace quemira::controls {
namespace {

const std::map<Key, std::string> key_names = {
    {Key::f1, "F1"},      {Key::f5, "F5"},       {Key::ctrl_r, "Ctrl+R"}, {Key::ctrl_q, "Ctrl+Q"},
    {Key::escape, "Esc"}, {Key::enter, "Enter"}, {Key::letter_a, "A"},    {Key::letter_b, "B"},
    {Key::letter_c, "C"}, {Key::letter_d, "D"},  {Key::digit_1, "1"},     {Key::digit_2, "2"},
    {Key::digit_3, "3"},  {Key::digit_4, "4"},   {Key::f2, "F2"},
};

// A window whose controls record which of their callbacks a key reached,
// with the visibility of one moment of the game.
class KeyedWindow {
 public:
  KeyedWindow() {
    window.refresh_button.clicked = [this] { reached.push_back("Refresh"); };
    window.start_button.clicked = [this] { reached.push_back("Start"); };
    window.confirm_button.clicked = [this] { reached.push_back("Confirm"); };
    for (Label& selector : window.row_selectors)
      selector.double_clicked = [this, &selector] {
        reached.push_back("row " + selector.caption());
      };
    for (Label& selector : window.column_selectors)
      selector.double_clicked = [this, &selector] {
        reached.push_back("column " + selector.caption());
      };
    window.close_requested = [this] { reached.push_back("close"); };
    window.record_requested = [this] { reached.push_back("record"); };
    saved_ = core::platform();
    core::platform().message_box = [this](const core::Text& title, const core::Text&,
                                          core::BoxIcon) { reached.push_back("box " + title); };
  }
  ~KeyedWindow() { core::platform() = saved_; }

  MainWindow window;
  std::vector<std::string> reached;

 private:
  core::Platform saved_;
};

void show(std::array<Label, 4>& selectors) {
  for (Label& selector : selectors) selector.show();
}

TEST(Keys, EachKeyReachesTheCallbackOfItsControlOnlyWhileThatControlIsShown) {
  struct Moment {
    const char* name;
    std::function<void(MainWindow&)> set_up;
    // What each key reaches; a key not listed reaches nothing.
    std::map<Key, std::string> reaches;
  };
  // Keys that work at every moment: they are about the window, not a control.
  const std::map<Key, std::string> always = {{Key::f1, "box 帮助"},    {Key::escape, "close"},
                                             {Key::ctrl_q, "close"},   {Key::f5, "Refresh"},
                                             {Key::ctrl_r, "Refresh"}, {Key::f2, "record"}};
  const Moment moments[] = {
      {"launch: the empty board, Start still hidden", [](MainWindow&) {}, {}},
      // A refresh shows Start before it lists the folders, and handles events
      // meanwhile: Enter then goes to Start's own callback, as a click would,
      // where the guard against play during a refresh sits.
      {"board view, also while a refresh runs",
       [](MainWindow& w) { w.start_button.show(); },
       {{Key::enter, "Start"}}},
      {"row choice",
       [](MainWindow& w) { show(w.row_selectors); },
       {{Key::letter_a, "row A"},
        {Key::letter_b, "row B"},
        {Key::letter_c, "row C"},
        {Key::letter_d, "row D"}}},
      {"column choice",
       [](MainWindow& w) { show(w.column_selectors); },
       {{Key::digit_1, "column 1"},
        {Key::digit_2, "column 2"},
        {Key::digit_3, "column 3"},
        {Key::digit_4, "column 4"}}},
      {"ready to confirm",
       [](MainWindow& w) { w.confirm_button.show(); },
       {{Key::enter, "Confirm"}}},
  };
  for (const Moment& moment : moments) {
    for (const auto& [key, name] : key_names) {
      SCOPED_TRACE(testing::Message() << moment.name << ", key " << name);
      KeyedWindow keyed;
      moment.set_up(keyed.window);
      press_key(keyed.window, key);
      std::vector<std::string> expected;
      if (moment.reaches.contains(key)) expected.push_back(moment.reaches.at(key));
      if (always.contains(key)) expected.push_back(always.at(key));
      EXPECT_EQ(keyed.reached, expected);
    }
  }
}

TEST(Keys, HelpNamesEveryKeyAndChangesNothing) {
  KeyedWindow keyed;
  keyed.window.start_button.show();
  core::Text help;
  core::platform().message_box = [&help](const core::Text&, const core::Text& text,
                                         core::BoxIcon icon) {
    help = text;
    EXPECT_EQ(icon, core::BoxIcon::none);
  };
  press_key(keyed.window, Key::f1);
  for (const char* key :
       {"F5", "Ctrl+R", "Enter", "A、B、C、D", "1、2、3、4", "Tab", "Esc", "Ctrl+Q", "F1", "F2"})
    EXPECT_NE(help.find(key), std::string::npos) << key;
  EXPECT_TRUE(keyed.reached.empty());
  EXPECT_TRUE(keyed.window.start_button.visible());
}

}  // namespace
}  // namespace quemira::controls
