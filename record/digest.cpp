/*
 * Hashes a picture's bytes with XXH3-128 and copies the canonical big-endian form into the 16-byte
 * Digest, with static_assert keeping the sizes matched.
 */
#include "record/digest.h"

#include <xxhash.h>

#include <cstring>

namespace quemira::record {

Digest picture_digest(const core::ByteData& bytes) {
  XXH128_canonical_t canonical;
  XXH128_canonicalFromHash(&canonical, XXH3_128bits(bytes.data(), bytes.size()));
  Digest digest;
  static_assert(sizeof canonical.digest == std::tuple_size_v<Digest>);
  std::memcpy(digest.data(), canonical.digest, digest.size());
  return digest;
}

}  // namespace quemira::record
