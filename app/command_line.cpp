/*
 * Turns the program's arguments into an Options value before any window exists, and ends the
 * process itself for --help, --version and any mistake. parse_command_line reads the arguments
 * once, left to right, and takes each option either as two words or with "="; when an option is
 * repeated, its last value stands. finish writes to standard output and exits with 0, while refuse
 * writes one line to standard error and exits with usage_error. The --pictures folder is checked
 * only after the loop, so a bad option is refused before any folder search runs.
 */
#include "app/command_line.h"

#include <fcntl.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "controls/scale.h"
#include "core/encoding.h"
#include "core/open_path.h"
#include "core/translation.h"
#include "library/picture_root.h"

namespace quemira::app {

namespace {

// Exit status of every refusal, kept apart from the 0 that finish ends with.
constexpr int usage_error = 2;

// The options, the keys and what the game writes.
core::Text usage() {
  // Each of the three help texts goes through the catalogue as its own entry; --help joins them in
  // the order usage, options, levels.
  return core::translated(
      u8"用法：quemira [--pictures 文件夹] [--scale 倍数] [--no-record]\n"
      u8"      quemira --export-record\n"
      u8"\n"
      u8"看图记位置的游戏：记住十六张图片在棋盘上的位置，再猜出放大的那一张在哪里。\n"
      u8"\n"
      u8"  --pictures 文件夹  从这个文件夹选图，不用程序旁边的“图片”文件夹：它自己有图片\n"
      u8"                     就用它和它下面的图片，否则每次从它的一个子文件夹里选；\n"
      u8"                     图片多于十六张时，每次随机抽十六张\n"
      u8"  --scale 倍数       窗口、文字和图片放大的倍数，0.5 到 4，取最近的四分之一；\n"
      u8"                     不给时按 GDK_SCALE（整数）或 Xft.dpi/96\n"
      u8"  --no-record        这一次不记录，也不建记录文件\n"
      u8"  --export-record    把训练记录以 CSV 写到标准输出后退出\n"
      u8"  --help             显示本说明后退出\n"
      u8"  --version          显示版本后退出\n"
      u8"\n"
      u8"按键：\n"
      u8"  F5, Ctrl+R         刷新图片\n"
      u8"  Enter              开始猜图；选好行和列以后确认\n"
      u8"  A B C D            选行\n"
      u8"  1 2 3 4            选列，小键盘也可以\n"
      u8"  Tab, Shift+Tab     在按钮之间移动\n"
      u8"  空格               按下有焦点的按钮\n"
      u8"  F1                 怎么玩\n"
      u8"  F2                 训练记录\n"
      u8"  Esc, Ctrl+Q        关闭游戏\n"
      u8"  Ctrl+O             选择图片文件夹；把文件夹拖到窗口上也一样\n"
      u8"  F11                全屏\n"
      u8"  Ctrl+加号, Ctrl+减号  放大、缩小四分之一\n"
      u8"  Ctrl+0             恢复启动时的大小\n"
      u8"\n"
      u8"窗口可以拉大、最大化或全屏，棋盘随之放大。\n"
      u8"\n"
      u8"在窗口里选的文件夹写在 $XDG_CONFIG_HOME/quemira/settings（没设定时是\n"
      u8"~/.config/quemira/settings），下次不带 --pictures 启动就用它；--pictures 不写。\n"
      u8"除了文件夹选择框自己保存的设置和下面的训练记录，游戏不写别的文件。\n"
      u8"\n"
      u8"每一轮都记在 $XDG_STATE_HOME/quemira/record.sqlite3（没设定时是\n"
      u8"~/.local/state/quemira/record.sqlite3）：开始的时间、图片文件夹和图片、\n"
      u8"答案、猜的位置、对错、看图和回答用的时间。按 F2 查看；设置文件里写一行\n"
      u8"record=off 或用 --no-record 就不记录；删掉这个文件就清空记录。\n"
      u8"\n"
      u8"详见：man 6 quemira\n");
}

// The options dialog and the settings lines it writes.
core::Text options_usage() {
  // The leading blank line makes this text its own paragraph when it follows usage().
  return core::translated(
      u8"\n"
      u8"Ctrl+, 打开选项：猜错后显示图片原来的位置（reveal）、看图时间（look_seconds）、\n"
      u8"以前猜错的图片多出现（missed_back）、图片保持原来的比例（keep_proportions）、\n"
      u8"一轮接一轮（quick_rounds）、棋盘大小（board：2x2、2x3、3x3、3x4、4x4、4x5、\n"
      u8"5x5、5x6 或 6x6，行x列，默认 4x4，下次刷新时换）、声音（sound：猜对、猜错和看图\n"
      u8"时间到时按桌面的声音主题发声）。每个选项在设置文件里写成一行，\n"
      u8"如 reveal=on、look_seconds=5、board=3x4、sound=on。\n");
}

// Training by levels, an option of its own.
core::Text levels_usage() {
  return core::translated(
      u8"按等级训练（levels=on）：棋盘大小、看一次图问几张和看图时间都随你的等级变；\n"
      u8"连对两次升一级，答错一次降一级，下次启动接着上次的等级。\n");
}

// Our texts are code page 936; a terminal reads UTF-8.
void write_text(std::FILE* stream, const core::Text& text) {
  // Converted first, so the bytes that reach the terminal are UTF-8 whatever the game holds
  // inside.
  const std::string shown = core::utf8_from_text(text);
  std::fwrite(shown.data(), 1, shown.size(), stream);
  // Flushed at once, so the text is out before the exit or any later output.
  std::fflush(stream);
}

[[noreturn]] void finish(const core::Text& text) {
  write_text(stdout, text);
  // Ends straight from parsing, which main runs before any window or record exists.
  std::exit(0);
}

[[noreturn]] void refuse(const core::Text& problem) {
  write_text(stderr, core::concat("quemira: ", problem, "\n"));
  std::exit(usage_error);
}

// An argument that is no UTF-8 is still worth naming, as far as it goes.
core::Text shown(std::string_view argument) {
  // text_from_utf8 gives nothing for bytes that are not UTF-8, and the message then shows "?" in
  // place of the argument.
  return core::text_from_utf8(argument).value_or(core::Text("?"));
}

// The argument is a file system name, bytes that need not be UTF-8; held as
// the game holds every name, it reaches the file system again unchanged.
core::Text picture_root_from(std::string_view argument) {
  // Held with text_from_name rather than shown, so bytes that are not UTF-8 stay as they are and
  // are not replaced by "?".
  const core::Text folder = core::text_from_name(argument);
  // O_PATH with O_DIRECTORY asks only that a directory exists by this name, without reading it; a
  // plain file fails with ENOTDIR.
  if (!core::open_path(std::string(argument), O_PATH | O_DIRECTORY | O_CLOEXEC)) {
    // Only a name no file system takes makes a path too long for the game.
    if (errno == ENAMETOOLONG)
      refuse(core::concat(core::translated(u8"文件夹名太长"), ": ", folder));
    // Any other error, such as ENOENT or ENOTDIR, gives this same message; refuse never returns,
    // so an over-long name never reaches it.
    refuse(core::concat(core::translated(u8"没有这个文件夹："), folder));
  }
  // Before any window, so no events wait on the search.
  if (library::offers_pictures(folder, [] { return true; }) != true)
    refuse(core::concat(core::translated(u8"这个文件夹里没有图片："), folder));
  // Adds the separator that Options promises: "pics" becomes "pics/", and "pics/" stays as it is.
  return core::text_right(folder, 1) == "/" ? folder : core::concat(folder, "/");
}

double scale_from(std::string_view argument) {
  const std::optional<double> scale = controls::scale_option(argument);
  if (!scale) {
    refuse(core::concat(core::translated(u8"--scale 要 0.5 到 4 之间的数："), shown(argument)));
  }
  // Reached only with a value, because refuse ends the program.
  return *scale;
}

}  // namespace

// Options starts with every default; argv[0], the program's own name, is skipped.
Options parse_command_line(int argc, char** argv) {
  std::optional<std::string_view> pictures;
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    // Acts at once, so later words are never checked: "--help --bogus" prints the help and exits
    // with 0, while "--bogus --help" is refused.
    if (argument == "--help") finish(core::concat(usage(), options_usage(), levels_usage()));
    if (argument == "--version") finish(core::concat("quemira ", QUEMIRA_VERSION, "\n"));
    if (argument == "--pictures") {
      // True when --pictures is the last word and so has no folder after it.
      if (i + 1 == argc) refuse(core::translated(u8"--pictures 后面要有文件夹"));
      // The next word is taken whatever it looks like, so "--pictures --scale" names a folder
      // called "--scale".
      pictures = argv[++i];
    } else if (argument.starts_with("--pictures=")) {
      // "--pictures=" with nothing after it passes an empty name on to picture_root_from.
      pictures = argument.substr(std::string_view("--pictures=").size());
    } else if (argument == "--scale") {
      if (i + 1 == argc) refuse(core::translated(u8"--scale 后面要有倍数"));
      options.scale = scale_from(argv[++i]);
    } else if (argument.starts_with("--scale=")) {
      options.scale = scale_from(argument.substr(std::string_view("--scale=").size()));
    } else if (argument == "--no-record") {
      options.no_record = true;
    } else if (argument == "--export-record") {
      options.export_record = true;
    } else if (argument.starts_with("-")) {
      // Tested after every known option, so any other word that starts with a dash is refused
      // here, "-" and "--" included.
      refuse(core::concat(core::translated(u8"未知选项："), shown(argument), " (quemira --help)"));
    } else {
      refuse(
          core::concat(core::translated(u8"多余的参数："), shown(argument), " (quemira --help)"));
    }
  }
  // Only the last --pictures given is checked and searched.
  if (pictures) options.pictures = picture_root_from(*pictures);
  return options;
}

}  // namespace quemira::app
