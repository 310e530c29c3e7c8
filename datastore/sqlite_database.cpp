/*
 * Wraps one engine connection: the constructor opens and keys a file, Prepare compiles a statement
 * and binds positional values through BindData, and Execute runs it to completion. Handles and
 * statements live in smart pointers whose deleters close or finalize them, so every throw on the
 * way releases them. Each failure goes through ThrowEngineError, which adds the engine's code and
 * message to the operation's name.
 */
#include "sqlite_database.h"

#include <sqlite3.h>

#include <cstring>
#include <string>
#include <type_traits>

#include "error_code_text.h"
#include "esqlite_exception.h"
#include "sqlite_table.h"

namespace qivobus {

namespace {

// Only four bytes of the pass phrase ever key a file.
constexpr int kKeyLength = 4;

void AppendUtf8(std::string& out, char32_t c) {
  // Surrogate halves and values past U+10FFFF cannot be encoded, so they become U+FFFD. U+00E9,
  // for example, falls in the two-byte branch and yields C3 A9.
  if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

std::string WideToUtf8(const std::wstring& wide) {
  std::string out;
  // One byte per wide character is a lower bound on the output size.
  out.reserve(wide.size());
  for (wchar_t c : wide) AppendUtf8(out, static_cast<char32_t>(c));
  return out;
}

}  // namespace

void TSQLiteDatabase::HandleCloser::operator()(sqlite3* handle) const { sqlite3_close(handle); }

void TSQLiteDatabase::StatementFinalizer::operator()(sqlite3_stmt* statement) const {
  sqlite3_finalize(statement);
}

TSQLiteDatabase::TSQLiteDatabase(const std::string& fileName, const char* passPhrase) {
  sqlite3* raw = nullptr;
  const int result = sqlite3_open(fileName.c_str(), &raw);
  // The engine can return a handle even when opening fails, so the handle is owned before the
  // result is checked.
  handle_.reset(raw);  // closed by the member's destructor if we throw below
  if (result != SQLITE_OK) {
    if (raw != nullptr) {
      throw ESQLiteException("Failed to open database \"" + fileName +
                             "\" : " + sqlite3_errmsg(raw));
    }
    throw ESQLiteException("Failed to open database \"" + fileName + "\" : unknown error");
  }
  // A pass phrase shorter than the key must not be read past its end.
  const int keyLength =
      passPhrase == nullptr ? 0 : static_cast<int>(strnlen(passPhrase, kKeyLength));
  // For example, "ab" gives a key length of two, a twelve-character phrase gives four, and a null
  // phrase gives zero.
  sqlite3_key(handle_.get(), passPhrase, keyLength);
}

TSQLiteDatabase::~TSQLiteDatabase() = default;

void TSQLiteDatabase::ThrowEngineError(const std::string& operation) {
  const int code = sqlite3_errcode(handle_.get());
  if (code != SQLITE_OK) {
    const char* message = sqlite3_errmsg(handle_.get());
    if (message != nullptr) {
      // The operation, the code, the code's text and the engine's message are separated by
      // carriage returns. When no error code is set, only the operation name is thrown.
      throw ESQLiteException(operation + ".\rError [" + std::to_string(code) +
                             "]: " + ErrorCodeText(code) + ".\r\"error\": " + message);
    }
  }
  throw ESQLiteException(operation);
}

TSQLiteDatabase::Statement TSQLiteDatabase::Prepare(std::string_view sql,
                                                    const BindValues& values) {
  const std::string text(sql);  // the engine reads it up to its terminator
  sqlite3_stmt* raw = nullptr;
  const char* rest = nullptr;
  const int result = sqlite3_prepare_v2(handle_.get(), text.c_str(), -1, &raw, &rest);
  // The statement is owned before any check, so it is finalized whichever throw follows, including
  // one from BindData.
  Statement statement(raw);
  if (result != SQLITE_OK) ThrowEngineError("Error executing SQL");
  // Text holding only whitespace or comments compiles to no statement while returning SQLITE_OK,
  // and this check catches that case.
  if (!statement) ThrowEngineError("Could not prepare SQL statement");
  BindData(statement.get(), values);
  return statement;
}

void TSQLiteDatabase::BindData(sqlite3_stmt* statement, const BindValues& values) {
  // Placeholders are numbered from 1, so the index is raised before each bind.
  int index = 0;
  for (const BindValue& value : values) {
    ++index;
    std::visit(
        [&](const auto& v) {
          using T = std::decay_t<decltype(v)>;
          int result = SQLITE_OK;
          const char* failure = "";
          if constexpr (std::is_same_v<T, std::monostate>) {
            result = sqlite3_bind_null(statement, index);
            failure = "Could not bind null";
          } else if constexpr (std::is_same_v<T, int32_t>) {
            result = sqlite3_bind_int(statement, index, v);
            failure = "Could not bind integer";
          } else if constexpr (std::is_same_v<T, bool>) {
            result = sqlite3_bind_int(statement, index, v ? 1 : 0);
            failure = "Could not bind boolean";
          } else if constexpr (std::is_same_v<T, int64_t>) {
            result = sqlite3_bind_int64(statement, index, v);
            failure = "Could not bind int64";
          } else if constexpr (std::is_same_v<T, double>) {
            result = sqlite3_bind_double(statement, index, v);
            failure = "Could not bind extended";
          } else if constexpr (std::is_same_v<T, std::string>) {
            // SQLITE_TRANSIENT makes the engine take its own copy at once. This is what lets the
            // temporary utf8 in the wide branch end with the lambda.
            result = sqlite3_bind_text(statement, index, v.data(), static_cast<int>(v.size()),
                                       SQLITE_TRANSIENT);
            failure = "Could not bind text";
          } else if constexpr (std::is_same_v<T, std::wstring>) {
            const std::string utf8 = WideToUtf8(v);
            result = sqlite3_bind_text(statement, index, utf8.data(), static_cast<int>(utf8.size()),
                                       SQLITE_TRANSIENT);
            failure = "Could not bind text";
          } else {
            static_assert(std::is_same_v<T, Blob>);
            // An empty blob is still a blob, not NULL: the engine needs a non-null pointer.
            static const unsigned char kNoBytes = 0;
            const void* bytes = v.bytes.empty() ? &kNoBytes : v.bytes.data();
            result = sqlite3_bind_blob(statement, index, bytes, static_cast<int>(v.bytes.size()),
                                       SQLITE_TRANSIENT);
            failure = "Could not bind BLOB";
          }
          if (result != SQLITE_OK) ThrowEngineError(failure);
        },
        value);
  }
}

std::unique_ptr<TSQLiteTable> TSQLiteDatabase::Query(std::string_view sql,
                                                     const BindValues& values) {
  // The table is built from this connection, the statement text and the values.
  return std::make_unique<TSQLiteTable>(*this, sql, values);
}

void TSQLiteDatabase::Execute(std::string_view sql, const BindValues& values) {
  Statement statement = Prepare(sql, values);
  // Only SQLITE_DONE counts as success, so a statement that still has a row to give is reported as
  // a failure.
  if (sqlite3_step(statement.get()) != SQLITE_DONE) {
    sqlite3_reset(statement.get());
    ThrowEngineError("Error executing SQL statement");
  }
}

void SetKeyDerivationIterations(int iterations) {
  // The engine keeps this default for every connection keyed afterwards.
  TSQLiteDatabase settings(":memory:", nullptr);
  settings.Execute("PRAGMA cipher_default_kdf_iter = " + std::to_string(iterations));
}

}  // namespace qivobus
