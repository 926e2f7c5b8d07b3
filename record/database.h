#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace quemira::record {

// An SQLite call that failed, with its result code and message.
class DatabaseError : public std::runtime_error {
 public:
  DatabaseError(int code, const std::string& message, int system_error = 0)
      : std::runtime_error(message), code_(code), system_error_(system_error) {}
  // The primary result code: SQLITE_CORRUPT, SQLITE_NOTADB, SQLITE_FULL, ...
  int code() const { return code_ & 0xff; }
  // The system's error behind it, where there was one.
  int system_error() const { return system_error_; }

 private:
  int code_;
  int system_error_;
};

// One connection to one database file, closed with the object.
class Database {
 public:
  // Opens with the given SQLITE_OPEN_* flags; throws DatabaseError when that
  // fails.
  Database(const std::string& path, int flags);
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  // Runs SQL without parameters, any number of statements.
  void run(const char* sql);
  // The first column of the first row of a query without parameters.
  std::int64_t number(const char* sql);
  sqlite3* handle() const { return db_; }
  [[noreturn]] void fail(int code) const;

 private:
  sqlite3* db_ = nullptr;
};

// A prepared statement, prepared once and run many times with new values.
class Statement {
 public:
  Statement(Database& db, const char* sql);
  ~Statement();
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  // Parameters count from 1.
  Statement& bind(int index, std::int64_t value);
  Statement& bind(int index, std::string_view text);
  Statement& bind_blob(int index, const void* bytes, std::size_t size);
  // True while there is a row to read; resets the statement once done.
  bool step();
  // Makes the statement ready to run again, with new values.
  void reset();

  std::int64_t integer(int column) const;
  double real(int column) const;
  std::string text(int column) const;

 private:
  Database& db_;
  sqlite3_stmt* statement_ = nullptr;
};

// A transaction from its BEGIN to commit(); one not committed when the
// object goes is rolled back, whatever cut it short.
class Transaction {
 public:
  // begin is "BEGIN" or "BEGIN IMMEDIATE".
  Transaction(Database& db, const char* begin);
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;

  void commit();

 private:
  Database& db_;
  bool open_ = true;
};

// Leaves a statement ready for its next use, values cleared, however the use
// ends.
class StatementUse {
 public:
  explicit StatementUse(Statement& statement) : statement_(statement) { statement_.reset(); }
  ~StatementUse() { statement_.reset(); }
  StatementUse(const StatementUse&) = delete;
  StatementUse& operator=(const StatementUse&) = delete;

 private:
  Statement& statement_;
};

}  // namespace quemira::record
