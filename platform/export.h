#pragma once
// What a shared library hands out. Shared libraries and the static libraries linked into
// them are compiled with hidden visibility (cmake/Project.cmake), so a deliverable exports
// exactly the functions and classes marked here and nothing of its insides:
//
//   WF_EXPORT int SetTransHandle(TransHandleType handle);
//   class WF_EXPORT CWordforgeApp { ... };
//
// The same mark serves the library that defines a function and every caller that includes
// its header: on this platform a reference needs no import form. WF_HIDDEN keeps a symbol
// inside its library where a whole class is exported.

#if defined(__GNUC__) || defined(__clang__)
#define WF_EXPORT __attribute__((visibility("default")))
#define WF_HIDDEN __attribute__((visibility("hidden")))
#else
#define WF_EXPORT
#define WF_HIDDEN
#endif
