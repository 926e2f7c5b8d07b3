#pragma once

#include <optional>
#include <string_view>
#include <utility>

namespace quemira::picture {

// Why bytes give no image. A box shows nothing for any of them alike; the
// reason is for whoever looks into the file.
enum class NoImage {
  truncated,    // the data end before the picture does
  too_large,    // past the pixel cap, or memory for it was refused
  corrupt,      // data that break the format's own rules
  unsupported,  // not a format, or a variant of one, that is read here
};

// The reason in a few words, as the picture tool prints it.
std::string_view describe(NoImage reason);

// What a decoder, or one step of it, tells: the picture came whole (or the
// step went through), or why there is no image.
class Decoded {
 public:
  static constexpr Decoded whole() { return Decoded(); }
  constexpr Decoded(NoImage reason) : reason_(reason) {}

  constexpr explicit operator bool() const { return !reason_; }
  // Why not; only for a picture that is not whole.
  constexpr NoImage reason() const { return *reason_; }

 private:
  constexpr Decoded() = default;
  std::optional<NoImage> reason_;
};

// Something made from bytes, or why the bytes give none.
template <typename T>
class OrNoImage {
 public:
  OrNoImage(T value) : value_(std::move(value)) {}
  OrNoImage(NoImage reason) : reason_(reason) {}

  explicit operator bool() const { return value_.has_value(); }
  T& operator*() { return *value_; }
  const T& operator*() const { return *value_; }
  T* operator->() { return &*value_; }
  const T* operator->() const { return &*value_; }
  // Why there is none; only when there is none.
  NoImage reason() const { return reason_; }

 private:
  std::optional<T> value_;
  NoImage reason_ = NoImage::corrupt;
};

}  // namespace quemira::picture
