#pragma once
// Puts a dictionary's cursor back where it was when the keeper was made: for a reader that
// looks words up in passing while a host may be walking the dictionary.

#include <array>
#include <optional>
#include <string>

#include "platform/hostlibs/lexstore/lexstore.h"

class CursorKeeper {
 public:
  CursorKeeper(long handle, int dictionary) : handle_(handle), dictionary_(dictionary) {
    std::array<char, LEX_MAX_HEADWORD> headword{};
    if (LexGetCursor(handle, dictionary, headword.data()) == 0) saved_ = headword.data();
  }
  ~CursorKeeper() { LexSetCursor(handle_, dictionary_, saved_ ? saved_->c_str() : nullptr); }
  CursorKeeper(const CursorKeeper&) = delete;
  CursorKeeper& operator=(const CursorKeeper&) = delete;

 private:
  long handle_;
  int dictionary_;
  std::optional<std::string> saved_;
};
