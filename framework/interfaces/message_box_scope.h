#pragma once
// What the pool's message box does around the box itself (TTextpoolInterface::
// TextPoolMessageBox): the box belongs to the active form, else to the application window;
// when the active form lies on another monitor than the application window, the
// application window is moved (not sized) to the centre of the form's monitor, so the box
// opens where the person is looking; the other task windows are disabled and the focus is
// saved; a program that reads right to left gets right-to-left reading boxes.
//
// The destructor undoes it all in this order, also when the box failed: the application
// window goes back where it was, the task windows are enabled again, the window that was
// active is activated and the focus returns to where it was.

#include "platform/classlib/taskwindows.h"
#include "platform/classlib/wintypes.h"

class TMessageBoxScope {
 public:
  explicit TMessageBoxScope(unsigned Type);
  ~TMessageBoxScope();
  TMessageBoxScope(const TMessageBoxScope&) = delete;
  TMessageBoxScope& operator=(const TMessageBoxScope&) = delete;

  HWND Owner() const { return owner_; }
  unsigned Type() const { return type_; }  // the given type, with the reading order added

 private:
  HWND active_ = nullptr;
  HWND application_ = nullptr;
  HWND owner_ = nullptr;
  HWND focus_ = nullptr;
  bool moved_ = false;
  POINT applicationPlace_{};
  TaskWindowList disabled_;
  unsigned type_ = 0;
};
