/*
 * Checks that press_key sends each key to the callback of the control it belongs to, only while
 * that control is shown, and that window-wide keys work at every moment. KeyedWindow wires each
 * callback of a MainWindow to append a name to `reached`. It replaces the platform's message box
 * with one that records "box " plus the title, and puts the saved platform back when it goes. Each
 * test builds the visibility of one moment, presses keys and compares `reached`, in order, with
 * what that moment should give. Further tests check that letters and digits stop at the board's
 * rows and columns, and that F1 shows a help text naming every key while changing nothing.
 */
#include "controls/keys.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/platform.h"

namespace quemira::controls {
namespace {

// The keys the first test presses at every moment; a key left out of this map is never tried
// there. The names also label the trace of a failing case.
const std::map<Key, std::string> key_names = {
    {Key::f1, "F1"},         {Key::f5, "F5"},
    {Key::ctrl_r, "Ctrl+R"}, {Key::ctrl_q, "Ctrl+Q"},
    {Key::escape, "Esc"},    {Key::enter, "Enter"},
    {Key::letter_a, "A"},    {Key::letter_b, "B"},
    {Key::letter_c, "C"},    {Key::letter_d, "D"},
    {Key::letter_e, "E"},    {Key::letter_f, "F"},
    {Key::digit_1, "1"},     {Key::digit_2, "2"},
    {Key::digit_3, "3"},     {Key::digit_4, "4"},
    {Key::digit_5, "5"},     {Key::digit_6, "6"},
    {Key::f2, "F2"},         {Key::ctrl_comma, "Ctrl+,"},
};

// A window whose controls record which of their callbacks a key reached,
// with the visibility of one moment of the game.
class KeyedWindow {
 public:
  explicit KeyedWindow(settings::BoardSize size = settings::default_board_size) {
    // The board is made first so that the row and column selectors exist for the size before their
    // callbacks are wired.
    window.make_board(size);
    window.refresh_button.clicked = [this] { reached.push_back("Refresh"); };
    window.start_button.clicked = [this] { reached.push_back("Start"); };
    window.confirm_button.clicked = [this] { reached.push_back("Confirm"); };
    window.row_chosen = [this](std::int32_t row) {
      // Rows are counted from 1, so row 1 is recorded as "row A" and row 4 as "row D".
      reached.push_back("row " + std::string(1, static_cast<char>('A' + row - 1)));
    };
    window.column_chosen = [this](std::int32_t column) {
      reached.push_back("column " + std::to_string(column));
    };
    window.close_requested = [this] { reached.push_back("close"); };
    window.options_requested = [this] { reached.push_back("options"); };
    window.record_requested = [this] { reached.push_back("record"); };
    // The platform is reached through core::platform() for the whole process, so the copy saved
    // here is put back by the destructor; without it the recording message box would outlive the
    // test.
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

// Shows every selector of the deque, which is the state in which the window asks for a row or a
// column.
void show(std::deque<Label>& selectors) {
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
  const std::map<Key, std::string> always = {{Key::f1, "box 帮助"},       {Key::escape, "close"},
                                             {Key::ctrl_q, "close"},      {Key::f5, "Refresh"},
                                             {Key::ctrl_r, "Refresh"},    {Key::f2, "record"},
                                             {Key::ctrl_comma, "options"}};
  // Each moment's set_up only shows controls, starting from the window as KeyedWindow leaves it
  // after make_board.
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
      // A fresh window for each key and moment, so that one press cannot change what the next one
      // finds shown.
      KeyedWindow keyed;
      moment.set_up(keyed.window);
      press_key(keyed.window, key);
      // A key that both a control and the window handle would be expected twice, the control's
      // callback first.
      std::vector<std::string> expected;
      if (moment.reaches.contains(key)) expected.push_back(moment.reaches.at(key));
      if (always.contains(key)) expected.push_back(always.at(key));
      EXPECT_EQ(keyed.reached, expected);
    }
  }
}

TEST(Keys, LettersAndDigitsReachTheRowsAndColumnsTheBoardHas) {
  const Key letters[] = {Key::letter_a, Key::letter_b, Key::letter_c,
                         Key::letter_d, Key::letter_e, Key::letter_f};
  const Key digits[] = {Key::digit_1, Key::digit_2, Key::digit_3,
                        Key::digit_4, Key::digit_5, Key::digit_6};
  // At 2 by 2, C to F and 3 to 6 must reach nothing; at 6 by 6, every letter and digit reaches a
  // row or a column.
  for (const settings::BoardSize size :
       {settings::BoardSize{2, 2}, settings::BoardSize{3, 4}, settings::BoardSize{6, 6}}) {
    SCOPED_TRACE(settings::board_size_text(size));
    KeyedWindow keyed(size);
    show(keyed.window.row_selectors);
    show(keyed.window.column_selectors);
    // All the letters are pressed before all the digits, so the expected list holds every row and
    // then every column.
    for (const Key key : letters) press_key(keyed.window, key);
    for (const Key key : digits) press_key(keyed.window, key);
    std::vector<std::string> expected;
    for (std::int32_t row = 1; row <= size.rows; ++row)
      expected.push_back("row " + std::string(1, static_cast<char>('A' + row - 1)));
    for (std::int32_t column = 1; column <= size.columns; ++column)
      expected.push_back("column " + std::to_string(column));
    EXPECT_EQ(keyed.reached, expected);
  }
}

TEST(Keys, HelpNamesEveryKeyAndChangesNothing) {
  KeyedWindow keyed;
  keyed.window.start_button.show();
  core::Text help;
  // This box takes the place of the one KeyedWindow set, so F1 adds nothing to `reached` here, and
  // the test can also check that help shows no icon.
  core::platform().message_box = [&help](const core::Text&, const core::Text& text,
                                         core::BoxIcon icon) {
    help = text;
    EXPECT_EQ(icon, core::BoxIcon::none);
  };
  press_key(keyed.window, Key::f1);
  // Each string must appear somewhere in the help text; the letters and digits are looked for as
  // the lists that a 4 by 4 board shows.
  for (const char* key : {"F5", "Ctrl+R", "Enter", "A、B、C、D", "1、2、3、4", "Tab", "Esc",
                          "Ctrl+Q", "F1", "F2", "Ctrl+,"})
    EXPECT_NE(help.find(key), std::string::npos) << key;
  EXPECT_TRUE(keyed.reached.empty());
  // Start must still be shown after the help, as a check that F1 changes no control.
  EXPECT_TRUE(keyed.window.start_button.visible());
}

}  // namespace
}  // namespace quemira::controls
