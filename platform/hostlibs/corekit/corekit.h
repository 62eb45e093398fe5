#pragma once
// Corekit's string class as the options library passes texts: Windows-1252 bytes.

#include <string>

class QORstring {
 public:
  QORstring() = default;
  QORstring(const char* text)
      : text_(text != nullptr ? text : "") {}  // NOLINT: implicit as the callers use it
  const char* GetString() const { return text_.c_str(); }
  bool operator==(const QORstring& other) const = default;

 private:
  std::string text_;
};
