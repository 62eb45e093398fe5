/*
 * Maps the case codes 100 to 103 to their keywords and back through one array whose order fixes
 * the codes: index 2, "dat", is code 102.
 */
#include "lexicon/words/casenames.h"

#include <cstring>

namespace {
const char* const kCaseNames[] = {"nom", "acc", "dat", "gen"};
constexpr int kFirstCase = 100;
}  // namespace

CString& CaseCodeToName(int code, CString& name) {
  if (code >= kFirstCase && code < kFirstCase + 4)
    name = kCaseNames[code - kFirstCase];
  else
    name.Empty();
  return name;
}

int CaseNameToCode(const char* name) {
  if (name == nullptr) return -1;
  for (int i = 0; i < 4; ++i)
    if (std::strcmp(name, kCaseNames[i]) == 0) return kFirstCase + i;
  return -1;
}
