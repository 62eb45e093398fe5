#pragma once
// hvvw: a small exported value class holding one number; the library itself makes no use
// of it.

#include "platform/export.h"

class WF_EXPORT hvvw {
 public:
  hvvw();
  hvvw(const hvvw& other);
  hvvw& operator=(const hvvw& other);
  virtual ~hvvw();

  int m_Number;
};
