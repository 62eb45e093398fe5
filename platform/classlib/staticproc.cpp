// The static control. It keeps only its text, which the handling common to all classes
// (classproc.cpp) stores and reads, so it handles no message of its own.
#include "platform/classlib/internal/controlproc.h"

namespace wndlayer {

ProcResult StaticProc(WindowState&, UINT, WPARAM, LPARAM) { return kNotHandled; }

}  // namespace wndlayer
