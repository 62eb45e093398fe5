#pragma once
// While it lives, every entry the XML export builds is a step of the current progress bar:
// it wraps the installed entry writer, and after a Ctrl-C it builds no more entries (the
// export is then not kept). The writer it wrapped is put back when it goes.

#include "platform/hostlibs/memolex/memolex.h"

namespace parlora {

class CountingEntryWriter {
 public:
  explicit CountingEntryWriter(long total);
  ~CountingEntryWriter();
  CountingEntryWriter(const CountingEntryWriter&) = delete;
  CountingEntryWriter& operator=(const CountingEntryWriter&) = delete;

 private:
  const MemolexEntryWriter m_wrapped;
  const long m_total;
  long m_built = 0;
};

}  // namespace parlora
