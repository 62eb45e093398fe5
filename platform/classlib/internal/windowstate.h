#pragma once
// Inside the window layer: the registry of live windows. Every window, with or without a
// C++ object, is one WindowState found by its handle; a handle whose window is gone finds
// nothing. Handles are never reused within a process. UI-thread only, like the platform's
// windows.

#include <memory>
#include <string>
#include <vector>

#include "platform/classlib/bmpimage.h"
#include "platform/classlib/wintypes.h"

class CWnd;

namespace wndlayer {

enum class Kind { Generic, Dialog, Button, Edit, Static, ComboBox, ListBox };

struct ListItem {
  std::string text;
  DWORD_PTR data = 0;
  UINT height = 0;
  bool selected = false;  // multiple-selection list boxes
};

// One text or picture that the owner of an owner-drawn list drew for a row, in the row's
// pixels: what a front end that cannot show the drawing itself shows in its place.
struct DrawnPiece {
  int item = -1;  // the row
  int x = 0;
  std::string text;                         // a text, or
  std::shared_ptr<const BmpImage> picture;  // a block of a bitmap
  int sourceX = 0, sourceY = 0, width = 0, height = 0;
};

struct WindowState {
  HWND hwnd = nullptr;
  HWND parent = nullptr;  // parent of a child, owner of a popup
  int id = 0;
  Kind kind = Kind::Generic;
  std::string className;
  std::string text;
  DWORD style = 0;
  DWORD exStyle = 0;
  RECT rect;           // in the parent's client coordinates (screen for popups)
  RECT restored;       // the normal rectangle while maximised or minimised
  LPARAM bigIcon = 0;  // WM_SETICON: the icon handles, as given
  LPARAM smallIcon = 0;
  std::vector<HWND> children;     // in creation (tab) order
  CWnd* object = nullptr;         // attached C++ object, if any
  std::unique_ptr<CWnd> wrapper;  // stand-in object handed out by CWnd::FromHandle
  bool destroying = false;

  // Controls.
  UINT check = 0;  // BST_* state of buttons
  int limit = 0;   // 0: no limit
  int selStart = 0, selEnd = 0;
  int selAnchor = 0;  // edits: the end of the selection that Shift and an arrow leave put
  bool modified = false;
  bool pressed = false;  // a button under a pressed left mouse button
  std::vector<ListItem> items;
  int curSel = -1;
  int topIndex = 0;
  UINT itemHeight = 13;
  std::vector<std::string> paintLog;    // what the last paint drew (owner-drawn lists)
  std::vector<DrawnPiece> drawnPieces;  // the same, rows' texts and pictures

  // The window menu (GetSystemMenu), made on first request; destroyed with the window.
  HMENU systemMenu = nullptr;

  // Dialogs.
  int defId = 0;  // 0: the first default push button, else IDOK

  static constexpr UINT BST_UNCHECKED_VALUE = 0;
};

// Registers a new window and answers its state; its handle is set.
WindowState& Register();
// The state of a live window, nullptr for null, unknown or destroyed handles.
WindowState* Find(HWND hwnd);
// Removes the window from the registry: the windows it owns first, then its children after
// it heard WM_DESTROY. Sends WM_DESTROY and WM_NCDESTROY on the way, detaching the C++
// objects.
void Destroy(HWND hwnd);

int LiveWindowCount();
// The thread's live top-level windows (not WS_CHILD), oldest first.
std::vector<HWND> TopLevelWindows();

}  // namespace wndlayer
