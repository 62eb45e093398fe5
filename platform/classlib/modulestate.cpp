#include "platform/classlib/modulestate.h"

#include <utility>

namespace {

// nullptr: the program's state.
thread_local AFX_MODULE_STATE* t_current = nullptr;

}  // namespace

AFX_MODULE_STATE::AFX_MODULE_STATE(HINSTANCE instance, std::string appName)
    : m_hCurrentInstanceHandle(instance),
      m_hCurrentResourceHandle(instance),
      m_appName(std::move(appName)) {}

AFX_MODULE_STATE* AfxGetAppModuleState() {
  static AFX_MODULE_STATE state(nullptr, "");
  return &state;
}

AFX_MODULE_STATE* AfxGetModuleState() { return t_current ? t_current : AfxGetAppModuleState(); }

HINSTANCE AfxGetInstanceHandle() { return AfxGetModuleState()->m_hCurrentInstanceHandle; }

ModuleStateScope::ModuleStateScope(AFX_MODULE_STATE* state) : m_previous(t_current) {
  t_current = state;
}

ModuleStateScope::~ModuleStateScope() { t_current = m_previous; }
