/*
 * Keeps a pointer to the current module state for each thread, with null standing for the
 * program's one state. ModuleStateScope swaps that pointer and puts the old one back, so nested
 * scopes must end in reverse order, on the thread that opened them.
 */
#include "platform/classlib/modulestate.h"

#include <utility>

#include "platform/classlib/resmodule.h"
#include "platform/win/codepage.h"
#include "platform/win/modules.h"

namespace {

// nullptr: the program's state.
thread_local AFX_MODULE_STATE* t_current = nullptr;

}  // namespace

AFX_MODULE_STATE::AFX_MODULE_STATE(HINSTANCE instance, std::string appName)
    : m_hCurrentInstanceHandle(instance),
      m_hCurrentResourceHandle(instance),
      m_appName(std::move(appName)) {}

// The resource handle copies the instance handle, which is set first because it is declared first.
AFX_MODULE_STATE::AFX_MODULE_STATE(const ResourceModule& resources, std::string appName,
                                   const void* codeInside)
    : m_hCurrentInstanceHandle(RegisterResourceModule(resources)),
      m_hCurrentResourceHandle(m_hCurrentInstanceHandle),
      m_appName(std::move(appName)),
      m_ownsRegistration(true) {
  SetModuleFileName(m_hCurrentInstanceHandle,
                    win::Utf16ToCp1252(win::ModuleFileNameOf(codeInside)));
}

AFX_MODULE_STATE::~AFX_MODULE_STATE() {
  // A handle passed in by the caller was not registered here, so it is left alone.
  if (m_ownsRegistration) UnregisterResourceModule(m_hCurrentInstanceHandle);
}

AFX_MODULE_STATE* AfxGetAppModuleState() {
  // Shared by all threads and built on first use.
  static AFX_MODULE_STATE state(nullptr, "");
  return &state;
}

AFX_MODULE_STATE* AfxGetModuleState() { return t_current ? t_current : AfxGetAppModuleState(); }

HINSTANCE AfxGetInstanceHandle() { return AfxGetModuleState()->m_hCurrentInstanceHandle; }

ModuleStateScope::ModuleStateScope(AFX_MODULE_STATE* state) : m_previous(t_current) {
  t_current = state;
}

ModuleStateScope::~ModuleStateScope() { t_current = m_previous; }
