#include "display/glossview_module.h"

#include "platform/classlib/modulestate.h"
#include "platform/classlib/restemplate.h"

namespace {

// Glossview has no resources; this empty set gives it a module handle of its own.
const ResourceModule kNoResources{};

}  // namespace

AFX_MODULE_STATE* GlossviewModuleState() {
  // The module file is the library's own (libGlossview.so), so the style sheets and pictures
  // beside it are found.
  static AFX_MODULE_STATE state(kNoResources, "Glossview",
                                reinterpret_cast<const void*>(&GlossviewModuleState));
  return &state;
}

// Glossview's own (hidden), for the code of the library that asks for its static state.
AFX_MODULE_STATE* AfxGetStaticModuleState() { return GlossviewModuleState(); }
