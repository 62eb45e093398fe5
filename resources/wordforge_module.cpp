#include "resources/wordforge_module.h"

#include "platform/classlib/modulestate.h"
#include "resources/wordforge_resources.h"

// The strings of an interface language stand at base + 10000 x language. A text that the
// tables lack in the interface language is taken in English (base + 10000), one that
// English lacks in German (the base): a label is never empty.
unsigned WordforgeStringFallback(unsigned id) {
  constexpr unsigned kLanguageStep = 10000;
  if (id < kLanguageStep) return id;
  const unsigned base = id % kLanguageStep;
  return id / kLanguageStep == 1 ? base : kLanguageStep + base;
}

AFX_MODULE_STATE* WordforgeModuleState() {
  static AFX_MODULE_STATE state(WordforgeResources(), "Wordforge",
                                reinterpret_cast<const void*>(&WordforgeModuleState));
  return &state;
}

// Wordforge's own (hidden: every static library linked into Wordforge gets this one).
AFX_MODULE_STATE* AfxGetStaticModuleState() { return WordforgeModuleState(); }
