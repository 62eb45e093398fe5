#include "resources/wordforge_module.h"

#include "platform/classlib/modulestate.h"
#include "platform/classlib/resmodule.h"
#include "resources/wordforge_resources.h"

AFX_MODULE_STATE* WordforgeModuleState() {
  static AFX_MODULE_STATE state(RegisterResourceModule(WordforgeResources()), "Wordforge");
  return &state;
}
