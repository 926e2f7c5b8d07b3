#pragma once

#include <unistd.h>

#include <utility>

namespace quemira::core {

// An open file or folder of the system, closed once when its owner lets go.
class FileDescriptor {
 public:
  FileDescriptor() = default;
  explicit FileDescriptor(int descriptor) : descriptor_(descriptor) {}
  FileDescriptor(FileDescriptor&& other) noexcept
      : descriptor_(std::exchange(other.descriptor_, -1)) {}
  FileDescriptor& operator=(FileDescriptor&& other) noexcept {
    if (this != &other) {
      reset();
      descriptor_ = std::exchange(other.descriptor_, -1);
    }
    return *this;
  }
  ~FileDescriptor() { reset(); }

  explicit operator bool() const { return descriptor_ >= 0; }
  int get() const { return descriptor_; }

  // Hands the descriptor over to a new owner (fdopendir), which closes it.
  int release() { return std::exchange(descriptor_, -1); }

 private:
  void reset() {
    // Not retried on EINTR: Linux has released the descriptor either way.
    if (descriptor_ >= 0) ::close(descriptor_);
    descriptor_ = -1;
  }

  int descriptor_ = -1;
};

}  // namespace quemira::core
