#pragma once

#include "core/byte_data.h"
#include "core/text.h"

namespace quemira::core {

// The whole file, or empty byte data when it cannot be read: missing, a
// folder, no access, no memory for its bytes, or 2 GiB and more (beyond what
// byte data can count). Only a regular file is read: a pipe, socket or device
// (also behind a link) gives empty byte data at once instead of waiting for
// bytes that may never come. A file that grows or shrinks meanwhile gives what
// it holds, up to the size it had when opened. A path too long for the
// system to take whole is followed one folder at a time.
ByteData read_whole_file(const Text& path);

}  // namespace quemira::core
