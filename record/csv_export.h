#pragma once

#include <cstdio>
#include <string>

#include "record/reader.h"

namespace quemira::record {

// One turn as a CSV line (RFC 4180, UTF-8, ended by CRLF): time in ISO 8601
// UTC, folder, picture, answer, guess, result (right, wrong or abandoned),
// look_ms, answer_ms, and the board's rows and columns. Names are written as
// the game reads them: UTF-8, else code page 936, else with each byte that
// is neither written \xHH; a backslash in a name is written twice, so that
// every name can be given back its bytes. A field that would start with =,
// +, - or @ starts with an apostrophe.
std::string csv_line(const KeptTurn& turn);

// The header line, then every kept turn, oldest first. Returns false when
// the output could not be written.
bool export_csv(Reader& reader, std::FILE* out);

}  // namespace quemira::record
