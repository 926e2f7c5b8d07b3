#pragma once

#include <string>
#include <string_view>

namespace quemira::core {

// The MD5 digest (RFC 1321) of the bytes, as 32 lowercase hexadecimal digits.
// Only for naming things by their content where others name them so, never
// for anything that must resist tampering.
std::string md5_hex(std::string_view bytes);

}  // namespace quemira::core
