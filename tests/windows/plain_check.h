// A few lines of test support for the Windows programs, which run without Qt: each failed check
// prints what was expected and what came, and the program's exit code counts the failures.
#pragma once

#include <cstdio>
#include <string>

namespace kobalnch::test {

inline int& FailureCount() {
  static int failures = 0;
  return failures;
}

// Prints one failure: the table row's label and what went wrong.
inline void Fail(const std::string& row, const std::string& what) {
  ++FailureCount();
  std::printf("FAIL %s: %s\n", row.c_str(), what.c_str());
  std::fflush(stdout);
}

// Bytes written as C string text, so that a difference in one byte shows.
inline std::string Shown(const std::string& bytes) {
  std::string shown = "\"";
  for (unsigned char c : bytes) {
    if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\') {
      shown += static_cast<char>(c);
    } else {
      char buffer[8];
      std::snprintf(buffer, sizeof buffer, "\\x%02X", c);
      shown += buffer;
    }
  }
  return shown + "\"";
}

inline void CheckEqual(const std::string& row, const std::string& actual,
                       const std::string& expected) {
  if (actual != expected) Fail(row, "got " + Shown(actual) + ", expected " + Shown(expected));
}

inline void Check(const std::string& row, bool condition, const std::string& what) {
  if (!condition) Fail(row, what);
}

// The program's exit code: 0 when every check held.
inline int Result(const char* program) {
  if (FailureCount() == 0) {
    std::printf("%s: all checks held\n", program);
    return 0;
  }
  std::printf("%s: %d checks failed\n", program, FailureCount());
  return 1;
}

}  // namespace kobalnch::test
