/*
 * Turns each Key into what the mouse would do on the main window, going through the controls' own
 * callbacks, so that a hidden control or an empty callback makes the key do nothing. Letter and
 * digit keys become indexes into the selector deques, which hold one entry per row or column of
 * the board. F1 shows the translated help built from the texts here.
 */
#include "controls/keys.h"

#include "core/platform.h"
#include "core/translation.h"

namespace quemira::controls {

namespace {

void click(const Button& button) {
  // A key never presses a hidden button, just as the mouse cannot reach one.
  if (button.visible() && button.clicked) button.clicked();
}

// The selector of the n-th row or column (from 0), when the board has one.
void double_click(const std::deque<Label>& selectors, int n) {
  // On a board of four rows, E gives n of 4, equal to the deque's size, so it returns before
  // indexing; n is never negative, as each offset starts at 0.
  if (n >= static_cast<int>(selectors.size())) return;
  const Label& selector = selectors[static_cast<std::size_t>(n)];
  if (selector.visible() && selector.double_clicked) selector.double_clicked();
}

// Start and Confirm are never shown together: Start belongs to the board,
// Confirm to the end of a guess.
void enter(const MainWindow& window) {
  // When neither is visible, the click on the hidden Confirm does nothing.
  if (window.start_button.visible()) {
    click(window.start_button);
  } else {
    click(window.confirm_button);
  }
}

}  // namespace

core::Text help_title() { return core::translated(u8"帮助"); }

core::Text help_text() {
  return core::translated(
      u8"记住十六张图片的位置，再猜出放大的那一张在哪里。\r\n"
      u8"\r\n"
      u8"F5 或 Ctrl+R：刷新图片\r\n"
      u8"Enter（回车）：开始猜图；选好行和列以后确认\r\n"
      u8"A、B、C、D：选行\r\n"
      u8"1、2、3、4：选列\r\n"
      u8"Tab、Shift+Tab：在按钮之间移动；空格键：按下按钮\r\n"
      u8"Ctrl+O：选择图片文件夹（把文件夹拖到窗口上也可以）\r\n"
      u8"Ctrl+加号、Ctrl+减号：放大、缩小；Ctrl+0：恢复原来的大小\r\n"
      u8"F11：全屏\r\n"
      u8"Esc 或 Ctrl+Q：关闭游戏\r\n"
      u8"F1：显示本帮助\r\n"
      u8"F2：训练记录\r\n"
      u8"\r\n"
      u8"用鼠标也可以：单击按钮，双击行字母和列数字。");
}

core::Text help_shown() {
  return core::concat(help_text(), "\r\n\r\n",
                      core::translated(u8"Ctrl+逗号（Ctrl+,）：选项：猜错后看答案、看图时间、"
                                       u8"猜错的图片多出现、图片保持比例、一轮接一轮、棋盘大小、声音"),
                      "\r\n", core::translated(u8"按等级训练：棋盘、题数和看图时间随等级变"));
}

void press_key(MainWindow& window, Key key) {
  switch (key) {
    case Key::f1:
      core::platform().message_box(help_title(), help_shown(), core::BoxIcon::none);
      return;
    case Key::f2:
      if (window.record_requested) window.record_requested();
      return;
    case Key::f5:
    case Key::ctrl_r:
      click(window.refresh_button);
      return;
    case Key::ctrl_comma:
      if (window.options_requested) window.options_requested();
      return;
    case Key::ctrl_q:
    case Key::escape:
      if (window.close_requested) window.close_requested();
      return;
    case Key::enter:
      enter(window);
      return;
    case Key::letter_a:
    case Key::letter_b:
    case Key::letter_c:
    case Key::letter_d:
    case Key::letter_e:
    case Key::letter_f:
      // Relies on letter_a to letter_f being consecutive in the enum: letter_c gives 2, the third
      // row's selector.
      double_click(window.row_selectors, static_cast<int>(key) - static_cast<int>(Key::letter_a));
      return;
    case Key::digit_1:
    case Key::digit_2:
    case Key::digit_3:
    case Key::digit_4:
    case Key::digit_5:
    case Key::digit_6:
      double_click(window.column_selectors, static_cast<int>(key) - static_cast<int>(Key::digit_1));
      return;
  }
}

}  // namespace quemira::controls
