#pragma once
// Whether a program's output holds a part: the check most parlora tests make of what they
// were told. One definition, so that the files of one test batch never define it twice.

#include <string>

namespace parloratest {

inline bool Says(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

}  // namespace parloratest
