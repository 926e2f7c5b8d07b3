/*
 * Tests that SharedBytes takes over a moved ByteData buffer without copying it, that every copy
 * shares that one buffer, and that equality compares contents the same way from either side, empty
 * buffers included.
 */
#include "core/byte_data.h"

#include <gtest/gtest.h>

namespace quemira::core {
namespace {

TEST(SharedBytes, TakesTheBufferOverAndEveryCopySharesIt) {
  ByteData buffer{'j', 'p', 'g'};
  const std::uint8_t* const stored = buffer.data();
  const SharedBytes held(std::move(buffer));
  const SharedBytes copy = held;
  // The pointer is the same as before the move, so the buffer was taken over and not copied.
  EXPECT_EQ(held.bytes().data(), stored);
  EXPECT_EQ(copy.bytes().data(), stored);
  EXPECT_EQ(held.bytes(), (ByteData{'j', 'p', 'g'}));
}

TEST(SharedBytes, EqualityIsByteEquality) {
  struct Case {
    ByteData a;
    ByteData b;
    bool equal;
  };
  // The last case tells an empty buffer from one that holds a single zero byte.
  const Case cases[] = {
      {{'a', 'b'}, {'a', 'b'}, true},  // two buffers alike
      {{'a', 'b'}, {'a', 'c'}, false},
      {{'a', 'b'}, {'a', 'b', 'c'}, false},
      {{}, {}, true},
      {{}, {0}, false},
  };
  for (const Case& c : cases) {
    const SharedBytes a = ByteData(c.a);
    const SharedBytes b = ByteData(c.b);
    EXPECT_EQ(a == b, c.equal) << c.a.size() << " and " << c.b.size() << " bytes";
    EXPECT_EQ(b == a, c.equal);
  }
  EXPECT_EQ(SharedBytes(), SharedBytes(ByteData()));
  EXPECT_TRUE(SharedBytes().bytes().empty());
}

}  // namespace
}  // namespace quemira::core
