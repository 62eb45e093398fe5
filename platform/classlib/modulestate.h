#pragma once
// Module states: what the class library keeps for each module (the program, or a shared
// library such as Wordforge): the module's own handle, the resources that strings, dialogs
// and menus are loaded from (resmodule.h), the module's file, its application name and its
// application object (cwinapp.h).
//
// Each thread has a current module state, the program's until something switches. Every
// function a library exports switches to its library's state for its whole run and gives
// the caller's back on return, also when it throws; switches nest (an export that calls back
// into the host, which calls another export):
//
//   extern "C" int SetGlobalVars(int handle, int value) {
//     AFX_MANAGE_STATE(AfxGetStaticModuleState());
//     ...
//   }
//
// A module state lives as long as its module; switching is per thread, so a library that
// runs on one thread does not move the resources of another.
//
// Which state is a library's own: AfxGetStaticModuleState() is declared hidden, and each
// shared object defines it once, in its own module file (Wordforge: resources/
// wordforge_module.cpp; Glossview: display/glossview_module.cpp). A hidden symbol binds inside
// the object that defines it, so the code of every static library linked into Wordforge gets
// Wordforge's state, and the same code linked into another object gets that object's. An
// object that calls it without defining it does not link. A program (a test) that links the
// static libraries of a deliverable gets that deliverable's definition.

#include <atomic>
#include <string>

#include "platform/classlib/wintypes.h"
#include "platform/export.h"

class CWinApp;
struct ResourceModule;

struct AFX_MODULE_STATE {
  // instance: the module's own handle (GetModuleFileName); its resources start there too.
  AFX_MODULE_STATE(HINSTANCE instance, std::string appName);
  // The state of the shared object (or program) whose code holds codeInside: its handle is
  // its own resources, registered (resmodule.h; a module without resources passes an empty
  // set of its own), and its module file name is the object's file in Windows form. The
  // registration ends with the state, as the object that holds the resources may be unloaded.
  AFX_MODULE_STATE(const ResourceModule& resources, std::string appName, const void* codeInside);
  ~AFX_MODULE_STATE();
  AFX_MODULE_STATE(const AFX_MODULE_STATE&) = delete;
  AFX_MODULE_STATE& operator=(const AFX_MODULE_STATE&) = delete;

  const HINSTANCE m_hCurrentInstanceHandle;
  std::atomic<HINSTANCE> m_hCurrentResourceHandle;  // AfxSetResourceHandle moves it
  std::string m_appName;                            // AfxGetAppName, AfxSetAppName
  CWinApp* m_pCurrentWinApp = nullptr;              // AfxGetApp; set by the CWinApp itself

 private:
  const bool m_ownsRegistration = false;
};

// The calling thread's current module state; the program's when none was switched in.
AFX_MODULE_STATE* AfxGetModuleState();
// The program's module state (no handle of its own, resources as AfxSetResourceHandle sets).
AFX_MODULE_STATE* AfxGetAppModuleState();
// The current module's own handle.
HINSTANCE AfxGetInstanceHandle();
// The state of the shared object (or program) whose code calls it: see above.
WF_HIDDEN AFX_MODULE_STATE* AfxGetStaticModuleState();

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
