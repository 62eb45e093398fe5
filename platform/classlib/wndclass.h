#pragma once
// Window classes of their own: a library that brings a control of its own (the rich-text
// control) registers its class name with a window procedure. Every window created with that
// class name, with or without a C++ object, then hears its messages through that procedure;
// an object attached to such a window (subclassing) reaches it through its DefWindowProc.
// The procedure hands what it does not handle itself to ::DefWindowProc, the behaviour all
// windows share (window text, closing, painting).

#include "platform/classlib/wintypes.h"

using WNDPROC = LRESULT (*)(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// What WM_CREATE carries in lParam for a window made by CreateWindowEx.
struct CREATESTRUCT {
  void* lpCreateParams = nullptr;
  HWND hwndParent = nullptr;
  int id = 0;
  DWORD style = 0;
  RECT rect;
};

// FALSE for an empty name, a built-in class name or a name registered already.
BOOL RegisterWindowClass(const char* className, WNDPROC proc);
// The procedure of a registered class, nullptr for any other name.
WNDPROC GetWindowClassProc(const char* className);

// A window without a C++ object. nullptr when the class is not known to the layer (neither
// built in nor registered), the parent is dead, or WM_CREATE answers -1.
HWND CreateWindowEx(DWORD exStyle, const char* className, const char* windowName, DWORD style,
                    const RECT& rect, HWND parent, int id, void* createParams);

// The shared behaviour beneath every class procedure.
LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
