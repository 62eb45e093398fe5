/*
 * Registers the dialog templates as a loaded module under a file name in the given folder, and
 * removes them again.
 */
#include "platform/hostlibs/formwell/formwell.h"

#include "platform/classlib/resmodule.h"

HINSTANCE FormwellLoad(const std::string& windowsFolder) {
  const HINSTANCE handle = RegisterResourceModule(FormwellResources());
  std::string file = windowsFolder;
  if (!file.empty() && file.back() != '\\') file += '\\';
  SetModuleFileName(handle, file + kFormwellFileName);
  return handle;
}

// Registering again serves to obtain the handle, since none is stored here.
void FormwellUnload() { UnregisterResourceModule(RegisterResourceModule(FormwellResources())); }
