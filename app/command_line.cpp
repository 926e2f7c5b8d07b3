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

namespace quemira::app {

namespace {

constexpr int usage_error = 2;

const char* const usage =
    "用法：quemira [--pictures 文件夹] [--scale 倍数] [--no-record]\n"
    "      quemira --export-record\n"
    "Usage: quemira [--pictures DIR] [--scale S] [--no-record]\n"
    "       quemira --export-record\n"
    "\n"
    "看图记位置的游戏：记住十六张图片在棋盘上的位置，再猜出放大的那一张在哪里。\n"
    "A picture-memory game: remember where sixteen pictures stand on the board,\n"
    "then tell where the enlarged one stood.\n"
    "\n"
    "  --pictures 文件夹  从这个文件夹选图，不用程序旁边的“图片”文件夹：它自己有图片\n"
    "                     就用它和它下面的图片，否则每次从它的一个子文件夹里选；\n"
    "                     图片多于十六张时，每次随机抽十六张\n"
    "  --pictures DIR     play from DIR instead of the 图片 folder beside the\n"
    "                     program: from DIR and all below it when it holds\n"
    "                     pictures itself, else from one of its subfolders;\n"
    "                     sixteen drawn at random where there are more\n"
    "  --scale 倍数       窗口、文字和图片放大的倍数，0.5 到 4，取最近的四分之一\n"
    "  --scale S          draw the window, its text and pictures S times their\n"
    "                     size, 0.5 to 4, to the nearest quarter; without it\n"
    "                     GDK_SCALE (whole numbers) or Xft.dpi/96 decides\n"
    "  --no-record        这一次不记录，也不建记录文件\n"
    "                     keep no record of this run and make no record file\n"
    "  --export-record    把训练记录以 CSV 写到标准输出后退出\n"
    "                     write the training record as CSV to standard output\n"
    "                     and exit\n"
    "  --help             显示本说明后退出 / show this help and exit\n"
    "  --version          显示版本后退出 / show the version and exit\n"
    "\n"
    "按键 / Keys:\n"
    "  F5, Ctrl+R         刷新图片 / Refresh\n"
    "  Enter              开始猜图；选好行和列以后确认 / Start; Confirm the guess\n"
    "  A B C D            选行 / pick the row\n"
    "  1 2 3 4            选列，小键盘也可以 / pick the column, keypad too\n"
    "  Tab, Shift+Tab     在按钮之间移动 / move between the buttons\n"
    "  空格 / Space       按下有焦点的按钮 / press the focused button\n"
    "  F1                 怎么玩 / how to play\n"
    "  F2                 训练记录 / the training record\n"
    "  Esc, Ctrl+Q        关闭游戏 / quit\n"
    "  Ctrl+O             选择图片文件夹 / choose a picture folder\n"
    "  把文件夹拖到窗口上也一样 / dropping a folder on the window does the same\n"
    "  F11                全屏 / fullscreen on or off\n"
    "  Ctrl+加号, Ctrl+减号  放大、缩小四分之一 / a quarter larger, smaller\n"
    "  Ctrl+plus, Ctrl+minus\n"
    "  Ctrl+0             恢复启动时的大小 / back to the size at start\n"
    "\n"
    "窗口可以拉大、最大化或全屏，棋盘随之放大。\n"
    "The window can be resized, maximised or made fullscreen; the board follows.\n"
    "\n"
    "在窗口里选的文件夹写在 $XDG_CONFIG_HOME/quemira/settings（没设定时是\n"
    "~/.config/quemira/settings），下次不带 --pictures 启动就用它；--pictures 不写。\n"
    "除了文件夹选择框自己保存的设置和下面的训练记录，游戏不写别的文件。\n"
    "The folder chosen in the window is written to\n"
    "$XDG_CONFIG_HOME/quemira/settings (~/.config/quemira/settings when that is\n"
    "unset) and played at the next start without --pictures; --pictures is not\n"
    "written. Apart from the settings the folder chooser keeps for itself and the\n"
    "training record below, the game writes no other file.\n"
    "\n"
    "每一轮都记在 $XDG_STATE_HOME/quemira/record.sqlite3（没设定时是\n"
    "~/.local/state/quemira/record.sqlite3）：开始的时间、图片文件夹和图片、\n"
    "答案、猜的位置、对错、看图和回答用的时间。按 F2 查看；设置文件里写一行\n"
    "record=off 或用 --no-record 就不记录；删掉这个文件就清空记录。\n"
    "Every turn is kept in $XDG_STATE_HOME/quemira/record.sqlite3\n"
    "(~/.local/state/quemira/record.sqlite3 when that is unset): when it began,\n"
    "the picture folder and picture, the answer, the guess, right or wrong, and\n"
    "the time spent looking and answering. F2 shows it; the line record=off in\n"
    "the settings file or --no-record keeps nothing; deleting the file clears it.\n"
    "\n"
    "详见 / See: man 6 quemira\n";

// Our texts are code page 936; a terminal reads UTF-8.
void write_text(std::FILE* stream, const core::Text& text) {
  const std::string shown = core::utf8_from_text(text);
  std::fwrite(shown.data(), 1, shown.size(), stream);
  std::fflush(stream);
}

[[noreturn]] void finish(const core::Text& text) {
  write_text(stdout, text);
  std::exit(0);
}

[[noreturn]] void refuse(const core::Text& problem) {
  write_text(stderr, core::concat("quemira: ", problem, "\n"));
  std::exit(usage_error);
}

// An argument that is no UTF-8 is still worth naming, as far as it goes.
core::Text shown(std::string_view argument) {
  return core::text_from_utf8(argument).value_or(core::Text("?"));
}

// The argument is a file system name, bytes that need not be UTF-8; held as
// the game holds every name, it reaches the file system again unchanged.
core::Text picture_root_from(std::string_view argument) {
  const core::Text folder = core::text_from_name(argument);
  if (!core::open_path(std::string(argument), O_PATH | O_DIRECTORY | O_CLOEXEC)) {
    // Only a name no file system takes makes a path too long for the game.
    if (errno == ENAMETOOLONG)
      refuse(core::concat(core::translated(u8"文件夹名太长"), ": ", folder));
    refuse(core::concat("没有这个文件夹 / no such folder: ", folder));
  }
  return core::text_right(folder, 1) == "/" ? folder : core::concat(folder, "/");
}

double scale_from(std::string_view argument) {
  const std::optional<double> scale = controls::scale_option(argument);
  if (!scale) {
    refuse(core::concat("--scale 要 0.5 到 4 之间的数 / --scale needs a number from 0.5 to 4: ",
                        shown(argument)));
  }
  return *scale;
}

}  // namespace

Options parse_command_line(int argc, char** argv) {
  std::optional<std::string_view> pictures;
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--help") finish(usage);
    if (argument == "--version") finish(core::concat("quemira ", QUEMIRA_VERSION, "\n"));
    if (argument == "--pictures") {
      if (i + 1 == argc) refuse("--pictures 后面要有文件夹 / --pictures needs a folder");
      pictures = argv[++i];
    } else if (argument.starts_with("--pictures=")) {
      pictures = argument.substr(std::string_view("--pictures=").size());
    } else if (argument == "--scale") {
      if (i + 1 == argc) refuse("--scale 后面要有倍数 / --scale needs a number");
      options.scale = scale_from(argv[++i]);
    } else if (argument.starts_with("--scale=")) {
      options.scale = scale_from(argument.substr(std::string_view("--scale=").size()));
    } else if (argument == "--no-record") {
      options.no_record = true;
    } else if (argument == "--export-record") {
      options.export_record = true;
    } else if (argument.starts_with("-")) {
      refuse(core::concat("未知选项 / unknown option: ", shown(argument), " (quemira --help)"));
    } else {
      refuse(
          core::concat("多余的参数 / unexpected argument: ", shown(argument), " (quemira --help)"));
    }
  }
  if (pictures) options.pictures = picture_root_from(*pictures);
  return options;
}

}  // namespace quemira::app
