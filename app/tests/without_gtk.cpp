// Preloaded into the game to show the toolkit's own folder chooser, as on a
// machine without GTK: every library of GTK fails to load.

#include <dlfcn.h>

#include <cstring>

extern "C" void* dlopen(const char* file, int mode) {
  using Open = void* (*)(const char*, int);
  static const Open next = reinterpret_cast<Open>(dlsym(RTLD_NEXT, "dlopen"));
  if (file != nullptr && std::strstr(file, "gtk") != nullptr) return nullptr;
  return next(file, mode);
}
