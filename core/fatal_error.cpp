/*
 * Ends the program on errors it cannot go on from. A common text names the optional error code,
 * the message and the place. fatal_error writes that text to standard error as UTF-8, shows it in
 * a box, and exits at once. When the display is lost, fatal_display_lost only writes one line to
 * standard error. Out-of-memory and list-index failures build their message and then go through
 * fatal_error.
 */
#include "core/fatal_error.h"

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>

#include "core/encoding.h"
#include "core/platform.h"
#include "core/translation.h"

namespace quemira::core {

Text fatal_error_text(std::optional<std::int32_t> code, const Text& message, const Text& where) {
  Text text = concat(translated(u8"运行时出错!"), "\r\n");
  if (code) text += concat("\r\n", translated(u8"错误代码：%d", *code), "\r\n");
  if (!message.empty()) text += concat("\r\n", translated(u8"错误信息："), message, "\r\n");
  text += concat("\r\n", where, "\r\n");
  return text;
}

void fatal_error(std::optional<std::int32_t> code, const Text& message, const Text& where) {
  const Text text = fatal_error_text(code, message, where);
  // Text is GB18030, and standard error takes UTF-8.
  const std::string shown = utf8_from_text(text);
  std::fwrite(shown.data(), 1, shown.size(), stderr);
  // _Exit flushes no stdio buffers, so the text would be lost without this flush.
  std::fflush(stderr);
  platform().message_box(translated(u8"错误"), text, BoxIcon::stop);
  std::_Exit(-1);
}

void fatal_display_lost(std::string_view reason) {
  // The loss can be noticed on two threads at once; one line is enough.
  static std::atomic_flag ending;
  if (ending.test_and_set()) {
    // A later caller parks here for good, while the first caller's _Exit ends the whole process.
    for (;;) pause();
  }
  const std::string line = concat("quemira: lost the connection to the display: ", reason, "\n");
  // One write, so that the line stays whole beside anything else on stderr.
  [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, line.data(), line.size());
  std::_Exit(-1);
}

Text describe(const std::source_location& where) {
  return concat(where.file_name(), ":", int_to_text(static_cast<std::int32_t>(where.line())), " ",
                where.function_name());
}

void fatal_out_of_memory(std::size_t bytes) {
  fatal_error(std::nullopt,
              counted(u8"分配 %d 字节内存失败!", static_cast<std::int64_t>(bytes), bytes),
              "operator new");
}

void fail_list_index(std::int32_t index, std::int32_t count, const std::source_location& where) {
  const Text place =
      concat(describe(where), " (index ", int_to_text(index), " of ", int_to_text(count), ")");
  // An index of 0 in a list of 3 gives code 4. An index of 5 in a list of 3 gives code 1.
  if (index < 1) fatal_error(4, translated(u8"数组成员引用下标必须大于等于1"), place);
  fatal_error(1, translated(u8"数组成员引用下标超出定义范围"), place);
}

}  // namespace quemira::core
