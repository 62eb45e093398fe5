#include "display/glossview_module.h"

#include "platform/classlib/modulestate.h"
#include "platform/classlib/resmodule.h"
#include "platform/win/codepage.h"
#include "platform/win/modules.h"

namespace {

HINSTANCE GlossviewInstance() {
  static const ResourceModule noResources{};
  HINSTANCE const instance = RegisterResourceModule(noResources);
  // The file of the code that runs here: libGlossview.so when loaded as a library.
  SetModuleFileName(instance, win::Utf16ToCp1252(win::ModuleFileNameOf(
                                  reinterpret_cast<const void*>(&GlossviewModuleState))));
  return instance;
}

}  // namespace

AFX_MODULE_STATE* GlossviewModuleState() {
  static AFX_MODULE_STATE state(GlossviewInstance(), "Glossview");
  return &state;
}
