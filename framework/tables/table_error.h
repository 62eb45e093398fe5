#pragma once
// The table engine's one error class: every failure to open, read, search or write a table
// and every damaged table file. Conversions between field kinds raise EConvertError of the
// run time instead, as its own conversion routines do.

#include "platform/rtl/exceptions.h"

class ETableError : public Exception {
 public:
  using Exception::Exception;
};
