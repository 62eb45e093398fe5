#pragma once
// The archive reader's one error class: every failure to open, read or find baggage.

#include "platform/rtl/exceptions.h"

class EBaggage : public Exception {
 public:
  using Exception::Exception;
};
