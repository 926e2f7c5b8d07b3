// Loaded into a game with LD_PRELOAD, makes every reading of a folder's
// entries take a while, as on a slow network share: the game's walk of a few
// hundred folders then lasts seconds, and it handles no event meanwhile.

#include <dirent.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <thread>

extern "C" ssize_t getdents64(int folder, void* buffer, size_t size) {
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  return syscall(SYS_getdents64, folder, buffer, size);
}
