#pragma once

#include "platform/classlib/cstring.h"

// One idiom shown below the entry: source, target and its quality as a percentage.
struct IdiomRecord {
  CString source;
  CString target;
  int quality = 0;
};
