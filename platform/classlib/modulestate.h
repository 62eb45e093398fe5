#pragma once
// Module states: what the class library keeps for each module (the program, or a shared
// library such as Wordforge): the module's own handle, the resources that strings, dialogs
// and menus are loaded from (resmodule.h), and the module's application name.
//
// Each thread has a current module state, the program's until something switches. Every
// function a library exports switches to its library's state for its whole run and gives
// the caller's back on return, also when it throws:
//
//   extern "C" int SetGlobalVars(int handle, int value) {
//     AFX_MANAGE_STATE(WordforgeModuleState());
//     ...
//   }
//
// A module state lives as long as the process; switching is per thread, so a library that
// runs on one thread does not move the resources of another.

#include <atomic>
#include <string>

#include "platform/classlib/wintypes.h"

struct AFX_MODULE_STATE {
  // instance: the module's own handle (GetModuleFileName); its resources start there too.
  AFX_MODULE_STATE(HINSTANCE instance, std::string appName);
  AFX_MODULE_STATE(const AFX_MODULE_STATE&) = delete;
  AFX_MODULE_STATE& operator=(const AFX_MODULE_STATE&) = delete;

  const HINSTANCE m_hCurrentInstanceHandle;
  std::atomic<HINSTANCE> m_hCurrentResourceHandle;  // AfxSetResourceHandle moves it
  std::string m_appName;                            // AfxGetAppName, AfxSetAppName
};

// The calling thread's current module state; the program's when none was switched in.
AFX_MODULE_STATE* AfxGetModuleState();
// The program's module state (no handle of its own, resources as AfxSetResourceHandle sets).
AFX_MODULE_STATE* AfxGetAppModuleState();
// The current module's own handle.
HINSTANCE AfxGetInstanceHandle();

// Makes a module state current on the calling thread for the lifetime of the object
// (nullptr: the program's), then restores the one before.
class ModuleStateScope {
 public:
  explicit ModuleStateScope(AFX_MODULE_STATE* state);
  ~ModuleStateScope();
  ModuleStateScope(const ModuleStateScope&) = delete;
  ModuleStateScope& operator=(const ModuleStateScope&) = delete;

 private:
  AFX_MODULE_STATE* m_previous;
};

#define AFX_MANAGE_STATE(state) const ModuleStateScope afxModuleStateScope_(state)
