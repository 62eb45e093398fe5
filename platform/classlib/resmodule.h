#pragma once
// Where resources come from. A module's compiled resources (restemplate.h) are registered
// and get a handle; the current module state (modulestate.h) names the resources in use, as
// the class library's resource handle: CString::LoadString, dialog templates and menus are
// looked up there. The subject-area name dialogs switch to another module while they run
// (ResourceScope).

#include <string>

#include "platform/classlib/restemplate.h"
#include "platform/classlib/wintypes.h"

// The handle of a module's resources; registering the same module again gives the same
// handle.
HINSTANCE RegisterResourceModule(const ResourceModule& module);
// Forgets a module and its file name, before the object that holds it is unloaded.
void UnregisterResourceModule(HINSTANCE handle);
// The module behind a handle; nullptr for a handle that was never registered.
const ResourceModule* GetResourceModule(HINSTANCE handle);

// The file a module was loaded from, in Windows form ("C:\\...\\Wordforge.dll"). A module
// state made for a shared object sets it to the object's file (modulestate.h); so
// GetModuleFileName(AfxGetInstanceHandle()) is the file of the current module state. Empty
// until set.
void SetModuleFileName(HINSTANCE handle, const std::string& windowsPath);
// The platform's form: copies at most size-1 bytes and a NUL; answers the number of bytes
// copied (size when the name was cut), 0 for an unknown handle or an empty name.
DWORD GetModuleFileName(HINSTANCE handle, LPSTR buffer, DWORD size);
// The registered module whose file is `name`: the whole file name, or its last part
// ("Formwell32.dll"), ignoring case; a library's name "X.dll" also finds the shared object
// "libX.so" that stands for it here ("Wordforge.dll"). nullptr when none is registered
// under it; it loads nothing.
HINSTANCE GetModuleHandle(LPCSTR name);

HINSTANCE AfxGetResourceHandle();
// Makes registered resources current in the current module state (nullptr or an unknown
// handle: none) and installs the string loader that CString::LoadString asks.
void AfxSetResourceHandle(HINSTANCE handle);

// Switches the resources of the current module state for the lifetime of the object.
class ResourceScope {
 public:
  explicit ResourceScope(HINSTANCE handle);
  ~ResourceScope();
  ResourceScope(const ResourceScope&) = delete;
  ResourceScope& operator=(const ResourceScope&) = delete;

 private:
  HINSTANCE m_previous;
};

// Look-ups in the current module; nullptr (or false) when it has no such resource.
const DlgTemplate* FindDialogResource(UINT id);
const MenuTemplate* FindMenuResource(UINT id);
const BitmapResource* FindBitmapResource(UINT id);
bool LoadStringResource(UINT id, std::string& text);
// The platform's form: copies at most maxCount-1 bytes and a NUL; answers the length
// copied, 0 when there is no such string.
int LoadString(HINSTANCE handle, UINT id, LPSTR buffer, int maxCount);
