#include "resources/wordforge_module.h"

#include "platform/classlib/modulestate.h"
#include "resources/wordforge_resources.h"

AFX_MODULE_STATE* WordforgeModuleState() {
  static AFX_MODULE_STATE state(WordforgeResources(), "Wordforge",
                                reinterpret_cast<const void*>(&WordforgeModuleState));
  return &state;
}

// Wordforge's own (hidden: every static library linked into Wordforge gets this one).
AFX_MODULE_STATE* AfxGetStaticModuleState() { return WordforgeModuleState(); }
